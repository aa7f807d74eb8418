// UTF-8 <-> CP932 through iconv. CP932 (not the strict SHIFT_JIS) keeps
// 5C and 7E as ASCII and knows the NEC and IBM rows.
#include "console/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace {

// Converts all of input or returns false.
bool convert(const char* to, const char* from, std::string_view input, std::string& output) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  output.assign(input.size() * 4 + 8, '\0');
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  char* out = output.data();
  std::size_t outLeft = output.size();
  const std::size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<std::size_t>(-1) || inLeft != 0) return false;
  output.resize(output.size() - outLeft);
  return true;
}

}  // namespace

std::string toSjis(std::string_view utf8) {
  std::string result;
  if (!convert("CP932", "UTF-8", utf8, result))
    throw std::runtime_error("text has no Shift-JIS form: " + std::string(utf8));
  return result;
}

std::string sjisCharToUtf8(std::string_view bytes) {
  std::string result;
  if (bytes.empty() || !convert("UTF-8", "CP932", bytes, result)) return {};
  return result;
}
