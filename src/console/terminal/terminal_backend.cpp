// The ncursesw backend: terminal set-up and restore, keys into the queue,
// the byte grid drawn cell by cell.
#include "console/terminal/terminal_backend.h"

#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "console/keys.h"
#include "console/terminal/ambiguous_width.h"
#include "console/terminal/end_signals.h"
#include "console/terminal/terminal_io_watch.h"
#include "console/terminal/terminal_restore.h"
#include "console/terminal/terminal_type.h"
#include "console/utf8.h"

namespace {

constexpr int kInputFd = 0;
constexpr int kOutputFd = 1;
// Long enough for ncurses to gather an arrow key's bytes over ssh, short
// enough that a lone ESC feels immediate.
constexpr int kEscapeDelayMs = 40;
constexpr int kWidthReplyTimeoutMs = 300;
// Spent only when the bytes of one character arrive apart (over ssh).
constexpr int kCharacterGatherMs = 100;
// A failed terminal write is followed by this many more tries with the
// whole screen; then the terminal counts as gone.
constexpr int kScreenSendAttempts = 3;
// Terminals cut long titles anyway; this keeps one OSC short.
constexpr std::size_t kTitleCharacters = 200;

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

// The character in the locale's encoding; empty when it has no form there
// (a Shift-JIS locale has none for most of Unicode).
std::string localeForm(char32_t character) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  const std::size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(character), &state);
  if (length == static_cast<std::size_t>(-1)) return {};
  return std::string(bytes, length);
}

// Inert UTF-8 in the locale's encoding, at most limit characters; a
// character without a form there becomes '?'.
std::string localeText(const std::string& inertText, std::size_t limit) {
  std::u32string characters = decodeUtf8(inertText, U'?');
  if (characters.size() > limit) characters.resize(limit);
  std::string text;
  for (const char32_t character : characters) {
    const std::string form = localeForm(character);
    text += form.empty() ? "?" : form;
  }
  return text;
}

TitleSupport terminalTitleSupport() {
  const char* type = std::getenv("TERM");
  const bool hasXt = tigetflag("XT") > 0;
  return titleSupport(type != nullptr ? type : "", hasXt, terminfoString("tsl"),
                      std::getenv("TMUX") != nullptr);
}

void showSizeNotice() {
  erase();
  char notice[128];
  std::snprintf(notice, sizeof notice, "rosteredit needs %d x %d; this terminal is %d x %d.",
                kScreenColumns, kScreenRows, COLS, LINES);
  mvaddnstr(0, 0, notice, COLS);
  refresh();
}

// One glyph at the cursor, which moves past it.
void addGlyph(char32_t glyph, attr_t attributes) {
  const wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
  cchar_t cell;
  setcchar(&cell, text, attributes, 0, nullptr);
  add_wch(&cell);
}

void drawRow(int row, const TerminalRow& cells) {
  for (int column = 0; column < kScreenColumns; ++column) {
    const TerminalCell& cell = cells[static_cast<std::size_t>(column)];
    if (cell.continuation) continue;
    move(row, column);
    addGlyph(cell.glyph, cell.reverse ? A_REVERSE : A_NORMAL);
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
  watchTerminalIo(kInputFd, kOutputFd);
  catchEndSignals();
  std::unique_ptr<TerminalBackend> backend(new TerminalBackend(terminal));
  backend->titleSupport_ = terminalTitleSupport();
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
  releaseEndSignals();
  watchTerminalIo(-1, -1);
  delscreen(terminal_);
  terminal_ = nullptr;
}

void TerminalBackend::present(const VirtualScreen& screen) {
  shown_ = screen;
  if (screen.bells > bellsSeen_) beep();
  bellsSeen_ = screen.bells;
  show();
}

bool TerminalBackend::keyWaiting() {
  while (readInput(0)) {
  }
  return !keys_.empty();
}

std::uint8_t TerminalBackend::nextKeyByte() {
  while (keys_.empty() && !stop_ && endSignal() == 0) readInput(-1);
  // The wait ends when STOP or a signal is seen; the console halts on the flag.
  if (stop_ || endSignal() != 0) return 0;
  const QueuedKey key = keys_.front();
  keys_.pop_front();
  untypableGiven_ = key.untypable;
  return key.byte;
}

void TerminalBackend::sleepMs(int milliseconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (!stop_ && endSignal() == 0) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    readInput(static_cast<int>(left.count()));
  }
}

