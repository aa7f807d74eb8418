// The field editors' fixed texts in both languages, written here in UTF-8
// for readability. The English menus keep every item's key in its column;
// their names are the four-letter ones of the skill and formation tables.
// A Japanese menu's last byte is the second half of 了, which the blanking
// of the byte before it clears as well; an English one ends in a blank.
#include "editors/editor_texts.h"

#include "console/language.h"
#include "console/sjis.h"
#include "data/name_rules.h"
#include "data/skill_names.h"

namespace {

constexpr int kSkillsPerPickerPage = 8;
constexpr int kFormationsPerPage = 6;

// The picker page of the English short names, laid out as the Japanese one.
std::string englishPickerPage(int page) {
  std::string text = "Tact: ";
  for (int key = 1; key <= kSkillsPerPickerPage; ++key)
    text += "[" + std::to_string(key) + "]" +
            kEnglishSkills[page * kSkillsPerPickerPage + key - 1].shortName;
  return toSjis(text + "[0]Page[ESC]End ");
}

// The formation page of the English menu names: keys 1 to 6 are bits 1 to
// 6 on page 0, 7 to 12 on page 1; 9 is bit 0 on both.
std::string englishFormationPage(int page) {
  std::string text = "Form: ";
  for (int key = 1; key <= kFormationsPerPage; ++key)
    text += "[" + std::to_string(key) + "]" +
            kEnglishFormations[page * kFormationsPerPage + key].menuName;
  return toSjis(text + " [9]" + kEnglishFormations[0].menuName + " [0]Page [ESC]End ");
}

// The name editor's refusals by NameRefusal; None has no text.
constexpr std::string EditorTexts::*kNameRefusalTexts[] = {
    nullptr,
    &EditorTexts::noShiftJisForm,
    &EditorTexts::notDoubleByte,
    &EditorTexts::noHalfWidthForm,
    &EditorTexts::kanjiNameFull,
    &EditorTexts::kanaNameFull,
};

EditorTexts buildEditorTexts(Language language) {
  const bool english = language == Language::English;
  const auto text = [english](const char* japanese, const char* inEnglish) {
    return toSjis(english ? inEnglish : japanese);
  };
  EditorTexts texts;
  texts.menuPages[0] =
      text("項目？[1]性別[2]相性[3]年齢[4]兵士[5]武力[6]知力[7]政治[8]魅力[0]切替 [ESC]終了",
           "Item? [1]Sex [2]Cmp [3]Age [4]Trps[5]War [6]Int [7]Pol [8]Chr [0]Page [ESC]End ");
  texts.menuPages[1] =
      text("項目？[1] 親 [2] 顔 [3]勇名 [4]順序[5]特殊[6]陣形[7]名前      [0]切替 [ESC]終了",
           "Item? [1]Par [2]Face[3]Fame [4]Type[5]Tact[6]Form[7]Name      [0]Page [ESC]End ");
  texts.menuBlank = std::string(78, ' ');
  texts.colon = text("：", ": ");
  texts.setSuffix = text("に設定しました。", ".");
  texts.numberSetInfix = text("", " set to ");

  const char* const japaneseItems[2][8] = {
      {"性別", "相性", "年齢", "兵士", "武力", "知力", "政治", "魅力"},
      {"親", "顔", "勇名", "順序", "特殊", "陣形", "名前", ""}};
  const char* const englishItems[2][8] = {
      {"Sex", "Compatibility", "Age", "Troops", "War", "Intellect", "Politics", "Charm"},
      {"Parent", "Face", "Fame", "Type", "Tactics", "Formations", "Name", ""}};
  for (int page = 0; page < 2; ++page)
    for (int key = 0; key < 8; ++key)
      texts.itemNames[page][key] = text(japaneseItems[page][key], englishItems[page][key]);

  texts.compatibilityLabel = text("相性", "Compatibility");
  texts.soldiersLabel = text("兵士", "Troops");
  texts.warLabel = text("武力", "War");
  texts.intellectLabel = text("知力", "Intellect");
  texts.politicsLabel = text("政治", "Politics");
  texts.charmLabel = text("魅力", "Charm");
  texts.fameLabel = text("勇名", "Fame");
  texts.acquisitionTypeLabel = text("能力習得タイプ", "Acquisition type");

  texts.sexPrompt = text("性別：[1]男 [2]女", "Sex: [1]M [2]F");
  texts.male = text("男", "Sex set to male");
  texts.female = text("女", "Sex set to female");

  texts.agePrompt = text("年齢：", "Age: ");
  texts.ageLabel = text("年齢", "Age set to ");
  texts.ageSuffix = text("歳に設定しました。", ".");

  texts.parentPrompt =
      text("親を番号で指定して下さい。[0]親を設定しない", "Parent's entry number, [0] none: ");
  texts.parentSet = text("親を#", "Parent set to #");
  texts.parentNone = text("親を設定しません。", "No parent set.");

  texts.facePrompt = text("顔：[250-255,0-112]男 [113-220]女 [etc]終了",
                          "Face:[250-255,0-112]M [113-220]F [etc]Exit");
  texts.faceSet = text("顔を", "Face set to ");
  // Not assigned from ",": GCC 12 at -O2 takes that for an overlapping copy.
  texts.comma = std::string(1, ',');

  texts.promptBlank = std::string(43, ' ');

  texts.slotMenu =
      text("技能順番：[1] [2] [3] [4] [5] [6]                                     [ESC]終了",
           "Tactics:  [1] [2] [3] [4] [5] [6]                                     [ESC]End ");
  // Page 2 writes 占ト with the katakana; the skill table, and so the list,
  // has 占卜 with the kanji.
  texts.pickerPages[0] =
      toSjis("技能：[1]火計[2]混乱[3]同討[4]収拾[5]仙術[6]鼓舞[7]治療[8]雨乞[0]切替[ESC]終了");
  texts.pickerPages[1] =
      toSjis("技能：[1]天変[2]消火[3]落石[4]占ト[5]伏兵[6]幻術[7]妖術[8]激励[0]切替[ESC]終了");
  texts.pickerPages[2] =
      toSjis("技能：[1]水計[2]火矢[3]奮迅[4]乱射[5]速攻[6]藤甲[7]無双[8]遠矢[0]切替[ESC]終了");
  texts.pickerPages[3] =
      toSjis("技能：[1]強行[2]沈着[3]陣立[4]水神[5]反計[6]土砂[7]応射[8]騎射[0]切替[ESC]終了");

  texts.formationPages[0] =
      toSjis("陣形：[1]錐行[2]鈎行[3]箕形[4]鶴翼[5]魚鱗[6]偃月 [9]無陣 [0]切替 [ESC]終了");
  texts.formationPages[1] =
      toSjis("陣形：[1]鋒矢[2]衡軛[3]長蛇[4]方円[5]雁行[6]水陣 [9]無陣 [0]切替 [ESC]終了");
  if (english) {
    for (int page = 0; page < 4; ++page) texts.pickerPages[page] = englishPickerPage(page);
    for (int page = 0; page < 2; ++page) texts.formationPages[page] = englishFormationPage(page);
  }
  texts.formationBlank = std::string(74, ' ');
  texts.formationSet = text("陣形を", "Formation set to ");
  for (int bit = 0; bit < kFormationCount; ++bit)
    texts.formationNames[bit] =
        toSjis(english ? kEnglishFormations[bit].name : kFormationNames[bit]);

  texts.openQuote = text("「", "\"");
  texts.goToPrompt = text("番号：", "Go to: ");
  texts.goToRangeBefore = text("番号は1から", "Entries are 1 to ");
  texts.goToRangeAfter = text("までです。", ".");
  texts.noEntries = text("この側にはデータがありません。", "No entries on this side.");
  texts.findPrompt = text("名前で検索：", "Find name: ");
  texts.notFoundAfter = text("」は見つかりませんでした。", "\" not found.");
  texts.onlyMatchAfter = text("」はこの一件だけです。", "\" is in this entry only.");
  texts.nothingToFindAgain = text("先に[/]で名前を検索して下さい。", "Find a name with [/] first.");

  texts.kanjiNamePrompt = text("名前(漢)：", "Name: ");
  texts.kanaNamePrompt = text("名前(仮)：", "Reading: ");
  texts.nameSet = text("名前を", "Name set to ");
  // The import says the same of a name it refuses.
  for (std::size_t refusal = 1; refusal < std::size(kNameRefusalTexts); ++refusal) {
    const std::string words(nameRefusalWords(static_cast<NameRefusal>(refusal), language));
    texts.*kNameRefusalTexts[refusal] = toSjis(english ? "\" " + words + "." : "」" + words + "。");
  }
  texts.kanjiNameEmpty = text("名前(漢)を空にはできません。", "The name cannot be empty.");
  return texts;
}

}  // namespace

const EditorTexts& editorTexts() {
  static const EditorTexts japanese = buildEditorTexts(Language::Japanese);
  static const EditorTexts english = buildEditorTexts(Language::English);
  return inLanguage(japanese, english);
}

const std::string& nameRefusalText(NameRefusal refusal) {
  return editorTexts().*kNameRefusalTexts[static_cast<std::size_t>(refusal)];
}
