// The run-time error report and the halts that unwind to main.
#include "console/os/runtime.h"

#include <cstdio>

// Halts by throwing ProgramHalt, which carries the exit code and the text to print; a run-time
// error uses its code as exit code and puts any note on a line before the report.
void haltProgram(int exitCode) { throw ProgramHalt{exitCode, ""}; }

void haltWithRuntimeError(int code, IoPlace place, const std::string& note) {
  const std::string line = runtimeErrorReport(code, place);
  throw ProgramHalt{code, note.empty() ? line : note + "\n" + line};
}

std::string runtimeErrorReport(int code, IoPlace place) {
  char text[64];
  std::snprintf(text, sizeof text, "Runtime error %03d at %04X:%04X.\r\n", code,
                static_cast<unsigned>(place.segment), static_cast<unsigned>(place.offset));
  return text;
}
