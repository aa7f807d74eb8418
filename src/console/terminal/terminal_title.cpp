// The title decision by terminal type, and its escape sequences.
#include "console/terminal/terminal_title.h"

namespace {

// Undoes the kPushTitle that sendTitle writes before the first title, so the two must stay paired.
constexpr std::string_view kPopTitle = "\x1b[23;0t";

// "xterm" of "xterm-256color", "screen" of "screen.xterm-256color".
std::string_view familyOf(std::string_view terminalName) {
  // A name without a separator stays whole: find_first_of gives npos, and substr cuts at the end.
  return terminalName.substr(0, terminalName.find_first_of("-."));
}

}  // namespace

TitleSupport titleSupport(std::string_view terminalName, bool hasXtFlag,
                          const char* statusLineStart, bool insideTmux) {
  const std::string_view family = familyOf(terminalName);
  if (family == "xterm" || family == "tmux" || family == "vte") return TitleSupport::RestoredByPop;
  // TERM=screen is also tmux's default; tmux keeps a title stack.
  if (family == "screen")
    return insideTmux ? TitleSupport::RestoredByPop : TitleSupport::ClearedOnExit;
  if (family == "rxvt") return TitleSupport::ClearedOnExit;
  // Reached only by families not named above, so the flag cannot override the choice for screen or
  // rxvt.
  if (hasXtFlag) return TitleSupport::RestoredByPop;
  const bool oscStatusLine =
      statusLineStart != nullptr && std::string_view(statusLineStart).starts_with("\x1b]");
  return oscStatusLine ? TitleSupport::ClearedOnExit : TitleSupport::None;
}

// The BEL ends the sequence, so text must hold no control characters; one inside it could end the
// title early.
std::string titleBytes(std::string_view text) {
  std::string bytes = "\x1b]2;";
  bytes += text;
  bytes += '\a';
  return bytes;
}

// Built ahead of need, since a signal handler may write it; keepTitleRestore ignores more than 64
// bytes.
std::string titleRestoreBytes(TitleSupport support) {
  switch (support) {
    case TitleSupport::RestoredByPop:
      return std::string(kPopTitle);
    case TitleSupport::ClearedOnExit:
      return std::string(kPopTitle) + titleBytes("");
    case TitleSupport::None:
      break;
  }
  return {};
}
