// The terminal's title: whether this terminal shows one, the bytes that set
// it, and how it is given back on leaving.
#pragma once

#include <string>
#include <string_view>

// RestoredByPop: the terminal keeps a title stack; the title it had is
// pushed before ours and popped on leaving. ClearedOnExit: a stack is not
// known to exist, so after the pop the title is also set empty, rather than
// leave ours behind, whose "*" would go on claiming unsaved changes.
enum class TitleSupport { None, RestoredByPop, ClearedOnExit };

// From TERM, terminfo's XT flag (xterm's descendants), its tsl string (the
// start of a status line; nullptr when absent) and whether $TMUX is set.
// A title is sent only where there is evidence that OSC 2 is understood:
// XT, a tsl that is itself an OSC, or a TERM of the xterm, tmux, screen,
// rxvt or vte families (some of their entries lack both). Other terminals,
// such as the Linux console, would print the title as text.
TitleSupport titleSupport(std::string_view terminalName, bool hasXtFlag,
                          const char* statusLineStart, bool insideTmux);

// OSC 2: ESC ] 2 ; text BEL. The text must hold no control bytes.
std::string titleBytes(std::string_view text);
// Sent once, before the first title.
constexpr std::string_view kPushTitle = "\x1b[22;0t";
// What gives the title back on leaving; empty for None.
std::string titleRestoreBytes(TitleSupport support);
