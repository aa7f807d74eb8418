// Name decoding and encoding, hex, and quoting.
#include "exchange/names.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>

#include "console/sjis.h"
#include "console/sjis_bytes.h"
#include "console/utf8.h"

namespace {

constexpr char kPlaceholder[] = "\xEF\xBF\xBD";  // U+FFFD
// More bytes than any field of a record holds.
constexpr std::size_t kLongestHex = 64;

// One code's UTF-8 as decodeOne keeps it, set once decoded; an empty text
// is a code that stands for no character. A code of CP932 is one character
// of at most three bytes in UTF-8.
struct DecodedCode {
  bool known = false;
  std::uint8_t size = 0;
  std::array<char, 6> text{};
};

// One character (one byte, or a lead and a trail byte) as UTF-8, empty when
// it does not decode. The converter is asked once for each code, which is
// kept in a table of 256 codes for each lead byte met (the single bytes
// under their own): an import decodes every name of the table, and a run
// meets some fifty lead bytes, so a table is kept small.
using DecodedCodes = std::array<DecodedCode, 256>;
// Out of decodeOne, which would ask for a guard on each call.
std::array<std::unique_ptr<DecodedCodes>, 257> decodedCodes;

// Fills in a code the first time it is met.
[[gnu::noinline]] void learnCode(DecodedCode& code, const std::uint8_t* bytes, int size) {
  const std::string text = sjisCharToUtf8(
      std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size)));
  code.size = static_cast<std::uint8_t>(std::min(text.size(), code.text.size()));
  std::copy_n(text.begin(), code.size, code.text.begin());
  code.known = true;
}

std::string_view decodeOne(const std::uint8_t* bytes, int size) {
  std::unique_ptr<DecodedCodes>& codes = decodedCodes[size == 1 ? 256 : bytes[0]];
  if (!codes) codes = std::make_unique<DecodedCodes>();
  DecodedCode& code = (*codes)[bytes[size - 1]];
  if (!code.known) learnCode(code, bytes, size);
  return {code.text.data(), code.size};
}

// The first character of text that has no Shift-JIS form; U+FFFD when the
// text is not UTF-8 there.
char32_t firstUnencodable(std::string_view text) {
  std::string sjis;
  for (const char32_t character : decodeUtf8(text, U'\uFFFD'))
    if (character == U'\uFFFD' || !encodeSjis(utf8Of(character), sjis)) return character;
  return U'\uFFFD';
}

std::span<const std::uint8_t> asBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A refusal of the name editor's, in the import's terms: the character
// named, quoted, and the editor's English words.
std::string refusal(std::string_view character, NameRefusal why) {
  return quotedText(character) + " " + std::string(nameRefusalWords(why, Language::English));
}

int hexDigit(char c) { return kHexDigitValues[static_cast<unsigned char>(c)]; }

// The characters of a name's bytes, each handed to add as UTF-8 (a 0 byte
// as a blank, one U+FFFD for each byte that stands for no character), so
// that a name is compared with a text without being built; add returns
// false to stop there, and so does this.
template <class Add>
bool decodeNameParts(std::span<const std::uint8_t> bytes, Add&& add) {
  const int size = static_cast<int>(bytes.size());
  auto addOr = [&](std::string_view character, int count) {
    if (!character.empty()) return add(character);
    for (int i = 0; i < count; ++i)
      if (!add(std::string_view(kPlaceholder))) return false;
    return true;
  };
  for (int at = 0; at < size;) {
    const std::uint8_t byte = bytes[static_cast<std::size_t>(at)];
    const std::uint8_t* here = bytes.data() + at;
    bool going = true;
    if (byte == 0) {
      going = add(std::string_view(" "));
      ++at;
    } else if (isSjisLeadByte(byte) && at + 1 < size && isSjisTrailByte(here[1])) {
      going = addOr(isUserDefinedLead(byte) ? std::string_view() : decodeOne(here, 2), 2);
      at += 2;
    } else {
      // A lone lead byte, a control byte or an undefined single byte.
      const bool undecodable = isControlByte(byte) || isSjisLeadByte(byte);
      going = addOr(undecodable ? std::string_view() : decodeOne(here, 1), 1);
      ++at;
    }
    if (!going) return false;
  }
  return true;
}

}  // namespace

