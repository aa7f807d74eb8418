// The run-time error report and the halts.
#include "console/os/runtime.h"

#include <gtest/gtest.h>

namespace {

// Checks the text of the run-time error report and the ProgramHalt exception by which a halt
// leaves the program. The report is first compared on its own from a table; the halt tests then
// catch the exception and compare its exit code and report. The code is padded to three decimal
// digits, and each half of the place to four upper-case hex digits.
struct ReportCase {
  int code;
  IoPlace place;
  std::string report;
};

class RuntimeReport : public testing::TestWithParam<ReportCase> {};

TEST_P(RuntimeReport, Format) {
  EXPECT_EQ(runtimeErrorReport(GetParam().code, GetParam().place), GetParam().report);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RuntimeReport,
    testing::Values(ReportCase{103, {0x0002, 0x0003}, "Runtime error 103 at 0002:0003.\r\n"},
                    ReportCase{2, {0x00AB, 0x001F}, "Runtime error 002 at 00AB:001F.\r\n"},
                    ReportCase{5, {0xFFFF, 0x0000}, "Runtime error 005 at FFFF:0000.\r\n"},
                    ReportCase{162, {0x1234, 0xabcd}, "Runtime error 162 at 1234:ABCD.\r\n"}));

// The code is the exit code; a note stands on a line of its own before the report.
TEST(RunTime, HaltWithRuntimeErrorCarriesTheCodeTheNoteAndTheReport) {
  // An empty note adds no blank line before the report, as the first case shows.
  const struct {
    int code;
    IoPlace place;
    const char* note;
    const char* report;
  } cases[] = {
      {kIoShortRead, {0x0001, 0x00A0}, "", "Runtime error 100 at 0001:00A0.\r\n"},
      {kIoFileNotOpen, {2, 3}, "kvdata.q8", "kvdata.q8\nRuntime error 103 at 0002:0003.\r\n"},
  };
  for (const auto& c : cases) {
    try {
      haltWithRuntimeError(c.code, c.place, c.note);
      // The checks sit in the catch block, so without this line a call that simply returned would
      // pass.
      ADD_FAILURE() << "no halt for " << c.code;
    } catch (const ProgramHalt& halt) {
      EXPECT_EQ(halt.exitCode, c.code);
      EXPECT_EQ(halt.report, c.report);
    }
  }
}

TEST(RunTime, HaltProgramCarriesTheCodeWithoutReport) {
  try {
    haltProgram(7);
    FAIL() << "no halt";
  } catch (const ProgramHalt& halt) {
    EXPECT_EQ(halt.exitCode, 7);
    EXPECT_EQ(halt.report, "");
  }
}

}  // namespace
