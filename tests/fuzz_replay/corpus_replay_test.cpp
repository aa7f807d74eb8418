// Replays every committed input of one fuzz target's corpus through its
// entry, so that `make test` runs them without the fuzzer. Each input is a
// test of its own, named after its file (fault inputs carry the fault's name).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_checks.h"
#include "support/temp_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> corpusFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(ROSTEREDIT_CORPUS))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string testName(const testing::TestParamInfo<std::filesystem::path>& info) {
  std::string name = info.param.filename().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

class CorpusInput : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(CorpusInput, KeepsEveryInvariant) {
  const std::string bytes = readFileBytes(GetParam().string());
  try {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  } catch (const InvariantBroken& broken) {
    FAIL() << broken.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusInput, testing::ValuesIn(corpusFiles()), testName);

}  // namespace
