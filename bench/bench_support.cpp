// Sample files and loaded tables for the benchmarks.
#include "bench_support.h"

#include "data/data_state.h"
#include "data/layout.h"
#include "data/loader.h"

std::string samplePath(const std::string& name) {
  return std::string(ROSTEREDIT_SAMPLE_DIR) + "/" + name;
}

void loadSampleBaseFiles() {
  // The reset has to come first, since run later it would wipe the record count, file name and
  // tables set below.
  resetDataState();
  dataState.recordCount = kBaseRecordCount;
  dataState.hasSecondFile = true;
  dataState.secondFileName = samplePath("sub.q8");
  loadDataFile(samplePath("kvdata.q8"), 1);
  loadDataFile(dataState.secondFileName, 2);
  // Sides count from 1, as in the two loads above, so pageCount[0] stays as the reset left it.
  for (int side = 1; side <= 2; ++side) dataState.pageCount[side] = computePageCount(side);
}
