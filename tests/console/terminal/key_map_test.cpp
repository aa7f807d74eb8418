// Terminal keys to the old keyboard's bytes, typed characters to CP932,
// what an ESC stands for, and where a stray escape sequence ends.
#include "console/terminal/key_map.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

std::string codeKey(char code) { return std::string(1, '\0') + code; }

// The old keyboard's bytes are written out here rather than named: this
// table pins the values of console/keys.h.
TEST(TerminalKeyMap, KeyCodesGiveZeroAndTheOldCode) {
  struct KeyCase {
    int keyCode;
    std::string bytes;
  };
  const KeyCase cases[] = {
      {KEY_UP, codeKey(0x3A)},
      {KEY_LEFT, codeKey(0x3B)},
      {KEY_RIGHT, codeKey(0x3C)},
      {KEY_DOWN, codeKey(0x3D)},
      {KEY_PPAGE, codeKey(0x36)},
      {KEY_NPAGE, codeKey(0x37)},
      {KEY_IC, codeKey(0x38)},
      {KEY_DC, codeKey(0x39)},
      {KEY_HOME, codeKey(0x3E)},
      {KEY_END, codeKey(0x3F)},
      {KEY_F(1), codeKey(0x62)},
      {KEY_F(10), codeKey(0x6B)},
      {KEY_F(5), codeKey(0x66)},
      {KEY_F(13), codeKey('\x82')},
      {KEY_F(22), codeKey('\x8B')},
      {KEY_F(17), codeKey('\x86')},
      {KEY_ENTER, "\r"},
      {KEY_BACKSPACE, "\b"},
      // Keys the old keyboard did not have give nothing.
      {KEY_F(11), ""},
      {KEY_F(12), ""},
      {KEY_F(23), ""},
      {KEY_BTAB, ""},
      {KEY_MOUSE, ""},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(keyCodeBytes(c.keyCode), c.bytes) << c.keyCode;
}

TEST(TerminalKeyMap, TypedCharactersGiveTheirShiftJisBytes) {
  struct CharacterCase {
    char32_t character;
    std::string bytes;
  };
  // No CP932 form: the key that names a character the old keyboard cannot
  // type, 0 and FF, a code no key of it has.
  const std::string untypable = codeKey('\xFF');
  const CharacterCase cases[] = {
      {U'a', "a"},         {U'7', "7"},         {U'\t', "\t"},      {U'\r', "\r"},
      {U'\n', "\r"},       {0x7F, "\b"},        {U'\b', "\b"},      {U'\x1b', "\x1b"},
      {U'あ', "\x82\xA0"}, {U'亜', "\x88\x9F"}, {U'ｱ', "\xB1"},     {U'↑', "\x81\xAA"},
      {U'①', "\x87\x40"},  {U'€', untypable},   {U'한', untypable}, {U'𠮷', untypable},
      {U'😀', untypable},   {0x85, untypable},   {0xD800, ""},       {0x110000, ""},
  };
  for (const CharacterCase& c : cases) {
    EXPECT_EQ(characterBytes(c.character), c.bytes)
        << std::hex << static_cast<unsigned>(c.character);
    EXPECT_EQ(isUntypableKey(characterBytes(c.character)), c.bytes == untypable)
        << std::hex << static_cast<unsigned>(c.character);
  }
  // The keys without a character never look like it.
  for (int keyCode : {KEY_UP, KEY_END, KEY_F(1), KEY_F(22), KEY_ENTER})
    EXPECT_FALSE(isUntypableKey(keyCodeBytes(keyCode))) << keyCode;
}

TEST(TerminalKeyMap, AnEscWithAKeyWaitingIsDroppedUnlessASequenceBegins) {
  struct EscapeCase {
    const char* what;
    std::optional<TerminalInput> waiting;
    EscapeMeaning meaning;
  };
  const auto typed = [](char32_t character) {
    return TerminalInput{false, static_cast<std::uint32_t>(character)};
  };
  const auto keyCode = [](int code) {
    return TerminalInput{true, static_cast<std::uint32_t>(code)};
  };
  const EscapeCase cases[] = {
      {"alone", std::nullopt, EscapeMeaning::EscapeKey},
      {"CSI", typed('['), EscapeMeaning::UnknownSequence},
      {"SS3", typed('O'), EscapeMeaning::UnknownSequence},
      {"y at once acts as y", typed('y'), EscapeMeaning::DroppedBeforeKey},
      {"n", typed('n'), EscapeMeaning::DroppedBeforeKey},
      {"lower-case o is a key", typed('o'), EscapeMeaning::DroppedBeforeKey},
      {"a digit", typed('5'), EscapeMeaning::DroppedBeforeKey},
      {"RETURN", typed('\r'), EscapeMeaning::DroppedBeforeKey},
      {"a second ESC", typed(U'\x1b'), EscapeMeaning::DroppedBeforeKey},
      {"STOP", typed(3), EscapeMeaning::DroppedBeforeKey},
      {"a kana", typed(U'ｱ'), EscapeMeaning::DroppedBeforeKey},
      {"a key ncurses decoded", keyCode(KEY_DOWN), EscapeMeaning::DroppedBeforeKey},
      {"a resize", keyCode(KEY_RESIZE), EscapeMeaning::DroppedBeforeKey},
      // A key code whose number happens to be that of "[" is still a key.
      {"key code 0x5B", keyCode('['), EscapeMeaning::DroppedBeforeKey},
  };
  for (const EscapeCase& c : cases) EXPECT_EQ(escapeMeaning(c.waiting), c.meaning) << c.what;
}

TEST(TerminalKeyMap, EscapeSequenceEndsAtItsFinalByte) {
  struct SequenceCase {
    const char* afterEscape;
    bool complete;
  };
  const SequenceCase cases[] = {
      {"", false},     {"x", true},     {"[", false},   {"[1", false},   {"[1;", false},
      {"[1;5", false}, {"[1;5C", true}, {"[99~", true}, {"[2;3R", true}, {"[?", false},
      {"[?1h", true},  {"O", false},    {"OP", true},   {"\x1b", true},  {"]", true},
  };
  for (const SequenceCase& c : cases)
    EXPECT_EQ(escapeSequenceComplete(c.afterEscape), c.complete) << '"' << c.afterEscape << '"';
}

// Were ncurses not to know one of them, the rule for unknown sequences
// would swallow it whole, leaving no stray bytes as keys.
TEST(TerminalKeyMap, ExtraSequencesEndWhereTheSwallowingRuleEnds) {
  for (const ExtraKeySequence& extra : extraKeySequences()) {
    const std::string sequence = extra.sequence;
    ASSERT_EQ(sequence.front(), '\x1b');
    const std::string after = sequence.substr(1);
    EXPECT_TRUE(escapeSequenceComplete(after)) << after;
    EXPECT_FALSE(escapeSequenceComplete(after.substr(0, after.size() - 1))) << after;
    EXPECT_FALSE(keyCodeBytes(extra.keyCode).empty()) << after;
  }
}

}  // namespace
