// The column texts, written here in UTF-8 for readability.
#include "data/column_texts.h"

#include "console/sjis.h"

namespace {

ColumnTexts buildColumnTexts() {
  ColumnTexts texts;
  texts.header =
      toSjis("No. 名前(漢) 名前(仮)   性  相  歳   兵   勇名  武  知  政  魅  親   顔  順");
  texts.rule = "---+--------+----------+--+---+---+-----+-----+---+---+---+---+---+-----+--+";
  texts.male = toSjis("男");
  texts.female = toSjis("女");
  texts.noParent = toSjis(" 無");
  return texts;
}

}  // namespace

const ColumnTexts& columnTexts() {
  static const ColumnTexts texts = buildColumnTexts();
  return texts;
}
