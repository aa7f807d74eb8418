// The column texts in both languages, written here in UTF-8 for readability.
// An English head stands over the same columns as its Japanese one.
#include "data/column_texts.h"

#include "console/sjis.h"

namespace {

ColumnTexts buildColumnTexts(Language language) {
  const bool english = language == Language::English;
  const auto text = [english](const char* japanese, const char* inEnglish) {
    return toSjis(english ? inEnglish : japanese);
  };
  ColumnTexts texts;
  texts.header =
      text("No. 名前(漢) 名前(仮)   性  相  歳   兵   勇名  武  知  政  魅  親   顔  順",
           "No. Name     Reading   Sex Cmp Age Troop  Fame War Int Pol Chr Par Face Typ");
  texts.rule = "---+--------+----------+--+---+---+-----+-----+---+---+---+---+---+-----+--+";
  texts.male = text("男", "M ");
  texts.female = text("女", "F ");
  texts.noParent = text(" 無", "  -");
  return texts;
}

}  // namespace

const ColumnTexts& columnTexts(Language language) {
  static const ColumnTexts japanese = buildColumnTexts(Language::Japanese);
  static const ColumnTexts english = buildColumnTexts(Language::English);
  return language == Language::English ? english : japanese;
}
