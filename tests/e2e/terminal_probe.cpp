// The terminal backend alone, for the journeys: a fixed screen with a
// highlight, the title and status row given as arguments, and each key byte
// read shown in hexadecimal on row 5. "h" clears the highlight, "t" changes
// the title, "q" ends; a signal ends it as it ends the editor.
#include <cstdio>
#include <string>

#include "console/console.h"
#include "console/os/runtime.h"
#include "console/terminal/end_signals.h"
#include "console/terminal/locale_choice.h"
#include "console/terminal/terminal_backend.h"

namespace {

constexpr int kKeyRow = 5;

void showKey(std::uint8_t key) {
  char hex[4];
  std::snprintf(hex, sizeof hex, "%02X ", key);
  writeText(hex);
}

}  // namespace

int main(int argc, char** argv) {
  chooseLocale();
  std::string problem;
  std::unique_ptr<TerminalBackend> backend =
      TerminalBackend::open(AmbiguousWidthChoice::Narrow, problem);
  if (!backend) {
    std::fprintf(stderr, "terminal_probe: %s.\n", problem.c_str());
    return 1;
  }
  startConsole(*backend);
  try {
    writeText("terminal probe");
    // A real '?' and, after it, a control byte that shows as a placeholder.
    moveCursor(1, 3);
    writeText(
        "A?\x01"
        "BCDEFGHIJKL");
    moveCursor(1, 4);
    writeText(
        "C\x01"
        "D");
    setHighlight(3, 1, 10);
    setTerminalTitle(argc > 1 ? argv[1] : "");
    setStatusRow(argc > 2 ? argv[2] : "");
    moveCursor(1, kKeyRow);
    for (;;) {
      const std::uint8_t key = readKey();
      if (key == 'q') break;
      if (key == 'h') clearHighlight();
      if (key == 't') setTerminalTitle("second title");
      showKey(key);
    }
  } catch (const SignalHalt&) {
  } catch (const ProgramHalt&) {  // the STOP key
  }
  backend->close();
  if (const int signalNumber = backend->endSignal(); signalNumber != 0)
    return endBySignal(signalNumber);
  return 0;
}
