// Name decoding and encoding, hex, and quoting.
#include "exchange/names.h"

#include <algorithm>
#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "console/sjis.h"
#include "console/sjis_bytes.h"
#include "console/utf8.h"

namespace {

constexpr char kPlaceholder[] = "\xEF\xBF\xBD";  // U+FFFD

// One character (one byte, or a lead and a trail byte) as UTF-8, empty when
// it does not decode. The converter is opened for every call, so each code
// is decoded once and kept, in a table of 256 codes for each lead byte (the
// single bytes under their own): an import decodes every name of the table.
std::string_view decodeOne(const std::uint8_t* bytes, int size) {
  using Codes = std::array<std::optional<std::string>, 256>;
  static std::array<std::unique_ptr<Codes>, 257> decoded;
  std::unique_ptr<Codes>& codes = decoded[size == 1 ? 256 : bytes[0]];
  if (!codes) codes = std::make_unique<Codes>();
  std::optional<std::string>& character = (*codes)[bytes[size - 1]];
  if (!character) {
    const std::string_view text(reinterpret_cast<const char*>(bytes),
                                static_cast<std::size_t>(size));
    character = sjisCharToUtf8(text);
  }
  return *character;
}

// The first character of text that has no Shift-JIS form; U+FFFD when the
// text is not UTF-8 there.
char32_t firstUnencodable(std::string_view text) {
  for (const char32_t character : decodeUtf8(text, U'\uFFFD')) {
    if (character == U'\uFFFD') return character;
    try {
      toSjis(utf8Of(character));
    } catch (const std::runtime_error&) {
      return character;
    }
  }
  return U'\uFFFD';
}

// The CP932 bytes of text; false when a character has none.
bool sjisOf(std::string_view text, std::string& sjis) {
  try {
    sjis = toSjis(text);
  } catch (const std::runtime_error&) {
    return false;
  }
  return true;
}

std::span<const std::uint8_t> asBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A refusal of the name editor's, in the import's terms: the character
// named, quoted, and the editor's English words.
std::string refusal(std::string_view character, NameRefusal why) {
  return quotedText(character) + " " + std::string(nameRefusalWords(why, Language::English));
}

// The value of each byte as a hex digit of either case, -1 for none.
constexpr std::array<std::int8_t, 256> kHexDigits = [] {
  std::array<std::int8_t, 256> digits{};
  digits.fill(-1);
  for (unsigned char c = '0'; c <= '9'; ++c) digits[c] = static_cast<std::int8_t>(c - '0');
  for (unsigned char c = 'A'; c <= 'F'; ++c) {
    digits[c] = static_cast<std::int8_t>(10 + c - 'A');
    digits[c + ('a' - 'A')] = static_cast<std::int8_t>(10 + c - 'A');
  }
  return digits;
}();

int hexDigit(char c) { return kHexDigits[static_cast<unsigned char>(c)]; }

}  // namespace

std::string decodeName(std::span<const std::uint8_t> bytes) {
  const int size = static_cast<int>(bytes.size());
  std::string text;
  // Room for a name of two-byte characters, three bytes each in UTF-8.
  text.reserve(bytes.size() * 3 / 2);
  auto add = [&](std::string_view character, int count) {
    if (!character.empty())
      text += character;
    else
      for (int i = 0; i < count; ++i) text += kPlaceholder;
  };
  for (int at = 0; at < size;) {
    const std::uint8_t byte = bytes[static_cast<std::size_t>(at)];
    const std::uint8_t* here = bytes.data() + at;
    if (byte == 0) {
      text += ' ';
      ++at;
    } else if (isSjisLeadByte(byte) && at + 1 < size && isSjisTrailByte(here[1])) {
      add(isUserDefinedLead(byte) ? std::string_view() : decodeOne(here, 2), 2);
      at += 2;
    } else {
      // A lone lead byte, a control byte or an undefined single byte.
      const bool undecodable = isControlByte(byte) || isSjisLeadByte(byte);
      add(undecodable ? std::string_view() : decodeOne(here, 1), 1);
      ++at;
    }
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

EncodedName encodeName(std::string_view text, NameCheck check, std::size_t size) {
  EncodedName name;
  std::string sjis;
  if (!sjisOf(text, sjis)) {
    name.problem = refusal(codePointName(firstUnencodable(text)), NameRefusal::NoShiftJisForm);
    return name;
  }
  if (decodeName(asBytes(sjis)) != text) {
    name.problem = quotedText(text) +
                   " would not read back as written (a control character, a blank at the end "
                   "or a character the roster cannot show); give its bytes in hex instead";
    return name;
  }
  const CheckedName checked = check(sjis);
  if (checked.refusal != NameRefusal::None) {
    name.problem = refusal(sjisCharToUtf8(checked.character), checked.refusal);
    return name;
  }
  name.bytes.assign(checked.bytes.begin(), checked.bytes.end());
  name.bytes.resize(size, 0);
  return name;
}

bool isExactName(std::span<const std::uint8_t> bytes) {
  std::string sjis;
  if (!sjisOf(decodeName(bytes), sjis) || sjis.size() > bytes.size()) return false;
  const std::span<const std::uint8_t> rest = bytes.subspan(sjis.size());
  return std::ranges::equal(asBytes(sjis), bytes.first(sjis.size())) &&
         std::ranges::all_of(rest, [](std::uint8_t byte) { return byte == 0; });
}

std::string inexactNameBytes(std::span<const std::uint8_t> bytes) {
  return isExactName(bytes) ? "" : "[" + hexBytes(bytes) + "]";
}

std::string hexBytes(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::uint8_t byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

bool parseHex(std::string_view text, std::span<std::uint8_t> bytes) {
  if (text.size() != 2 * bytes.size()) return false;
  for (char c : text)
    if (hexDigit(c) < 0) return false;
  for (std::size_t at = 0; at < bytes.size(); ++at)
    bytes[at] = static_cast<std::uint8_t>(hexDigit(text[2 * at]) << 4 | hexDigit(text[2 * at + 1]));
  return true;
}

std::string quotedText(std::string_view text) {
  return nlohmann::json(std::string(text))
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
