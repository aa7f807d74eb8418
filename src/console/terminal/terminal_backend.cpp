// The ncursesw backend: terminal set-up and restore, keys into the queue,
// the byte grid drawn cell by cell.
#include "console/terminal/terminal_backend.h"

#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "console/terminal/ambiguous_width.h"
#include "console/terminal/key_map.h"
#include "console/terminal/terminal_restore.h"
#include "console/terminal/terminal_type.h"

namespace {

constexpr int kInputFd = 0;
constexpr int kOutputFd = 1;
constexpr char32_t kStopKey = 3;
constexpr char32_t kEscape = 27;
// Long enough for ncurses to gather an arrow key's bytes over ssh, short
// enough that a lone ESC feels immediate.
constexpr int kEscapeDelayMs = 40;
constexpr int kWidthReplyTimeoutMs = 300;

void writeAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(kOutputFd, bytes.data(), bytes.size());
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// The column of a cursor-position report "ESC [ row ; column R"; 0 when the
// text holds none.
int reportedColumn(const std::string& reply) {
  int row = 0;
  int column = 0;
  const std::size_t start = reply.find("\x1b[");
  if (start == std::string::npos) return 0;
  if (std::sscanf(reply.c_str() + start, "\x1b[%d;%dR", &row, &column) != 2) return 0;
  return column;
}

// Writes ↑ at the start of the second row (a reply on row 1, ESC [ 1 ; 2 R,
// would read as Shift+F3) and asks where the cursor went: column 3 means
// the terminal draws ambiguous characters two cells wide. No reply: narrow.
bool terminalDrawsAmbiguousWide() {
  const char* address = terminfoString("cup");
  if (address == nullptr) return false;
  char arrow[MB_LEN_MAX];
  std::mbstate_t state{};
  const std::size_t arrowLength = std::wcrtomb(arrow, L'↑', &state);
  if (arrowLength == static_cast<std::size_t>(-1)) return false;
  std::string probe = tiparm(address, 1, 0);
  probe.append(arrow, arrowLength);
  probe += "\x1b[6n";
  writeAll(probe);

  std::string reply;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kWidthReplyTimeoutMs);
  while (reply.find('R') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd input{kInputFd, POLLIN, 0};
    if (poll(&input, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[64];
    const ssize_t got = read(kInputFd, buffer, sizeof buffer);
    if (got <= 0) break;
    reply.append(buffer, static_cast<std::size_t>(got));
  }
  // ncurses did not draw the arrow; make it paint the whole screen anew.
  clearok(curscr, TRUE);
  return reportedColumn(reply) == 3;
}

// Keys that this terminal's terminfo entry does not know yet.
void defineMissingKeys() {
  for (const ExtraKeySequence& extra : extraKeySequences())
    if (key_defined(extra.sequence) == 0) define_key(extra.sequence, extra.keyCode);
}

bool terminalTooSmall() { return LINES < kScreenRows || COLS < kScreenColumns; }

void showSizeNotice() {
  erase();
  char notice[128];
  std::snprintf(notice, sizeof notice, "rosteredit needs %d x %d; this terminal is %d x %d.",
                kScreenColumns, kScreenRows, COLS, LINES);
  mvaddnstr(0, 0, notice, COLS);
  refresh();
}

void drawRow(int row, const TerminalRow& cells) {
  for (int column = 0; column < kScreenColumns; ++column) {
    const TerminalCell& cell = cells[static_cast<std::size_t>(column)];
    if (cell.continuation) continue;
    const wchar_t text[2] = {static_cast<wchar_t>(cell.glyph), L'\0'};
    cchar_t drawnCell;
    setcchar(&drawnCell, text, cell.reverse ? A_REVERSE : A_NORMAL, 0, nullptr);
    mvadd_wch(row, column, &drawnCell);
  }
}

}  // namespace

std::unique_ptr<TerminalBackend> TerminalBackend::open(AmbiguousWidthChoice choice,
                                                       std::string& problem) {
  if (!isatty(kInputFd) || !isatty(kOutputFd)) {
    problem =
        "not started on a terminal: standard input and output must both be one "
        "(--dump writes the records without one)";
    return nullptr;
  }
  problem = terminalTypeProblem(kOutputFd);
  if (!problem.empty()) return nullptr;
  keepTtySettings(kInputFd);
  // newterm, unlike initscr, returns instead of exiting when it fails.
  screen* terminal = newterm(nullptr, stdout, stdin);
  if (terminal == nullptr) {
    problem = "the terminal could not be set up";
    return nullptr;
  }
  armTerminalRestore(kOutputFd);
  std::unique_ptr<TerminalBackend> backend(new TerminalBackend(terminal));
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kEscapeDelayMs);
  defineMissingKeys();
  erase();
  refresh();
  const bool wide = choice == AmbiguousWidthChoice::Wide ||
                    (choice == AmbiguousWidthChoice::Ask && terminalDrawsAmbiguousWide());
  setAmbiguousWide(wide);
  backend->tooSmall_ = terminalTooSmall();
  if (backend->tooSmall_) showSizeNotice();
  return backend;
}

