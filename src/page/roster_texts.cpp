// The roster's fixed texts in both languages, written here in UTF-8 for
// readability. An English text stands where its Japanese one does: the
// heads over the same columns, the rest no longer than the place allows.
#include "page/roster_texts.h"

#include "console/language.h"
#include "console/sjis.h"
#include "data/column_texts.h"
#include "data/formation_names.h"

namespace {

// The texts are joined in bit order and converted in one go, so that two-byte abbreviations can be
// found by position: that of bit 3 is at bytes 6 and 7. An abbreviation of another width would
// shift all those after it.
std::string abbreviationTable(Language language) {
  std::string utf8;
  for (int bit = 0; bit < kFormationCount; ++bit)
    utf8 += language == Language::English ? kEnglishFormations[bit].abbreviation
                                          : kFormationAbbreviations[bit];
  return toSjis(utf8);
}

// Fills one complete set for the given language. A member added to RosterTexts needs its line
// here, or it stays empty in both languages.
RosterTexts buildRosterTexts(Language language) {
  const bool english = language == Language::English;
  // Picks the language's wording and converts it to Shift-JIS. Texts assigned below without it are
  // plain ASCII, ready-made column texts or the UTF-8 labels.
  const auto text = [english](const char* japanese, const char* inEnglish) {
    return toSjis(english ? inEnglish : japanese);
  };
  RosterTexts texts;
  const ColumnTexts& columns = columnTexts(language);
  texts.header = columns.header;
  texts.rule = columns.rule;
  // The arrows take two bytes each in Shift-JIS. The English line comes to 70 bytes, and its four
  // trailing blanks bring it to the 74 of the Japanese one.
  texts.help = text("[↑↓]移動 [UP/DW]ページ [SPC]マーク [C]コピー [D]削除 [RET]切替 [ESC]終了",
                    "[↑↓]Move [UP/DW]Page [SPC]Mark [C]Copy [D]Delete [RET]Side [ESC]Quit    ");
  // The old help line is kept cell for cell; the English screen, new anyway,
  // names the help screen's key in the free columns after it.
  texts.helpKey = english ? " [?]" : "";
  texts.male = columns.male;
  texts.female = columns.female;
  texts.noParent = columns.noParent;
  texts.noFormation = text("無", "--");
  texts.formationAbbrevTable = abbreviationTable(language);
  texts.copyQuestion =
      text("データをコピーします。よろしいですか？[y/n]", "Copy to the other side? [y/n]");
  texts.deleteQuestion =
      text("データを削除します。よろしいですか？[y/n]", "Delete this entry? [y/n]");
  // As wide as the longest question that ask() blanks with it: 19 two-byte characters and the 5
  // bytes of "[y/n]" make 43.
  texts.questionBlank = std::string(43, ' ');
  texts.copied = text("コピーしました", "Copied.");
  texts.notCopied = text("コピーしませんでした", "Not copied.");
  texts.deleted = text("削除しました", "Deleted.");
  texts.notDeleted = text("削除しませんでした", "Not deleted.");
  texts.noCopyTarget = text("コピー先のデータがありません", "No other side to copy to.");
  texts.nothingToCopy = text("コピーするデータがありません", "Nothing to copy.");
  // confirmCopy puts the count between these two. A page has ten entries, so the Japanese line
  // takes at most 20 + 2 + 18 = 40 bytes.
  texts.targetFullBefore = text("コピー先が一杯です。", "Other side full; ");
  texts.targetFullAfter = text("件コピーできません", " not copied.");
  texts.dataChanged = text("データが変更されています。", "The data has changed. ");
  // These four stay UTF-8: the title and the status row take UTF-8, and their columns are counted
  // by decoding it.
  texts.sideLabel = english ? "side " : "側";
  texts.slotLabel = english ? "slot " : "スロット";
  texts.entryLabel = english ? "entry " : "No.";
  texts.unsavedNote = english ? "* unsaved" : "*未セーブ";
  // The parts join to a line such as "Undone (Copy #12)".
  texts.undone = text("元に戻しました（", "Undone (");
  texts.redone = text("やり直しました（", "Redone (");
  texts.changeNumber = " #";
  texts.changeEnd = text("）", ")");
  texts.nothingToUndo = text("元に戻す操作はありません", "Nothing to undo.");
  texts.nothingToRedo = text("やり直す操作はありません", "Nothing to redo.");
  texts.copyLabel = text("コピー", "Copy");
  texts.deleteLabel = text("削除", "Delete");
  texts.restoreLabel = text("復元", "Restore");
  texts.recoveryQuestion = text("前回セーブされなかった変更があります。復元しますか？[y/n]",
                                "Changes not saved last time were kept. Restore them? [y/n]");
  texts.recoveryRestored = text("前回の変更を復元しました", "The changes of last time are back.");
  texts.recoveryDiscarded =
      text("前回の変更を破棄しました", "The changes of last time are thrown away.");
  // The reasons below continue a sentence that a file name or this text begins, hence the leading
  // blank in English.
  texts.recoveryFile = text("復元ファイル", "The recovery file");
  texts.recoveryDamaged = text("は壊れています。使わずに残します", " is damaged; left alone.");
  texts.recoveryUnreadable = text("を読めません。使わずに残します", " cannot be read; left alone.");
  texts.recoveryOtherFiles =
      text("は別ファイルかスロット用です。使わずに残します", " is for other files; left alone.");
  texts.recoveryFilesChanged = text("は今のファイルと合いません。使わずに残します",
                                    " no longer matches the files; left alone.");
  texts.recoveriesLeftAlone = text("復元ファイル", "");
  texts.recoveriesLeftAloneEnd = text("個は今のファイル用ではありません。使わずに残します",
                                      " recovery files do not fit these files; left alone.");
  // Follows the restored or discarded line, with the count before the ending: "The changes of last
  // time are back. (2 more left alone)".
  texts.othersLeftAlone = text("（ほかの復元ファイル", " (");
  texts.othersLeftAloneEnd = text("個は残します）", " more left alone)");
  return texts;
}

}  // namespace

// Both sets are built on the first call and stay at fixed addresses. The kept page entries and the
// title parts compare that address to notice a change of language, so a set must not be rebuilt or
// returned as a copy.
const RosterTexts& rosterTexts() {
  static const RosterTexts japanese = buildRosterTexts(Language::Japanese);
  static const RosterTexts english = buildRosterTexts(Language::English);
  return inLanguage(japanese, english);
}
