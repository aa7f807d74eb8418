// The JSON dump: one array of objects, one object per record, written by
// nlohmann::json so that escaping is the library's.
#include "exchange/dump_json.h"

#include <nlohmann/json.hpp>
#include <ostream>

#include "exchange/keys.h"

namespace {

// Keeps the keys in the order of the record rather than sorted.
using Json = nlohmann::ordered_json;

Json entryObject(const DumpEntry& entry) {
  Json object = Json::object();
  for (const DumpItem& item : dumpItems(entry)) {
    Json value;
    std::visit([&](const auto& v) { value = v; }, item.value);
    const std::string_view opaque = opaqueJsonKey(item.key);
    if (!opaque.empty())
      object["opaque"][std::string(opaque)] = value;
    else if (!(item.hex && value.get_ref<const std::string&>().empty()))  // an exact name
      object[item.key] = value;
  }
  return object;
}

}  // namespace

void writeDumpJson(const std::vector<DumpSide>& sides, std::ostream& out) {
  Json entries = Json::array();
  for (const DumpSide& side : sides)
    for (const DumpEntry& entry : side.entries) entries.push_back(entryObject(entry));
  out << entries.dump(2) << '\n';
}
