// The run-time's error codes, its error report, and the way the program
// halts: by unwinding to main, which restores the terminal first.
#pragma once

#include <cstdint>
#include <string>

// Where a failed step lies, shown in the error report as SSSS:OOOO.
struct IoPlace {
  std::uint16_t segment;
  std::uint16_t offset;
};

// Codes of the old run-time.
enum IoErrorCode : int {
  kIoNotFound = 2,
  kIoPathNotFound = 3,
  kIoTooManyOpenFiles = 4,
  kIoAccessDenied = 5,
  kIoNotSameDevice = 17,
  kIoShortRead = 100,
  kIoShortWrite = 101,
  kIoFileNotOpen = 103,
  kIoHardwareFailure = 162,  // the catch-all disk fault
};

constexpr int kStopKeyExitCode = 255;

// Thrown by haltProgram; only main and the test harness catch it.
struct ProgramHalt {
  int exitCode;
  std::string report;  // printed after the terminal is restored; may be empty
};

[[noreturn]] void haltProgram(int exitCode);
// Halts with the note line (if any) and "Runtime error NNN at SSSS:OOOO." as the report.
[[noreturn]] void haltWithRuntimeError(int code, IoPlace place, const std::string& note = {});
// "Runtime error 103 at 0002:0003." for code 103 at 0002:0003, with CR LF.
std::string runtimeErrorReport(int code, IoPlace place);
