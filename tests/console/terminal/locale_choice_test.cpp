// Which locales' character sets the editor can write its screen in.
#include "console/terminal/locale_choice.h"

#include <gtest/gtest.h>

namespace {

// Runs a table of codeset names through isUsableCodeset: the listed spellings of UTF-8 and
// Shift-JIS must pass, and other encodings, EUC-JP and UTF-16 among them, must fail. A failure
// prints the codeset concerned.
TEST(TerminalLocale, OnlyUtf8AndShiftJisAreUsable) {
  struct CodesetCase {
    const char* codeset;
    bool usable;
  };
  const CodesetCase cases[] = {
      {"UTF-8", true},       {"utf8", true},    {"SHIFT_JIS", true},   {"Shift-JIS", true},
      {"SJIS", true},        {"CP932", true},   {"WINDOWS-31J", true}, {"ANSI_X3.4-1968", false},
      {"ISO-8859-1", false}, {"EUC-JP", false}, {"UTF-16", false},     {"", false},
  };
  for (const CodesetCase& c : cases) EXPECT_EQ(isUsableCodeset(c.codeset), c.usable) << c.codeset;
}

}  // namespace
