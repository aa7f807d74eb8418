// Every English text stands where its Japanese one does: the fixed texts
// as long as theirs, the column heads over their columns, the menus' keys
// in their columns, and every message within the room its place leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/kana.h"
#include "console/language.h"
#include "data/formation_names.h"
#include "data/skill_names.h"
#include "editors/editor_texts.h"
#include "page/roster_texts.h"
#include "page/save_texts.h"
#include "support/session.h"

namespace {

// The size of the character at byte at, walking the text from its start.
std::size_t sjisCharSizeAt(const std::string& text, std::size_t at) {
  std::size_t start = 0;
  while (start < at) start += sjisCharSize(std::string_view(text).substr(start));
  return start == at ? sjisCharSize(std::string_view(text).substr(at)) : 0;
}

// The message line in front of the page indicator at column 70.
constexpr std::size_t kMessageRoom = 69;
// The parent editor's message begins after its 43 blanks.
constexpr std::size_t kParentPromptBlank = 43;
// A typed name or find text: ten kana typed full width.
constexpr std::size_t kTypedText = 20;

template <typename Texts>
struct Both {
  Texts japanese;
  Texts english;
};

template <typename Texts>
Both<Texts> inBoth(const Texts& (*texts)()) {
  setLanguage(Language::Japanese);
  Texts japanese = texts();
  setLanguage(Language::English);
  Texts english = texts();
  setLanguage(Language::Japanese);
  return {japanese, english};
}

enum class Rule { SameLength, NoLonger };

struct TextPair {
  const char* what;
  std::string japanese;
  std::string english;
  Rule rule;
};

TEST(EnglishTexts, EachFitsWhereItsJapaneseOneStands) {
  const auto roster = inBoth(rosterTexts);
  const auto editor = inBoth(editorTexts);
  const auto save = inBoth(saveTexts);
  const RosterTexts& rj = roster.japanese;
  const RosterTexts& re = roster.english;
  const EditorTexts& ej = editor.japanese;
  const EditorTexts& ee = editor.english;
  std::vector<TextPair> pairs = {
      {"header", rj.header, re.header, Rule::SameLength},
      {"rule", rj.rule, re.rule, Rule::SameLength},
      {"help line", rj.help, re.help, Rule::SameLength},
      {"male", rj.male, re.male, Rule::SameLength},
      {"female", rj.female, re.female, Rule::SameLength},
      {"no parent", rj.noParent, re.noParent, Rule::SameLength},
      {"no formation", rj.noFormation, re.noFormation, Rule::SameLength},
      {"formation abbreviations", rj.formationAbbrevTable, re.formationAbbrevTable,
       Rule::SameLength},
      {"copy question", rj.copyQuestion, re.copyQuestion, Rule::NoLonger},
      {"delete question", rj.deleteQuestion, re.deleteQuestion, Rule::NoLonger},
      {"question blank", rj.questionBlank, re.questionBlank, Rule::SameLength},
      {"copied", rj.copied, re.copied, Rule::NoLonger},
      {"not copied", rj.notCopied, re.notCopied, Rule::NoLonger},
      {"deleted", rj.deleted, re.deleted, Rule::NoLonger},
      {"not deleted", rj.notDeleted, re.notDeleted, Rule::NoLonger},
      {"no copy target", rj.noCopyTarget, re.noCopyTarget, Rule::NoLonger},
      {"nothing to copy", rj.nothingToCopy, re.nothingToCopy, Rule::NoLonger},
      {"target full", rj.targetFullBefore + "99" + rj.targetFullAfter,
       re.targetFullBefore + "99" + re.targetFullAfter, Rule::NoLonger},
      {"data changed", rj.dataChanged, re.dataChanged, Rule::NoLonger},
      {"save question", save.japanese.question, save.english.question, Rule::NoLonger},
      {"saved", save.japanese.saved, save.english.saved, Rule::NoLonger},
      {"not saved", save.japanese.notSaved, save.english.notSaved, Rule::NoLonger},
      {"menu page one", ej.menuPages[0], ee.menuPages[0], Rule::SameLength},
      {"menu page two", ej.menuPages[1], ee.menuPages[1], Rule::SameLength},
      {"menu blank", ej.menuBlank, ee.menuBlank, Rule::SameLength},
      {"colon", ej.colon, ee.colon, Rule::NoLonger},
      {"sex prompt", ej.sexPrompt, ee.sexPrompt, Rule::NoLonger},
      {"age prompt", ej.agePrompt, ee.agePrompt, Rule::NoLonger},
      {"parent prompt", ej.parentPrompt, ee.parentPrompt, Rule::NoLonger},
      {"face prompt", ej.facePrompt, ee.facePrompt, Rule::NoLonger},
      {"prompt blank", ej.promptBlank, ee.promptBlank, Rule::SameLength},
      {"slot menu", ej.slotMenu, ee.slotMenu, Rule::SameLength},
      {"formation blank", ej.formationBlank, ee.formationBlank, Rule::SameLength},
  };
  for (int page = 0; page < 4; ++page)
    pairs.push_back({"picker page", ej.pickerPages[page], ee.pickerPages[page], Rule::SameLength});
  for (int page = 0; page < 2; ++page)
    pairs.push_back(
        {"formation page", ej.formationPages[page], ee.formationPages[page], Rule::SameLength});
  for (const TextPair& pair : pairs) {
    if (pair.rule == Rule::SameLength)
      EXPECT_EQ(pair.english.size(), pair.japanese.size()) << pair.what;
    else
      EXPECT_LE(pair.english.size(), pair.japanese.size()) << pair.what;
  }
  // The old help line keeps its row cell for cell; only the English one
  // names the help screen's key after it, within the row.
  EXPECT_EQ(rj.helpKey, "");
  EXPECT_LE(re.help.size() + re.helpKey.size(), 80u);
}

// The messages put together from pieces, at their longest, in both
// languages: within the room of the message line (after the parent
// editor's blanks for its messages), and the sex message covering its
// prompt, which it is written over.
TEST(EnglishTexts, MessagesFitTheMessageLine) {
  const auto editor = inBoth(editorTexts);
  const auto roster = inBoth(rosterTexts);
  for (const EditorTexts* t : {&editor.japanese, &editor.english}) {
    const std::string typed(kTypedText, 'x');
    const std::string fullWhy = std::max(t->kanjiNameFull, t->kanaNameFull,
                                         [](auto& a, auto& b) { return a.size() < b.size(); });
    std::vector<std::pair<const char*, std::string>> messages = {
        {"age", t->ageLabel + "-170" + t->ageSuffix},
        {"face", t->faceSet + "255" + t->comma + "1" + t->setSuffix},
        {"go to range", t->goToRangeBefore + "380" + t->goToRangeAfter},
        {"no entries", t->noEntries},
        {"find prompt and text", t->findPrompt + typed},
        {"not found", t->openQuote + typed + t->notFoundAfter},
        {"only match", t->openQuote + typed + t->onlyMatchAfter},
        {"find again", t->nothingToFindAgain},
        {"kanji prompt and text", t->kanjiNamePrompt + typed},
        {"kana prompt and text", t->kanaNamePrompt + typed},
        {"name set", t->nameSet + std::string(8, 'x') + " " + std::string(10, 'x') + t->setSuffix},
        {"no Shift-JIS form", t->openQuote + "U+10FFFF" + t->noShiftJisForm},
        {"not double-byte", t->openQuote + "xx" + t->notDoubleByte},
        {"no half-width form", t->openQuote + "xx" + t->noHalfWidthForm},
        {"does not fit", t->openQuote + "xx" + fullWhy},
        {"empty name", t->kanjiNameEmpty},
    };
    for (const std::string* label :
         {&t->compatibilityLabel, &t->soldiersLabel, &t->warLabel, &t->intellectLabel,
          &t->politicsLabel, &t->charmLabel, &t->fameLabel, &t->acquisitionTypeLabel}) {
      messages.push_back({"number prompt", *label + t->colon + "-2147483648"});
      messages.push_back({"number set", *label + t->numberSetInfix + "19999" + t->setSuffix});
    }
    for (const std::string& name : t->formationNames)
      messages.push_back({"formation set", t->formationSet + name + t->setSuffix});
    for (const auto& [what, message] : messages) EXPECT_LE(message.size(), kMessageRoom) << what;
    EXPECT_LE(kParentPromptBlank + t->parentSet.size() + 3 + t->setSuffix.size(), kMessageRoom);
    EXPECT_LE(kParentPromptBlank + t->parentNone.size(), kMessageRoom);
    for (const std::string* sex : {&t->male, &t->female})
      EXPECT_GE(sex->size() + t->setSuffix.size(), t->sexPrompt.size());
  }
  for (const SaveFailure failure :
       {SaveFailure::DiskFull, SaveFailure::NotWritable, SaveFailure::Missing,
        SaveFailure::OtherFileSystem, SaveFailure::TooShort, SaveFailure::Other}) {
    for (Language language : {Language::Japanese, Language::English}) {
      setLanguage(language);
      EXPECT_LE(saveFailureText(failure).size(), kMessageRoom);
    }
  }
  // Undo, redo and the recovery file: the longest item name and record
  // number, and the longest name of a recovery file beside its main file.
  for (const RosterTexts* t : {&roster.japanese, &roster.english}) {
    std::size_t longestItem = t->copyLabel.size();
    for (const EditorTexts* e : {&editor.japanese, &editor.english})
      for (const auto& page : e->itemNames)
        for (const std::string& name : page) longestItem = std::max(longestItem, name.size());
    for (const std::string* done : {&t->undone, &t->redone})
      EXPECT_LE(done->size() + longestItem + t->changeNumber.size() + 3 + t->changeEnd.size(),
                kMessageRoom);
    const std::string recovery = "savedata.q8.99.recover";
    for (const std::string* text : {&t->nothingToUndo, &t->nothingToRedo, &t->recoveryQuestion})
      EXPECT_LE(text->size(), kMessageRoom) << *text;
    // The others left alone after the answer, at most 98 of them.
    const std::string others = t->othersLeftAlone + "98" + t->othersLeftAloneEnd;
    for (const std::string* text : {&t->recoveryRestored, &t->recoveryDiscarded})
      EXPECT_LE(text->size() + others.size(), kMessageRoom) << *text;
    EXPECT_LE(t->recoveriesLeftAlone.size() + 2 + t->recoveriesLeftAloneEnd.size(), kMessageRoom);
    for (const std::string* reason : {&t->recoveryDamaged, &t->recoveryUnreadable,
                                      &t->recoveryOtherFiles, &t->recoveryFilesChanged}) {
      EXPECT_LE(recovery.size() + reason->size(), kMessageRoom) << *reason;
      EXPECT_LE(t->recoveryFile.size() + reason->size(), kMessageRoom) << *reason;
    }
  }
  for (Language language : {Language::Japanese, Language::English}) {
    setLanguage(language);
    EXPECT_LE(saveTexts().leaveCancelled.size(), kMessageRoom);
    for (const SaveFailure failure : {SaveFailure::OtherFileSystem, SaveFailure::ImageChanged}) {
      EXPECT_LE(partialSaveText("kvdata.q8", "sub.q8", failure).size(), kMessageRoom);
      EXPECT_LE(partialSaveText("kvdata.q8", std::string(60, 'x'), failure).size(), kMessageRoom);
    }
  }
  setLanguage(Language::Japanese);
  EXPECT_LE(roster.english.dataChanged.size() + inBoth(saveTexts).english.question.size(), 47u);
  // The save question follows it on the line: English words need a blank
  // between the two sentences, where the Japanese full stop needs none.
  EXPECT_EQ(roster.english.dataChanged.back(), ' ');
}

// Each head over its column: the entry line's field, or the blank beside it.
TEST(EnglishTexts, EveryHeadStandsOverItsColumn) {
  const struct {
    int first, last;
  } fields[] = {{1, 3},   {5, 12},  {14, 23}, {25, 26}, {28, 30}, {31, 34}, {36, 40}, {42, 46},
                {48, 50}, {52, 54}, {56, 58}, {60, 62}, {64, 66}, {68, 72}, {74, 75}};
  const auto roster = inBoth(rosterTexts);
  for (const std::string* header : {&roster.japanese.header, &roster.english.header}) {
    std::vector<std::pair<int, int>> heads;
    for (std::size_t at = 0; at < header->size();) {
      if ((*header)[at] == ' ') {
        ++at;
        continue;
      }
      const std::size_t end = std::min(header->find(' ', at), header->size());
      heads.emplace_back(static_cast<int>(at) + 1, static_cast<int>(end));
      at = end;
    }
    ASSERT_EQ(heads.size(), std::size(fields)) << *header;
    for (std::size_t k = 0; k < heads.size(); ++k) {
      EXPECT_GE(heads[k].first, fields[k].first - 1) << "head " << k << ": " << *header;
      EXPECT_LE(heads[k].second, fields[k].last + 1) << "head " << k << ": " << *header;
    }
  }
}

// A menu one byte longer than its blanking: the blanks cover its last
// byte too, as the second half of a double-byte character, or it is a
// blank itself.
TEST(EnglishTexts, BlankingCoversEveryMenu) {
  const auto editor = inBoth(editorTexts);
  for (const EditorTexts* t : {&editor.japanese, &editor.english}) {
    for (const std::string* menu : {&t->menuPages[0], &t->menuPages[1], &t->slotMenu}) {
      const std::size_t blank = t->menuBlank.size();
      ASSERT_EQ(menu->size(), blank + 1);
      const bool pairEnds = sjisCharSizeAt(*menu, blank - 1) == 2;
      EXPECT_TRUE(pairEnds || (*menu)[blank] == ' ') << *menu;
    }
    for (const std::string& page : t->formationPages)
      EXPECT_LE(page.size(), t->formationBlank.size());
  }
}

// The same keys, in the same columns, on every menu; the help line names
// the same keys.
TEST(EnglishTexts, KeysStayInTheirColumns) {
  const auto editor = inBoth(editorTexts);
  const auto roster = inBoth(rosterTexts);
  std::vector<std::pair<std::string, std::string>> menus = {
      {editor.japanese.menuPages[0], editor.english.menuPages[0]},
      {editor.japanese.menuPages[1], editor.english.menuPages[1]},
      {editor.japanese.slotMenu, editor.english.slotMenu}};
  for (int page = 0; page < 4; ++page)
    menus.emplace_back(editor.japanese.pickerPages[page], editor.english.pickerPages[page]);
  for (int page = 0; page < 2; ++page)
    menus.emplace_back(editor.japanese.formationPages[page], editor.english.formationPages[page]);
  for (const auto& [japanese, english] : menus) {
    int keys = 0;
    for (std::size_t at = japanese.find('['); at != std::string::npos;
         at = japanese.find('[', at + 1)) {
      const std::string key = japanese.substr(at, japanese.find(']', at) - at + 1);
      EXPECT_EQ(english.substr(at, key.size()), key) << english;
      ++keys;
    }
    EXPECT_GE(keys, 7) << japanese;
  }
  for (const char* key : {"[UP/DW]", "[SPC]", "[C]", "[D]", "[RET]", "[ESC]"})
    EXPECT_NE(roster.english.help.find(key), std::string::npos) << key;
  EXPECT_NE(roster.english.help.find(sjis("[↑↓]")), std::string::npos);
}

// Four letters where a skill's two characters stand, two where a
// formation's abbreviation does; each English name given.
TEST(EnglishTexts, SkillAndFormationNames) {
  setLanguage(Language::English);
  buildSkillNameTable();
  EXPECT_EQ(skillNameTable.size(), 128u);
  setLanguage(Language::Japanese);
  buildSkillNameTable();
  for (const EnglishSkill& skill : kEnglishSkills) {
    EXPECT_EQ(std::string(skill.shortName).size(), 4u) << skill.name;
    EXPECT_GT(std::string(skill.name).size(), 2u);
  }
  for (const EnglishFormation& formation : kEnglishFormations) {
    EXPECT_EQ(std::string(formation.menuName).size(), 4u) << formation.name;
    EXPECT_EQ(std::string(formation.abbreviation).size(), 2u) << formation.name;
  }
}

}  // namespace
