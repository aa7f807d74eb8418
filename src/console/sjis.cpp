// UTF-8 <-> CP932 through iconv. CP932 (not the strict SHIFT_JIS) keeps
// 5C and 7E as ASCII and knows the NEC and IBM rows.
#include "console/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// One converter for each direction, opened at its first use and kept for
// the run: opening one costs far more than converting a character, and a
// dump converts every name a character at a time.
iconv_t toCp932() {
  static const iconv_t converter = iconv_open("CP932", "UTF-8");
  return converter;
}

iconv_t fromCp932() {
  static const iconv_t converter = iconv_open("UTF-8", "CP932");
  return converter;
}

// Converts all of input or returns false.
bool convert(iconv_t converter, std::string_view input, std::string& output) {
  if (converter == kNoConverter) return false;
  // Back to the initial state, whatever a failed conversion before left.
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  output.assign(input.size() * 4 + 8, '\0');
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  char* out = output.data();
  std::size_t outLeft = output.size();
  const std::size_t rc = iconv(converter, &in, &inLeft, &out, &outLeft);
  if (rc == static_cast<std::size_t>(-1) || inLeft != 0) return false;
  output.resize(output.size() - outLeft);
  return true;
}

}  // namespace

std::string toSjis(std::string_view utf8) {
  std::string result;
  if (!encodeSjis(utf8, result))
    throw std::runtime_error("text has no Shift-JIS form: " + std::string(utf8));
  return result;
}

bool encodeSjis(std::string_view utf8, std::string& sjis) { return convert(toCp932(), utf8, sjis); }

std::string sjisCharToUtf8(std::string_view bytes) {
  std::string result;
  if (bytes.empty() || !convert(fromCp932(), bytes, result)) return {};
  return result;
}
