// The JSON dump: one array of objects, one object per record, written by
// nlohmann::json so that escaping is the library's.
#include "app/dump_json.h"

#include <nlohmann/json.hpp>
#include <ostream>

namespace {

// Keeps the keys in the order of the record rather than sorted.
using Json = nlohmann::ordered_json;

Json entryObject(const DumpEntry& entry) {
  const CharacterRecord& record = *entry.record;
  Json opaque = Json::object();
  for (const auto& [name, hex] : entry.opaque) opaque[name] = hex;
  return Json{
      {"side", entry.side},
      {"number", entry.number},
      {"empty", entry.empty},
      {"nameKanji", entry.nameKanji},
      {"nameKana", entry.nameKana},
      {"sex", entry.female ? "female" : "male"},
      {"sexCode", record.sexCode},
      {"compatibility", record.compatibility},
      {"age", entry.age},
      {"soldiers", record.soldiers},
      {"fame", record.fame},
      {"war", record.war},
      {"intellect", record.intellect},
      {"politics", record.politics},
      {"charm", record.charm},
      {"parents", entry.parents},
      {"parentFaceNo", record.parentFaceNo},
      {"parentFaceBank", record.parentFaceBank},
      {"faceNo", record.faceNo},
      {"faceBank", record.faceBank},
      {"acquisitionType", record.acquisitionType},
      {"skills", entry.skills},
      {"skillCodes", std::vector<int>(std::begin(record.skills), std::end(record.skills))},
      {"formations", entry.formations},
      {"formationBits", record.formations},
      {"opaque", opaque},
  };
}

}  // namespace

void writeDumpJson(const std::vector<DumpSide>& sides, std::ostream& out) {
  Json entries = Json::array();
  for (const DumpSide& side : sides)
    for (const DumpEntry& entry : side.entries) entries.push_back(entryObject(entry));
  out << entries.dump(2) << '\n';
}
