// The real program's screen and keyboard: ncursesw on the controlling terminal.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "console/backend.h"
#include "console/terminal/cell_render.h"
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
  void sleepMs(int milliseconds) override;
  bool stopKeyPressed() override { return stop_; }
  void discardKeys() override;
  void fastConsoleOutput(std::string_view bytes) override;
  std::uint64_t clockMs() override;

 private:
  explicit TerminalBackend(screen* terminal) : terminal_(terminal) {}

  // Takes what the terminal sent within timeoutMs (-1: wait as long as it
  // takes) into the key queue; false when nothing came.
  bool readInput(int timeoutMs);
  void takeCharacter(char32_t character);
  // After an ESC: swallows an Alt key or unknown sequence that came with
  // it; false when the ESC came alone.
  bool swallowEscapeFollowers();
  void queueBytes(const std::string& bytes);
  void onResize();
  void draw();

  screen* terminal_;
  std::deque<std::uint8_t> keys_;
  bool stop_ = false;
  bool tooSmall_ = false;
  VirtualScreen shown_;
  std::array<TerminalRow, kScreenRows> drawn_{};
  bool redrawAll_ = true;
  int bellsSeen_ = 0;
};
