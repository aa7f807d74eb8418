// The real program's screen and keyboard: ncursesw on the controlling terminal.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/backend.h"
#include "console/terminal/cell_render.h"
#include "console/terminal/key_map.h"
#include "console/terminal/terminal_title.h"
#include "console/virtual_screen.h"

struct screen;  // ncurses' SCREEN

// How the ambiguous-width characters are laid out: asked from the terminal,
// or as the user said with --ambiguous.
enum class AmbiguousWidthChoice { Ask, Narrow, Wide };

class TerminalBackend : public ScreenBackend {
 public:
  // Takes over stdin and stdout; nullptr, with a one-line reason in problem,
  // when they are not a terminal or the terminal cannot address the cursor.
  static std::unique_ptr<TerminalBackend> open(AmbiguousWidthChoice choice, std::string& problem);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Gives the terminal back as it was (endwin, main screen); idempotent.
  void close();

  void present(const VirtualScreen& screen) override;
  bool keyWaiting() override;
  std::uint8_t nextKeyByte() override;
  char32_t untypableCharacter() override { return untypableGiven_; }
  void sleepMs(int milliseconds) override;
  bool stopKeyPressed() override { return stop_; }
  // A caught SIGHUP, SIGTERM or SIGINT, or SIGHUP once the terminal went
  // away: an end of file or an error reading it, a hang-up seen by poll, or
  // writes that still fail after the screen was sent again a few times.
  // Still answers after close, for main.
  int endSignal() override;
  void discardKeys() override;
  void fastConsoleOutput(std::string_view bytes) override;
  std::uint64_t clockMs() override;

 private:
  explicit TerminalBackend(screen* terminal) : terminal_(terminal) {}

  // Takes what the terminal sent within timeoutMs (-1: wait as long as it
  // takes) into the key queue; false when nothing came. Blocks in poll() on
  // the terminal and the signals' wake pipe, so an idle wait costs no CPU.
  bool readInput(int timeoutMs);
  // The next input ncurses has (in its own buffer, or on the terminal
  // already); nullopt when none, or when the terminal has gone away.
  std::optional<TerminalInput> waitingInput();
  // Takes every input already waiting; false when there was none.
  bool takeWaitingInputs();
  void takeInput(TerminalInput input);
  // Swallows the rest of an escape sequence ncurses did not know.
  void swallowSequence(char introducer);
  // A typed character's bytes (characterBytes), and the character itself
  // beside the code of one that has none.
  void queueCharacter(char32_t character);
  void queueBytes(const std::string& bytes, char32_t untypable = 0);
  void noteHangUp();
  void onResize();
  // Draws and flushes; a write that fails makes ncurses send the whole screen
  // again, a few times, and then counts as a hang-up.
  void show();
  void draw();
  void drawStatusRow();
  void sendTitle();

  // A key byte, and the character behind the code kKeyUntypable (else 0).
  struct QueuedKey {
    std::uint8_t byte;
    char32_t untypable;
  };

  screen* terminal_;
  std::deque<QueuedKey> keys_;
  char32_t untypableGiven_ = 0;
  bool stop_ = false;
  bool tooSmall_ = false;
  VirtualScreen shown_;
  std::array<TerminalRow, kScreenRows> drawn_{};
  bool redrawAll_ = true;
  int bellsSeen_ = 0;
  int endSignal_ = 0;
  TitleSupport titleSupport_ = TitleSupport::None;
  bool titlePushed_ = false;
  // What the title shows; unknown (nullopt) after a failed write. The
  // terminal's own title counts as an empty one of ours.
  std::optional<std::string> titleSent_ = std::string();
  std::string statusDrawn_;
};
