// The help screen's rows, written here in UTF-8 for readability: every key
// of the roster and the editors, and what the column heads mean.
#include "roster/help_texts.h"

#include "console/language.h"
#include "console/sjis.h"

namespace {

// Holds the help screen as one array of rows per language and hands out the one in force as
// Shift-JIS. The first call of helpScreenRows() converts both arrays; later calls only choose
// between them. showHelpScreen() writes element 1 on screen row 1 and so on down, so the order
// here is the layout and the spaces inside a row are its columns. The keys repeat kKeyTable in
// roster/loop.cpp by hand, so a key changed there needs both arrays changed.
const char* const kJapaneseRows[] = {
    "rosteredit の使い方                              何かキーを押すと一覧に戻ります",
    "■一覧のキー",
    " [↑][↓] [:][=]  カーソルを上・下へ     [UP][DW] [6][7]  前・次のページ",
    " [SPC]  マークして次へ                 [TAB][RET]  表示する側を切替",
    " [C]  マークした項目をコピー           [D]  カーソルの項目を削除",
    "      (マークがなければカーソルの項目) [E]  カーソルの項目を編集",
    " [S]  セーブ                           [ESC]  終了(未セーブならセーブを聞く)",
    " [u][U]  元に戻す                      [r][R]  やり直す",
    " [g]  番号で移動    [/]  名前で検索    [n]  同じ名前の次を検索",
    " [?][END]  このヘルプ",
    "■編集 [E]",
    " 数字で項目を選ぶ  [0]  項目のページ切替  [ESC]  編集をやめる",
    " 数値: 数字を打って[RET]  [BS] 一字消す  [ESC] 行を消す/空で取消  範囲外は無視",
    " 名前: 漢字名(全角4字まで)、次に読み(半角カナ10字まで)  [RET] 決定  [ESC] 取消",
    " 特殊: [1]-[6] 枠、[1]-[8] 技能、[0] 次の頁  陣形: [1]-[6]、[9] 無陣、[0] 頁",
    "■列",
    " No.  番号          名前(漢)  漢字名       名前(仮)  読み(半角カナ)",
    " 性   性別          相   相性              歳   年齢",
    " 兵   兵士          勇名 勇名              武   武力",
    " 知   知力          政   政治              魅   魅力",
    " 親   親の番号(無: 親なし)  顔 顔番号,バンク  順   能力習得タイプ",
    " 2行目  特殊(技能6つ)  陣形(略字、無: なし)",
};

// These are 23 rows against 22 in Japanese, so one more fits on the 24-row screen. The rows need
// not match one to one, but each needs its comma: without it, two neighbouring literals join into
// one overlong row and still compile.
const char* const kEnglishRows[] = {
    "rosteredit help                                        Press any key to return",
    "Roster keys",
    " [Up][Dn] [:][=]  cursor up, down     [PgUp][PgDn] [6][7]  previous, next page",
    " [Space]  mark, then go down          [Tab][Enter]  show the other side",
    " [C]  copy the marked entries         [D]  delete the entry under the cursor",
    "      (none marked: the cursor's)     [E]  edit the entry under the cursor",
    " [S]  save                            [Esc]  leave (asks to save changes)",
    " [u][U]  undo                         [r][R]  redo",
    " [g]  go to a number   [/]  find a name   [n]  find the next one",
    " [?][End]  this help",
    "Editing [E]",
    " A digit picks an item  [0]  the other page of items  [Esc]  stop editing",
    " Numbers: type, [Enter]  [BS] erase one  [Esc] erase the line; on none: cancel",
    "          a number out of range changes nothing",
    " Name: the kanji name (4 wide characters), then the reading (10 half-width",
    "       katakana)  [Enter] keep  [Esc] cancel",
    " Tactics: [1]-[6] slot, [1]-[8] tactic, [0] next page   Formations: [9] none",
    "Columns",
    " No.   entry number    Name     kanji name        Reading  half-width kana",
    " Sex   sex             Cmp   compatibility        Age   age",
    " Troop soldiers        Fame  fame                 War   war    Int  intellect",
    " Pol   politics        Chr   charm                Par   parent's entry number",
    " Face  face no.,bank   Typ   acquisition type     Line 2: tactics, formations",
};

// Taking the array by reference keeps its length N, which the range-for needs; a plain pointer
// would lose it. The two arrays differ in length, so each gets its own instance.
template <std::size_t N>
std::vector<std::string> converted(const char* const (&rows)[N]) {
  std::vector<std::string> sjisRows;
  // The limit of 79 bytes applies after this conversion: "■一覧のキー" takes 18 bytes in UTF-8 but 12
  // in Shift-JIS, two for each wide character.
  for (const char* row : rows) sjisRows.push_back(toSjis(row));
  return sjisRows;
}

}  // namespace

const std::vector<std::string>& helpScreenRows() {
  static const std::vector<std::string> japanese = converted(kJapaneseRows);
  static const std::vector<std::string> english = converted(kEnglishRows);
  return inLanguage(japanese, english);
}
