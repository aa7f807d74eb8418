// Fuzz entry for the dump's round trip: the loader's inputs (a selector
// byte, then the file) as the main file, or in base mode as the second file
// beside an empty main file; every dump of it imported unchanged must leave
// the files as they were.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/layout.h"
#include "fuzz_checks.h"
#include "support/round_trip.h"
#include "support/temp_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const TempDir scratch;
  const LoaderSelection selection = loaderSelectionOf(data[0]);
  const std::string file = loaderFileBytes(selection, data, size);
  std::vector<std::string> arguments;
  if (selection.saveMode) {
    writeFileBytes("savedata.q8", file);
    arguments.push_back("-s" + std::to_string(selection.slot));
  } else if (selection.side == 1) {
    writeFileBytes("kvdata.q8", file);
  } else {
    writeFileBytes("kvdata.q8", std::string(kBaseFileEnd, '\0'));
    writeFileBytes("second.q8", file);
    arguments.push_back("second.q8");
  }
  for (const DumpVariant& variant : kDumpVariants)
    for (bool allRecords : {false, true})
      if (const std::string problem = roundTripProblem(arguments, variant, allRecords);
          !problem.empty())
        invariantBroken(problem);
  return 0;
}
