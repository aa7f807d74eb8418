// The sex, age, parent and face editors: accepted and refused answers, the
// stored codes, the messages and where they stand.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "console/console.h"
#include "console/random.h"
#include "data/data_state.h"
#include "editor_session.h"
#include "support/keys.h"

namespace {

constexpr std::uint8_t kFemaleBit = 0x40;

TEST(EditSex, CodesStayInTheirRangesAndDrawEveryLowValue) {
  EditorSession editor;
  seedRandom(20240601);
  std::set<int> maleCodes;
  std::set<int> femaleCodes;
  for (int draw = 0; draw < 1500; ++draw) {
    editor.runMenu("11");
    maleCodes.insert(editor.underCursor().sexCode);
    editor.runMenu("12");
    femaleCodes.insert(editor.underCursor().sexCode);
  }
  EXPECT_EQ(*maleCodes.begin(), 1);
  EXPECT_EQ(*maleCodes.rbegin(), 63);
  EXPECT_EQ(maleCodes.size(), 63u);
  EXPECT_EQ(*femaleCodes.begin(), 65);
  EXPECT_EQ(*femaleCodes.rbegin(), 127);
  EXPECT_EQ(femaleCodes.size(), 63u);
}

TEST(EditSex, ChoiceReplacesTheLowBitsAndConfirms) {
  const struct {
    const char* key;
    bool female;
    const char* message;
  } cases[] = {{"1", false, "男に設定しました。"}, {"2", true, "女に設定しました。"}};
  for (const auto& c : cases) {
    for (int old : {0, 63, 64, 127, 128, 255}) {
      EditorSession editor;
      editor.underCursor().sexCode = static_cast<std::uint8_t>(old);
      editor.runMenu(std::string("1") + c.key);
      const std::uint8_t code = editor.underCursor().sexCode;
      EXPECT_EQ((code & kFemaleBit) != 0, c.female) << int(old);
      EXPECT_EQ(code & 0x80, 0) << int(old);
      EXPECT_NE(code & 0x3F, 0) << int(old);
      EXPECT_TRUE(dataState.modified);
      ASSERT_EQ(editor.keys.heldMessages.size(), 1u);
      EXPECT_EQ(editor.keys.heldMessages[0], rowOf(sjis(c.message)));
      EXPECT_EQ(editor.keys.pauses(), std::vector<int>{1000});
    }
  }
}

TEST(EditSex, OtherKeyLeavesTheRecordAndThePrompt) {
  for (const std::string& key :
       {std::string("3"), std::string("0"), keyBytes(kKeyEsc), keyBytes(kKeyReturn)}) {
    EditorSession editor;
    editor.underCursor().sexCode = 70;
    const std::string before = editor.sideBytes();
    editor.runMenu(keyBytes('1', key));
    EXPECT_EQ(editor.sideBytes(), before) << key;
    EXPECT_FALSE(dataState.modified) << key;
    EXPECT_TRUE(editor.keys.pauses().empty()) << key;
    EXPECT_EQ(editor.rowBytes(kMessageScreenRow), rowOf(sjis("性別：[1]男 [2]女"))) << key;
  }
}

// One answer at a number prompt: what it must store (nullopt: refused) and
// the message it must show.
struct NumberCase {
  const char* typed;
  std::optional<int> stored;
  const char* message;
};

// Runs the menu keys and the answer; checks the field, modified, the
// message during the pause and that nothing else of the side changed.
void checkNumberCase(const char* menuKeys, const NumberCase& c,
                     int (*field)(const CharacterRecord&), void (*restore)(CharacterRecord&),
                     int oldValue, int messageColumn) {
  SCOPED_TRACE(std::string(menuKeys) + " " + c.typed);
  EditorSession editor;
  restore(editor.underCursor());
  const std::string before = editor.sideBytes();
  editor.runMenu(keyBytes(menuKeys, c.typed, kKeyReturn));
  EXPECT_EQ(field(editor.underCursor()), c.stored.value_or(oldValue));
  EXPECT_EQ(dataState.modified, c.stored.has_value());
  if (c.stored) {
    ASSERT_EQ(editor.keys.heldMessages.size(), 1u);
    EXPECT_EQ(editor.keys.heldMessages[0], rowOf(sjis(c.message), messageColumn));
    EXPECT_EQ(editor.keys.pauses(), std::vector<int>{1000});
  } else {
    EXPECT_TRUE(editor.keys.pauses().empty());
    EXPECT_EQ(editor.rowBytes(kMessageScreenRow), rowOf(""));
  }
  restore(editor.underCursor());
  EXPECT_EQ(editor.sideBytes(), before);
}

TEST(EditAge, StoresEightyFourMinusTheAge) {
  const NumberCase cases[] = {
      {"84", 0, "年齢84歳に設定しました。"},
      {"0", 84, "年齢0歳に設定しました。"},
      {"-1", 85, "年齢-1歳に設定しました。"},
      {"-170", 254, "年齢-170歳に設定しました。"},
      {"20", 64, "年齢20歳に設定しました。"},
      {"85", std::nullopt, ""},
      {"-171", std::nullopt, ""},
      {"65536", std::nullopt, ""},
      {"65620", std::nullopt, ""},  // 84 when cut to 16 bits
      {"abc", std::nullopt, ""},
  };
  for (const NumberCase& c : cases)
    checkNumberCase(
        "3", c, [](const CharacterRecord& r) -> int { return r.ageCode; },
        [](CharacterRecord& r) { r.ageCode = 30; }, 30, 1);
}

TEST(EditFace, BankFollowsTheNumber) {
  const NumberCase cases[] = {
      {"0", 0 + 2 * 256, "顔を0,2に設定しました。"},
      {"112", 112 + 2 * 256, "顔を112,2に設定しました。"},
      {"220", 220 + 2 * 256, "顔を220,2に設定しました。"},
      {"250", 250 + 1 * 256, "顔を250,1に設定しました。"},
      {"255", 255 + 1 * 256, "顔を255,1に設定しました。"},
      {"221", std::nullopt, ""},
      {"249", std::nullopt, ""},
      {"256", std::nullopt, ""},
      {"-1", std::nullopt, ""},
      {"65536", std::nullopt, ""},  // 0 when cut to 16 bits
      {"x", std::nullopt, ""},
  };
  // The field is faceNo with faceBank above it, so both are checked together.
  for (const NumberCase& c : cases)
    checkNumberCase(
        "02", c, [](const CharacterRecord& r) -> int { return r.faceNo + 256 * r.faceBank; },
        [](CharacterRecord& r) {
          r.faceNo = 40;
          r.faceBank = 7;
        },
        40 + 7 * 256, 1);
}

// Parent answers on a side of five records in use, the cursor on record 3
// (record i has face i, bank 2).
TEST(EditParent, TakesTheFaceOfAnEntryInUse) {
  const NumberCase cases[] = {
      {"1", 1 + 2 * 256, "親を#1に設定しました。"},
      {"3", 3 + 2 * 256, "親を#3に設定しました。"},  // the record itself
      {"5", 5 + 2 * 256, "親を#5に設定しました。"},  // firstEmpty - 1
      {"0", 255 + 255 * 256, "親を設定しません。"},
      {"6", std::nullopt, ""},  // firstEmpty
      {"-1", std::nullopt, ""},
      {"65537", std::nullopt, ""},  // 1 when cut to 16 bits
      {"abc", std::nullopt, ""},
  };
  for (const NumberCase& c : cases)
    checkNumberCase(
        "01", c,
        [](const CharacterRecord& r) -> int { return r.parentFaceNo + 256 * r.parentFaceBank; },
        [](CharacterRecord& r) {
          r.parentFaceNo = 9;
          r.parentFaceBank = 1;
        },
        9 + 1 * 256, 44);
}

// A side without an empty record counts as full (firstEmpty = recordCount
// + 1), so its last record can be named and nothing beyond it.
TEST(EditParent, FullSideAcceptsEveryRecord) {
  const struct {
    const char* typed;
    bool taken;
  } cases[] = {{"100", true}, {"1", true}, {"101", false}};
  for (const auto& c : cases) {
    EditorSession editor(100, 100);
    ASSERT_EQ(dataState.firstEmpty[1], 101);
    editor.runMenu(keyBytes("01", c.typed, kKeyReturn));
    EXPECT_EQ(editor.underCursor().parentFaceNo, c.taken ? std::stoi(c.typed) : kNoParent)
        << c.typed;
    EXPECT_EQ(dataState.modified, c.taken) << c.typed;
  }
}

TEST(EditParent, PromptThenAnswer) {
  EditorSession editor;
  editor.runMenuUntilItWaits("0112");
  EXPECT_EQ(editor.rowBytes(kMessageScreenRow),
            rowOf(sjis("親を番号で指定して下さい。[0]親を設定しない12")));
}

TEST(EditFace, PromptThenAnswer) {
  EditorSession editor;
  editor.runMenuUntilItWaits("02250");
  EXPECT_EQ(editor.rowBytes(kMessageScreenRow),
            rowOf(sjis("顔：[250-255,0-112]男 [113-220]女 [etc]終了250")));
}

TEST(EditAge, PromptThenAnswer) {
  EditorSession editor;
  editor.runMenuUntilItWaits("3-5");
  EXPECT_EQ(editor.rowBytes(kMessageScreenRow), rowOf(sjis("年齢：-5")));
}

}  // namespace