std::string decodeName(std::span<const std::uint8_t> bytes) {
  std::string text;
  // Room for a name of two-byte characters, three bytes each in UTF-8.
  text.reserve(bytes.size() * 3 / 2);
  decodeNameParts(bytes, [&](std::string_view character) {
    text += character;
    return true;
  });
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

bool decodesTo(std::span<const std::uint8_t> bytes, std::string_view text) {
  // decodeName's text ends in no blank: text must be all of it but the
  // blanks after.
  if (text.ends_with(' ')) return false;
  // The 0 bytes at the end are blanks past the text, each a character of
  // its own: no need to look at them.
  while (!bytes.empty() && bytes.back() == 0) bytes = bytes.first(bytes.size() - 1);
  std::size_t matched = 0;
  const bool same = decodeNameParts(bytes, [&](std::string_view character) {
    // Most characters of a name are three bytes in UTF-8, within the text:
    // compared at once.
    constexpr std::size_t kWide = 3;
    if (character.size() == kWide && matched + kWide <= text.size()) {
      std::uint16_t given = 0;
      std::uint16_t decoded = 0;
      std::memcpy(&given, text.data() + matched, sizeof given);
      std::memcpy(&decoded, character.data(), sizeof decoded);
      if (given != decoded || text[matched + 2] != character[2]) return false;
      matched += kWide;
      return true;
    }
    // Any other is one to three bytes: compared here, not by a call.
    for (const char byte : character) {
      if (matched < text.size() ? text[matched] != byte : byte != ' ') return false;
      ++matched;
    }
    return true;
  });
  return same && matched >= text.size();
}

EncodedName encodeName(std::string_view text, NameCheck check, std::size_t size) {
  EncodedName name;
  std::string sjis;
  if (!encodeSjis(text, sjis)) {
    name.problem = refusal(codePointName(firstUnencodable(text)), NameRefusal::NoShiftJisForm);
    return name;
  }
  if (!decodesTo(asBytes(sjis), text)) {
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
  if (!encodeSjis(decodeName(bytes), sjis) || sjis.size() > bytes.size()) return false;
  const std::span<const std::uint8_t> rest = bytes.subspan(sjis.size());
  return std::ranges::equal(asBytes(sjis), bytes.first(sjis.size())) &&
         std::ranges::all_of(rest, [](std::uint8_t byte) { return byte == 0; });
}

std::string inexactNameBytes(std::span<const std::uint8_t> bytes) {
  return isExactName(bytes) ? "" : "[" + hexBytes(bytes) + "]";
}

std::string hexBytes(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (std::uint8_t byte : bytes) {
    text += kUpperHexDigits[byte >> 4];
    text += kUpperHexDigits[byte & 0x0F];
  }
  return text;
}

bool parseHex(std::string_view text, std::span<std::uint8_t> bytes) {
  if (text.size() != 2 * bytes.size()) return false;
  // In one pass, into the bytes once every digit is known to be one.
  std::array<std::uint8_t, kLongestHex> read{};
  if (bytes.size() > read.size()) return false;
  int flaws = 0;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const int high = hexDigit(text[2 * at]);
    const int low = hexDigit(text[2 * at + 1]);
    flaws |= high | low;
    read[at] = static_cast<std::uint8_t>(high << 4 | low);
  }
  if (flaws < 0) return false;
  std::copy_n(read.begin(), bytes.size(), bytes.begin());
  return true;
}

std::string quotedText(std::string_view text) {
  // Japanese text stays readable, as escaping to ASCII is off, and a malformed UTF-8 sequence is
  // replaced where the default handler would throw.
  return nlohmann::json(std::string(text))
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