int TerminalBackend::endSignal() {
  if (endSignal_ == 0) endSignal_ = caughtEndSignal();
  return endSignal_;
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
  // ncurses may hold bytes in its own buffer, which poll cannot see.
  if (takeWaitingInputs()) return true;
  if (endSignal() != 0) return false;
  pollfd watched[] = {{kInputFd, POLLIN, 0}, {endSignalWakeFd(), POLLIN, 0}};
  // Interrupted by a resize (ncurses' SIGWINCH) or one of ours: both are
  // seen by the caller's next look.
  if (poll(watched, 2, timeoutMs) <= 0) return false;
  if (watched[1].revents != 0) drainEndSignalWake();
  if ((watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) noteHangUp();
  if (endSignal() != 0) return false;
  return takeWaitingInputs();
}

std::optional<TerminalInput> TerminalBackend::waitingInput() {
  // With bytes on the terminal, ncurses gets a moment for the rest of a
  // character split in transit (its bytes would be lost at a timeout of 0);
  // otherwise it only looks at what it holds itself.
  pollfd terminal{kInputFd, POLLIN, 0};
  wtimeout(stdscr, poll(&terminal, 1, 0) == 1 ? kCharacterGatherMs : 0);
  wint_t input = 0;
  const int kind = wget_wch(stdscr, &input);
  if (kind == ERR) {
    if (terminalReadFailed()) noteHangUp();
    return std::nullopt;
  }
  return TerminalInput{kind == KEY_CODE_YES, static_cast<std::uint32_t>(input)};
}

bool TerminalBackend::takeWaitingInputs() {
  bool took = false;
  while (const std::optional<TerminalInput> input = waitingInput()) {
    takeInput(*input);
    took = true;
  }
  return took;
}

void TerminalBackend::takeInput(TerminalInput input) {
  for (;;) {
    if (input.isKeyCode) {
      if (input.value == KEY_RESIZE)
        onResize();
      else
        queueBytes(keyCodeBytes(static_cast<int>(input.value)));
      return;
    }
    if (input.value == kKeyStop) {
      stop_ = true;
      return;
    }
    if (input.value != kKeyEsc) {
      queueCharacter(input.value);
      return;
    }
    const std::optional<TerminalInput> waiting = waitingInput();
    switch (escapeMeaning(waiting)) {
      case EscapeMeaning::EscapeKey:
        queueBytes("\x1b");
        return;
      case EscapeMeaning::UnknownSequence:
        swallowSequence(static_cast<char>(waiting->value));
        return;
      case EscapeMeaning::DroppedBeforeKey:
        input = *waiting;
        break;
    }
  }
}

void TerminalBackend::swallowSequence(char introducer) {
  std::string followers(1, introducer);
  while (!escapeSequenceComplete(followers)) {
    const std::optional<TerminalInput> input = waitingInput();
    if (!input) return;
    // A key ncurses decoded inside it (Alt with a known key): swallowed too.
    if (input->isKeyCode) {
      if (input->value == KEY_RESIZE) onResize();
      return;
    }
    if (input->value == kKeyStop) {
      stop_ = true;
      return;
    }
    followers += input->value < 0x80 ? static_cast<char>(input->value) : '?';
  }
}

// Keys typed while the notice hides the screen would act unseen; they are
// dropped.
void TerminalBackend::queueCharacter(char32_t character) {
  const std::string bytes = characterBytes(character);
  queueBytes(bytes, isUntypableKey(bytes) ? character : 0);
}

// The character goes with the last byte, the code.
void TerminalBackend::queueBytes(const std::string& bytes, char32_t untypable) {
  if (tooSmall_) return;
  for (std::size_t at = 0; at < bytes.size(); ++at)
    keys_.push_back({static_cast<std::uint8_t>(bytes[at]), at + 1 == bytes.size() ? untypable : 0});
}

void TerminalBackend::noteHangUp() {
  if (endSignal() == 0) endSignal_ = SIGHUP;
}

void TerminalBackend::onResize() {
  tooSmall_ = terminalTooSmall();
  redrawAll_ = true;
  erase();
  clearok(curscr, TRUE);
  show();
}

void TerminalBackend::show() {
  for (int attempt = 1;; ++attempt) {
    draw();
    sendTitle();
    if (!takeTerminalWriteFailure()) return;
    if (attempt == kScreenSendAttempts) {
      noteHangUp();
      return;
    }
    clearok(curscr, TRUE);
    if (titlePushed_) titleSent_.reset();
  }
}

void TerminalBackend::draw() {
  if (tooSmall_) {
    showSizeNotice();
    return;
  }
  for (int row = 0; row < kScreenRows; ++row) {
    TerminalRow cells = renderRow(shown_.cells[static_cast<std::size_t>(row)]);
    if (shown_.highlight.row == row + 1)
      highlightCells(cells, shown_.highlight.firstColumn, shown_.highlight.lastColumn);
    auto& drawn = drawn_[static_cast<std::size_t>(row)];
    if (!redrawAll_ && cells == drawn) continue;
    drawRow(row, cells);
    drawn = cells;
  }
  drawStatusRow();
  redrawAll_ = false;
  move(shown_.cursorLine - 1, shown_.cursorColumn - 1);
  refresh();
}

// Row 25 exists only on a taller terminal; after a resize to 24 rows the
// erase has already removed it.
void TerminalBackend::drawStatusRow() {
  if (LINES <= kScreenRows || (!redrawAll_ && shown_.statusRow == statusDrawn_)) return;
  move(kScreenRows, 0);
  clrtoeol();
  int columns = 0;
  for (char32_t character : decodeUtf8(shown_.statusRow, U'?')) {
    if (localeForm(character).empty() || glyphWidth(character) < 1) character = U'?';
    const int width = glyphWidth(character);
    if (columns + width > kScreenColumns) break;
    addGlyph(character, A_NORMAL);
    columns += width;
  }
  statusDrawn_ = shown_.statusRow;
}

// Sent after the refresh, when ncurses has flushed, so that it goes out
// whole between two screens.
void TerminalBackend::sendTitle() {
  if (titleSupport_ == TitleSupport::None || titleSent_ == shown_.title) return;
  std::string bytes;
  if (!titlePushed_) {
    keepTitleRestore(titleRestoreBytes(titleSupport_));
    bytes = kPushTitle;
    titlePushed_ = true;
  }
  bytes += titleBytes(localeText(shown_.title, kTitleCharacters));
  writeAll(bytes);
  titleSent_ = shown_.title;
}
