// Full-width to half-width kana, from one table of the syllables in both
// forms, and character-wise search in Shift-JIS text.
#include "console/kana.h"

#include <cstdint>
#include <map>

#include "console/sjis.h"
#include "console/virtual_screen.h"

namespace {

// Each full-width character of a row stands for the half-width character
// at the same place, followed by the row's mark.
struct KanaRow {
  const char* fullWidth;
  const char* halfWidth;
  const char* mark;
};

constexpr char kPlainHalf[] = "ｦｧｨｩｪｫｬｭｮｯｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝ";
constexpr char kVoicedHalf[] = "ｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾊﾋﾌﾍﾎｳ";
constexpr char kSemiVoicedHalf[] = "ﾊﾋﾌﾍﾎ";

const KanaRow kKanaRows[] = {
    {"ヲァィゥェォャュョッアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤ"
     "ユヨ"
     "ラリルレロワン",
     kPlainHalf, ""},
    {"をぁぃぅぇぉゃゅょっあいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもや"
     "ゆよ"
     "らりるれろわん",
     kPlainHalf, ""},
    {"ー。「」、・゛゜", "ｰ｡｢｣､･ﾞﾟ", ""},
    {"ガギグゲゴザジズゼゾダヂヅデドバビブベボヴ", kVoicedHalf, "ﾞ"},
    // ゔ has no Shift-JIS form, so this row ends before ｳ.
    {"がぎぐげござじずぜぞだぢづでどばびぶべぼ", kVoicedHalf, "ﾞ"},
    {"パピプペポ", kSemiVoicedHalf, "ﾟ"},
    {"ぱぴぷぺぽ", kSemiVoicedHalf, "ﾟ"},
};

// The two Shift-JIS bytes of a full-width kana, to its half-width bytes.
std::map<std::string, std::string> buildHalfWidthTable() {
  std::map<std::string, std::string> table;
  for (const KanaRow& row : kKanaRows) {
    const std::string full = toSjis(row.fullWidth);
    const std::string half = toSjis(row.halfWidth);
    const std::string mark = toSjis(row.mark);
    // The hiragana rows may stop short of their half-width row (no ゔ).
    for (std::size_t k = 0; k < full.size() / 2; ++k)
      table[full.substr(2 * k, 2)] = half.substr(k, 1) + mark;
  }
  return table;
}

}  // namespace

std::size_t sjisCharSize(std::string_view text) {
  if (text.empty()) return 0;
  const bool pair = text.size() >= 2 && isSjisLeadByte(static_cast<std::uint8_t>(text[0])) &&
                    isSjisTrailByte(static_cast<std::uint8_t>(text[1]));
  return pair ? 2 : 1;
}

std::string toHalfWidthKana(std::string_view sjis) {
  static const std::map<std::string, std::string> table = buildHalfWidthTable();
  std::string half;
  while (!sjis.empty()) {
    const std::string character(sjis.substr(0, sjisCharSize(sjis)));
    const auto found = table.find(character);
    half += found == table.end() ? character : found->second;
    sjis.remove_prefix(character.size());
  }
  return half;
}

bool kanaTextContains(std::string_view text, std::string_view needle) {
  static const std::string marks = toSjis("ﾞﾟ");
  const std::string half = toHalfWidthKana(text);
  const std::string wanted = toHalfWidthKana(needle);
  for (std::string_view rest = half;; rest.remove_prefix(sjisCharSize(rest))) {
    if (rest.starts_with(wanted)) {
      const std::string_view after = rest.substr(wanted.size());
      if (after.empty() || marks.find(after.front()) == std::string::npos) return true;
    }
    if (rest.empty()) return false;
  }
}