TerminalBackend::~TerminalBackend() { close(); }

void TerminalBackend::close() {
  if (terminal_ == nullptr) return;
  endwin();
  disarmTerminalRestore();
  delscreen(terminal_);
  terminal_ = nullptr;
}

void TerminalBackend::present(const VirtualScreen& screen) {
  shown_ = screen;
  if (screen.bells > bellsSeen_) beep();
  bellsSeen_ = screen.bells;
  draw();
}

bool TerminalBackend::keyWaiting() {
  while (readInput(0)) {
  }
  return !keys_.empty();
}

std::uint8_t TerminalBackend::nextKeyByte() {
  while (keys_.empty() && !stop_) readInput(-1);
  // The wait ends when STOP is seen; the console halts on the flag.
  if (stop_) return 0;
  const std::uint8_t key = keys_.front();
  keys_.pop_front();
  return key;
}

void TerminalBackend::sleepMs(int milliseconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (!stop_) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    readInput(static_cast<int>(left.count()));
  }
}

void TerminalBackend::discardKeys() {
  keys_.clear();
  flushinp();
}

// The old console took the function-key row's escape sequences here; a
// modern terminal has no such row, and nothing that reaches this output may
// turn into a control sequence, so it is taken and dropped.
void TerminalBackend::fastConsoleOutput(std::string_view) {}

std::uint64_t TerminalBackend::clockMs() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
}

bool TerminalBackend::readInput(int timeoutMs) {
  wtimeout(stdscr, timeoutMs);
  wint_t input = 0;
  const int kind = wget_wch(stdscr, &input);
  if (kind == ERR) return false;
  if (kind == KEY_CODE_YES) {
    if (input == KEY_RESIZE)
      onResize();
    else
      queueBytes(keyCodeBytes(static_cast<int>(input)));
  } else {
    takeCharacter(static_cast<char32_t>(input));
  }
  return true;
}

void TerminalBackend::takeCharacter(char32_t character) {
  if (character == kStopKey) {
    stop_ = true;
  } else if (character == kEscape) {
    if (!swallowEscapeFollowers()) queueBytes("\x1b");
  } else {
    queueBytes(characterBytes(character));
  }
}

bool TerminalBackend::swallowEscapeFollowers() {
  std::string followers;
  wtimeout(stdscr, 0);
  while (!escapeSequenceComplete(followers)) {
    wint_t input = 0;
    const int kind = wget_wch(stdscr, &input);
    if (kind == ERR) break;
    // Alt with a key ncurses decoded: the whole key is swallowed.
    if (kind == KEY_CODE_YES) {
      if (input == KEY_RESIZE) onResize();
      return true;
    }
    if (input == kStopKey) {
      stop_ = true;
      return true;
    }
    followers += input < 0x80 ? static_cast<char>(input) : '?';
  }
  return !followers.empty();
}

// Keys typed while the notice hides the screen would act unseen; they are
// dropped.
void TerminalBackend::queueBytes(const std::string& bytes) {
  if (tooSmall_) return;
  for (const char byte : bytes) keys_.push_back(static_cast<std::uint8_t>(byte));
}

void TerminalBackend::onResize() {
  tooSmall_ = terminalTooSmall();
  redrawAll_ = true;
  erase();
  clearok(curscr, TRUE);
  draw();
}

void TerminalBackend::draw() {
  if (tooSmall_) {
    showSizeNotice();
    return;
  }
  for (int row = 0; row < kScreenRows; ++row) {
    const TerminalRow cells = renderRow(shown_.cells[static_cast<std::size_t>(row)]);
    auto& drawn = drawn_[static_cast<std::size_t>(row)];
    if (!redrawAll_ && cells == drawn) continue;
    drawRow(row, cells);
    drawn = cells;
  }
  redrawAll_ = false;
  move(shown_.cursorLine - 1, shown_.cursorColumn - 1);
  refresh();
}
