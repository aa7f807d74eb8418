// The numeric items: what each accepts and refuses, the confirmation, the
// pause, the repaint, and numbers left on the line for the next prompt.
#include "editors/number_editor.h"

#include <gtest/gtest.h>

#include <optional>

#include "console/console.h"
#include "data/data_state.h"
#include "editor_session.h"
#include "editors/menu.h"
#include "roster/loop.h"
#include "support/keys.h"

namespace {

struct NumericItem {
  const char* menuKeys;  // the keys that open the item
  const char* label;
  int bound;
  int (*get)(const CharacterRecord&);
  void (*set)(CharacterRecord&, int);
};

const NumericItem kItems[] = {
    {"2", "相性", 150, [](const CharacterRecord& r) -> int { return r.compatibility; },
     [](CharacterRecord& r, int v) { r.compatibility = static_cast<std::uint8_t>(v); }},
    {"4", "兵士", 20000, [](const CharacterRecord& r) -> int { return r.soldiers; },
     [](CharacterRecord& r, int v) { r.soldiers = static_cast<std::uint16_t>(v); }},
    {"5", "武力", 256, [](const CharacterRecord& r) -> int { return r.war; },
     [](CharacterRecord& r, int v) { r.war = static_cast<std::uint8_t>(v); }},
    {"6", "知力", 256, [](const CharacterRecord& r) -> int { return r.intellect; },
     [](CharacterRecord& r, int v) { r.intellect = static_cast<std::uint8_t>(v); }},
    {"7", "政治", 256, [](const CharacterRecord& r) -> int { return r.politics; },
     [](CharacterRecord& r, int v) { r.politics = static_cast<std::uint8_t>(v); }},
    {"8", "魅力", 256, [](const CharacterRecord& r) -> int { return r.charm; },
     [](CharacterRecord& r, int v) { r.charm = static_cast<std::uint8_t>(v); }},
    {"03", "勇名", 10000, [](const CharacterRecord& r) -> int { return r.fame; },
     [](CharacterRecord& r, int v) { r.fame = static_cast<std::uint16_t>(v); }},
    {"04", "能力習得タイプ", 16, [](const CharacterRecord& r) -> int { return r.acquisitionType; },
     [](CharacterRecord& r, int v) { r.acquisitionType = static_cast<std::uint8_t>(v); }},
};

constexpr int kStartValue = 7;

// The answer typed and the value it must store; nullopt: refused.
struct Answer {
  std::string typed;
  std::optional<int> stored;
};

std::vector<Answer> answersFor(const NumericItem& item) {
  return {
      {std::to_string(item.bound), std::nullopt},
      {std::to_string(item.bound - 1), item.bound - 1},
      {"0", 0},
      {"-1", std::nullopt},
      {"65536", std::nullopt},
      // Cut to 16 bits this would be 5 and taken.
      {"65541", std::nullopt},
      {"4294967301", std::nullopt},
      // Text that is no number is refused like a number out of range.
      {"abc", std::nullopt},
      {"12abc", std::nullopt},
      {"$0A", 10},
  };
}

TEST(EditNumber, EveryItemAcceptsBelowItsBoundAndRefusesTheRest) {
  for (const NumericItem& item : kItems) {
    for (const Answer& answer : answersFor(item)) {
      SCOPED_TRACE(std::string(item.label) + " " + answer.typed);
      EditorSession editor;
      item.set(editor.underCursor(), kStartValue);
      const std::string before = editor.sideBytes();

      editor.runMenu(keyBytes(item.menuKeys, answer.typed, kKeyReturn));

      EXPECT_EQ(item.get(editor.underCursor()), answer.stored.value_or(kStartValue));
      EXPECT_EQ(dataState.modified, answer.stored.has_value());
      if (answer.stored) {
        ASSERT_EQ(editor.keys.heldMessages.size(), 1u);
        EXPECT_EQ(editor.keys.heldMessages[0],
                  rowOf(sjis(item.label + std::to_string(*answer.stored) + "に設定しました。")));
        EXPECT_EQ(editor.keys.pauses(), std::vector<int>{1000});
      } else {
        EXPECT_TRUE(editor.keys.pauses().empty());
        // The prompt's line scrolled away with the Enter, and no message follows.
        EXPECT_EQ(editor.rowBytes(kMessageScreenRow), rowOf(""));
      }
      // No other byte of the side changed.
      item.set(editor.underCursor(), kStartValue);
      EXPECT_EQ(editor.sideBytes(), before);
      EXPECT_EQ(editor.keys.keysLeft(), 0u);
    }
  }
}

// After text that is no number the program goes on, and the next prompt
// reads a fresh line.
TEST(EditNumber, NonNumberLeavesTheNextPromptWorking) {
  EditorSession editor;
  editor.runMenu(keyBytes("5abc 90", kKeyReturn));
  EXPECT_EQ(editor.underCursor().war, 0);
  editor.runMenu(keyBytes("5100", kKeyReturn));
  EXPECT_EQ(editor.underCursor().war, 100);
  EXPECT_TRUE(dataState.modified);
}

TEST(EditNumber, MessageWhileTheSecondLasts) {
  EditorSession editor;
  editor.runMenu(keyBytes("5100", kKeyReturn));
  ASSERT_EQ(editor.keys.heldMessages.size(), 1u);
  EXPECT_EQ(editor.keys.heldMessages[0], rowOf(sjis("武力100に設定しました。")));
}

// The E key's repaint, once the menu stored the number, shows it in the
// entry; the message line holds the page indicator again.
TEST(EditNumber, MainLoopShowsTheNewValueAfterTheMenu) {
  ScriptedSession session;
  fillSide(1, 100, 5);
  // Two cursor steps down to record 3, then the edit; the loop then waits.
  session.keys.type(keyBytes(codeKey(kKeyDown), codeKey(kKeyDown), "E5100", kKeyReturn));
  EXPECT_THROW(rosterLoop(), KeyScriptExhausted);
  // War stands in columns 48 to 50 of the entry's first line.
  EXPECT_EQ(session.rowBytes(firstLineRow(3)).substr(47, 3), "100");
  EXPECT_EQ(session.rowBytes(kMessageScreenRow), rowOf("1/1", 70));
  EXPECT_EQ(dataState.records[3][1].war, 100);
}

TEST(EditNumber, PromptShowsTheLabelAndTheTypedNumber) {
  EditorSession editor;
  editor.runMenuUntilItWaits("0412");
  EXPECT_EQ(editor.rowBytes(kMessageScreenRow), rowOf(sjis("能力習得タイプ：12")));
}

// Numbers typed on one line answer one prompt each.
TEST(EditNumber, SecondNumberOnTheLineAnswersTheNextPrompt) {
  EditorSession editor;
  editor.runMenu(keyBytes("5100 50", kKeyReturn));
  EXPECT_EQ(editor.underCursor().war, 100);
  editor.runMenu("6");
  EXPECT_EQ(editor.underCursor().intellect, 50);
  EXPECT_EQ(editor.keys.keysLeft(), 0u);
}

// Enter alone, or blanks, do not end the prompt.
TEST(EditNumber, EmptyLineDoesNotEndThePrompt) {
  EditorSession editor;
  editor.runMenu(keyBytes('5', kKeyReturn, "  ", kKeyReturn, "42", kKeyReturn));
  EXPECT_EQ(editor.underCursor().war, 42);
}

TEST(EditNumber, OnlyANumberBelowTheBoundIsTaken) {
  EditorSession editor;
  editor.keys.type(keyBytes("150", kKeyReturn, "149", kKeyReturn));
  EXPECT_EQ(askNumber(sjis("相性"), 150), std::nullopt);
  EXPECT_EQ(askNumber(sjis("相性"), 150), 149);
}

// The field holds the number while the confirmation is held, so that a
// session ended then (the STOP key, a signal) keeps the edit for recovery.
TEST(EditNumber, TheFieldIsStoredBeforeTheConfirmationIsHeld) {
  struct Watching : MessageRecorder {
    int warWhileHeld = -1;
    void sleepMs(int milliseconds) override {
      warWhileHeld = dataState.records[kCursorRecord][1].war;
      MessageRecorder::sleepMs(milliseconds);
    }
  };
  EditorSession editor;
  Watching watching;
  startConsole(watching);
  watching.type(keyBytes("5", "123", kKeyReturn));
  editMenu();
  EXPECT_EQ(watching.warWhileHeld, 123);
}

}  // namespace
