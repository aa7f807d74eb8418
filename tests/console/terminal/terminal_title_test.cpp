// Which terminals get a title and how it is given back, and its bytes.
#include "console/terminal/terminal_title.h"

#include <gtest/gtest.h>

namespace {

// Pins which terminal names and capabilities give which TitleSupport, and then the exact escape
// sequences that set, save and give back a title. The support value decided in the first test is
// what selects the restoring bytes in the second.
TEST(TerminalTitle, SentOnlyWhereTheTerminalIsKnownToShowIt) {
  struct TitleCase {
    const char* terminal;
    bool xt;
    const char* tsl;
    bool insideTmux;
    TitleSupport support;
  };
  // Being inside tmux is not enough by itself: "screen" there can pop its title, but "vt100" there
  // still gets none. Outside tmux, "screen.xterm-256color" is only cleared.
  const TitleCase cases[] = {
      {"xterm-256color", true, nullptr, false, TitleSupport::RestoredByPop},
      {"xterm", false, nullptr, false, TitleSupport::RestoredByPop},
      {"tmux-256color", false, "\x1b]0;", true, TitleSupport::RestoredByPop},
      {"vte-256color", false, nullptr, false, TitleSupport::RestoredByPop},
      {"screen", false, nullptr, true, TitleSupport::RestoredByPop},
      {"screen.xterm-256color", false, nullptr, false, TitleSupport::ClearedOnExit},
      {"rxvt-unicode-256color", false, "\x1b]2;", false, TitleSupport::ClearedOnExit},
      {"alacritty", true, nullptr, false, TitleSupport::RestoredByPop},
      {"foot", false, "\x1b]2;", false, TitleSupport::ClearedOnExit},
      // A status line of another kind says nothing about titles.
      {"wy50", false,
       "\x1b"
       "F",
       false, TitleSupport::None},
      {"linux", false, nullptr, false, TitleSupport::None},
      {"vt100", false, nullptr, true, TitleSupport::None},
      {"", false, nullptr, false, TitleSupport::None},
  };
  for (const TitleCase& c : cases)
    EXPECT_EQ(titleSupport(c.terminal, c.xt, c.tsl, c.insideTmux), c.support) << c.terminal;
}

TEST(TerminalTitle, BytesSetAndGiveBackTheTitle) {
  EXPECT_EQ(titleBytes("kvdata.q8 *"), "\x1b]2;kvdata.q8 *\a");
  EXPECT_EQ(kPushTitle, "\x1b[22;0t");
  EXPECT_EQ(titleRestoreBytes(TitleSupport::RestoredByPop), "\x1b[23;0t");
  // The empty title comes after the pop, so the title ends up blank whether or not the terminal
  // acted on the pop.
  EXPECT_EQ(titleRestoreBytes(TitleSupport::ClearedOnExit), "\x1b[23;0t\x1b]2;\a");
  EXPECT_EQ(titleRestoreBytes(TitleSupport::None), "");
}

}  // namespace
