// The field editors' fixed texts, written here in UTF-8 for readability.
#include "editors/editor_texts.h"

#include "console/sjis.h"

namespace {

EditorTexts buildEditorTexts() {
  EditorTexts texts;
  texts.menuPages[0] =
      toSjis("項目？[1]性別[2]相性[3]年齢[4]兵士[5]武力[6]知力[7]政治[8]魅力[0]切替 [ESC]終了");
  texts.menuPages[1] =
      toSjis("項目？[1] 親 [2] 顔 [3]勇名 [4]順序[5]特殊[6]陣形             [0]切替 [ESC]終了");
  texts.menuBlank = std::string(78, ' ');
  texts.colon = toSjis("：");
  texts.setSuffix = toSjis("に設定しました。");

  texts.compatibilityLabel = toSjis("相性");
  texts.soldiersLabel = toSjis("兵士");
  texts.warLabel = toSjis("武力");
  texts.intellectLabel = toSjis("知力");
  texts.politicsLabel = toSjis("政治");
  texts.charmLabel = toSjis("魅力");
  texts.fameLabel = toSjis("勇名");
  texts.acquisitionTypeLabel = toSjis("能力習得タイプ");

  texts.sexPrompt = toSjis("性別：[1]男 [2]女");
  texts.male = toSjis("男");
  texts.female = toSjis("女");

  texts.agePrompt = toSjis("年齢：");
  texts.ageLabel = toSjis("年齢");
  texts.ageSuffix = toSjis("歳に設定しました。");

  texts.parentPrompt = toSjis("親を番号で指定して下さい。[0]親を設定しない");
  texts.parentSet = toSjis("親を#");
  texts.parentNone = toSjis("親を設定しません。");

  texts.facePrompt = toSjis("顔：[250-255,0-112]男 [113-220]女 [etc]終了");
  texts.faceSet = toSjis("顔を");
  // Not assigned from ",": GCC 12 at -O2 takes that for an overlapping copy.
  texts.comma = std::string(1, ',');

  texts.promptBlank = std::string(43, ' ');

  texts.slotMenu =
      toSjis("技能順番：[1] [2] [3] [4] [5] [6]                                     [ESC]終了");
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
  texts.formationBlank = std::string(74, ' ');
  texts.formationSet = toSjis("陣形を");
  for (int bit = 0; bit < kFormationCount; ++bit)
    texts.formationNames[bit] = toSjis(kFormationNames[bit]);
  return texts;
}

}  // namespace

const EditorTexts& editorTexts() {
  static const EditorTexts texts = buildEditorTexts();
  return texts;
}
