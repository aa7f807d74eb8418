// The roster's fixed texts, written here in UTF-8 for readability.
#include "page/roster_texts.h"

#include "console/sjis.h"
#include "data/column_texts.h"
#include "data/formation_names.h"

namespace {

std::string abbreviationTable() {
  std::string utf8;
  for (const char* abbreviation : kFormationAbbreviations) utf8 += abbreviation;
  return toSjis(utf8);
}

RosterTexts buildRosterTexts() {
  RosterTexts texts;
  const ColumnTexts& columns = columnTexts();
  texts.header = columns.header;
  texts.rule = columns.rule;
  texts.help = toSjis("[↑↓]移動 [UP/DW]ページ [SPC]マーク [C]コピー [D]削除 [RET]切替 [ESC]終了");
  texts.male = columns.male;
  texts.female = columns.female;
  texts.noParent = columns.noParent;
  texts.noFormation = toSjis("無");
  texts.formationAbbrevTable = abbreviationTable();
  texts.copyQuestion = toSjis("データをコピーします。よろしいですか？[y/n]");
  texts.deleteQuestion = toSjis("データを削除します。よろしいですか？[y/n]");
  texts.questionBlank = std::string(43, ' ');
  texts.copied = toSjis("コピーしました");
  texts.notCopied = toSjis("コピーしませんでした");
  texts.deleted = toSjis("削除しました");
  texts.notDeleted = toSjis("削除しませんでした");
  texts.noCopyTarget = toSjis("コピー先のデータがありません");
  texts.nothingToCopy = toSjis("コピーするデータがありません");
  texts.targetFullBefore = toSjis("コピー先が一杯です。");
  texts.targetFullAfter = toSjis("件コピーできません");
  texts.dataChanged = toSjis("データが変更されています。");
  return texts;
}

}  // namespace

const RosterTexts& rosterTexts() {
  static const RosterTexts texts = buildRosterTexts();
  return texts;
}
