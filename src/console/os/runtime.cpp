// The run-time error code, its check and the halts that unwind to main.
#include "console/os/runtime.h"

#include <cstdio>

int ioError = 0;

void checkIo(IoPlace place, const std::string& note) {
  if (ioError == 0) return;
  haltWithRuntimeError(takeIoError(), place, note);
}

int takeIoError() {
  const int code = ioError;
  ioError = 0;
  return code;
}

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
