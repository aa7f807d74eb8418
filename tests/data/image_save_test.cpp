// Saving into a disk image through the prompt: an image changed since it
// was loaded (in the file's sectors, or in size) is not written and the
// message says so; a change elsewhere in the image is kept; saves in a row
// each check the image as the last one left it; and a failing call at any
// point of the save leaves the image as it was, or saved, never between.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "console/console.h"
#include "data/data_state.h"
#include "data/layout.h"
#include "data/loader.h"
#include "page/save_texts.h"
#include "storage/disk_image.h"
#include "storage/image_fixtures.h"
#include "storage/save_engine.h"
#include "support/data_files.h"
#include "support/fault_injection.h"
#include "support/message_recorder.h"
#include "support/session.h"
#include "support/temp_dir.h"

namespace {

constexpr int kWarOffsetInA = 12;
const std::string kBase = dataFileBytes(baseLayout(), 7000, 20, 61);
const std::string kSub = dataFileBytes(baseLayout(), 6900, 10, 62);

// KVDATA.Q8 in two pieces around KEEP.BIN, SUB.Q8 behind them.
const std::string& gameVolume() {
  VolumeRecipe recipe;
  recipe.files = {{"FILLER.TMP", patternBytes(3000, 63), true},
                  {"KEEP.BIN", patternBytes(2000, 64)},
                  {"KVDATA.Q8", kBase},
                  {"SUB.Q8", kSub}};
  return fatVolume(recipe);
}

// The image byte that holds byte offset of the file.
std::size_t imageOffsetOf(const ImageFile& file, std::uint64_t offset) {
  for (const ImageExtent& extent : file.extents)
    if (offset >= extent.fileOffset && offset < extent.fileOffset + extent.length)
      return static_cast<std::size_t>(extent.imageOffset + offset - extent.fileOffset);
  ADD_FAILURE() << "file byte " << offset << " lies in no extent";
  return 0;
}

// game.hdi loaded as both sides, with the war of record 2 edited on each.
class Scenario {
 public:
  Scenario() {
    startConsole(screen);
    setWindow(1, 3, 80, 23);
    writeFileBytes("game.hdi", oldImage);
    dataState.recordCount = kBaseRecordCount;
    dataState.fileSource.image = "game.hdi";
    std::vector<StoredFile> files = locateDataFiles("kvdata.q8", "sub.q8");
    loadDataFile(std::move(files[0]), 1);
    dataState.hasSecondFile = true;
    dataState.secondFileName = "sub.q8";
    loadDataFile(std::move(files[1]), 2);
    places = findImageFiles("game.hdi", {"kvdata.q8", "sub.q8"}, {});
    newImage = oldImage;
    for (int side = 1; side <= 2; ++side) edit(side, newImage);
    dataState.modified = true;
  }

  // Sets record 2's war of side to a new value, in memory and in image.
  void edit(int side, std::string& image) {
    std::uint8_t& war = dataState.records[2][side].war;
    war = static_cast<std::uint8_t>(war + 17);
    const std::size_t at = imageOffsetOf(places[static_cast<std::size_t>(side - 1)],
                                         sectionAOffset(baseLayout(), 2) + kWarOffsetInA);
    image[at] = static_cast<char>(war);
  }

  std::string save() { return saveAnsweringYes(screen); }

  TempDir dir;
  ScriptedSession session;
  MessageRecorder screen;
  const std::string oldImage = hdiImage(pc98HardDisk({gameVolume()}, {512, 17, 8})).bytes;
  std::string newImage;
  std::vector<ImageFile> places;
};

std::string flipped(std::string bytes, std::size_t at) {
  bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
  return bytes;
}

struct ChangeCase {
  const char* what;
  std::string (*meanwhile)(const Scenario& run);
};

void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.what; }

class ChangedImage : public testing::TestWithParam<ChangeCase> {};

// Nothing written, no backup, the edits kept; once the image is put back
// the save goes through.
TEST_P(ChangedImage, IsNotWritten) {
  REQUIRE_IMAGE_TOOLS();
  Scenario run;
  const std::string changed = GetParam().meanwhile(run);
  writeFileBytes("game.hdi", changed);
  EXPECT_EQ(run.save(), asShown(saveFailureText(SaveFailure::ImageChanged)));
  EXPECT_TRUE(readFileBytes("game.hdi") == changed);
  EXPECT_FALSE(fileExists("game.bak"));
  EXPECT_FALSE(fileExists(kTempFileName));
  EXPECT_TRUE(dataState.modified);

  writeFileBytes("game.hdi", run.oldImage);
  EXPECT_EQ(run.save(), asShown(saveTexts().saved));
  EXPECT_TRUE(readFileBytes("game.hdi") == run.newImage);
  EXPECT_TRUE(readFileBytes("game.bak") == run.oldImage);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangedImage,
    testing::Values(ChangeCase{"a byte of the main file",
                               [](const Scenario& run) {
                                 return flipped(run.oldImage, imageOffsetOf(run.places[0], 5000));
                               }},
                    ChangeCase{"a byte of the second file",
                               [](const Scenario& run) {
                                 return flipped(run.oldImage, imageOffsetOf(run.places[1], 0));
                               }},
                    // The file's last cluster holds more than the file.
                    ChangeCase{"a byte behind the file in its last sector",
                               [](const Scenario& run) {
                                 return flipped(run.oldImage,
                                                imageOffsetOf(run.places[0], kBase.size() - 1) + 1);
                               }},
                    ChangeCase{"a byte more",
                               [](const Scenario& run) { return run.oldImage + '\0'; }},
                    ChangeCase{"a sector less",
                               [](const Scenario& run) {
                                 return run.oldImage.substr(0, run.oldImage.size() - 512);
                               }}),
    [](const auto& param) { return "case" + std::to_string(param.index); });

// What the emulator wrote outside the files stays: the save copies the
// image as it is then.
TEST(ImageSave, AChangeOutsideTheFilesIsKept) {
  REQUIRE_IMAGE_TOOLS();
  Scenario run;
  const std::size_t keep = run.oldImage.find(patternBytes(2000, 64));
  ASSERT_NE(keep, std::string::npos);
  const std::string changed = flipped(run.oldImage, keep + 10);
  writeFileBytes("game.hdi", changed);
  EXPECT_EQ(run.save(), asShown(saveTexts().saved));
  EXPECT_TRUE(readFileBytes("game.hdi") == flipped(run.newImage, keep + 10));
  EXPECT_TRUE(readFileBytes("game.bak") == changed);
}

// Each save checks the image against what the save before it wrote.
TEST(ImageSave, SavesInARowCheckTheImageAsTheLastOneLeftIt) {
  REQUIRE_IMAGE_TOOLS();
  Scenario run;
  EXPECT_EQ(run.save(), asShown(saveTexts().saved));
  run.edit(1, run.newImage);
  dataState.modified = true;
  EXPECT_EQ(run.save(), asShown(saveTexts().saved));
  EXPECT_TRUE(readFileBytes("game.hdi") == run.newImage);
  run.edit(2, run.newImage);
  dataState.modified = true;
  writeFileBytes("game.hdi", run.oldImage);
  EXPECT_EQ(run.save(), asShown(saveFailureText(SaveFailure::ImageChanged)));
}

struct FaultCase {
  int error;
  bool fromThereOn;
};

void PrintTo(const FaultCase& c, std::ostream* out) {
  *out << "errno " << c.error << (c.fromThereOn ? " from there on" : " once");
}

class ImageSaveFaults : public testing::TestWithParam<FaultCase> {};

// Call N of the save fails for N = 1, 2, ... past the last call: the image
// holds its old or its new bytes, the backup is the old image or not there,
// and the next save writes the edits.
TEST_P(ImageSaveFaults, LeaveTheImageOldOrNew) {
  REQUIRE_IMAGE_TOOLS();
  const FaultCase& c = GetParam();
  int cleanCalls = 0;
  {
    Scenario clean;
    FaultInjection count({0, false, 0});
    ASSERT_EQ(clean.save(), asShown(saveTexts().saved));
    cleanCalls = count.calls();
  }
  for (int n = 1; n <= cleanCalls + 1; ++n) {
    SCOPED_TRACE("call " + std::to_string(n));
    Scenario run;
    std::string shown;
    {
      FaultInjection fault({n, c.fromThereOn, c.error});
      shown = run.save();
    }
    const std::string now = readFileBytes("game.hdi");
    ASSERT_TRUE(now == run.oldImage || now == run.newImage);
    if (fileExists("game.bak")) {
      EXPECT_TRUE(readFileBytes("game.bak") == run.oldImage);
    }
    EXPECT_EQ(dataState.modified, shown != asShown(saveTexts().saved));
    EXPECT_EQ(dataState.modified, now == run.oldImage);
    if (!c.fromThereOn) {
      EXPECT_FALSE(fileExists(kTempFileName));
      EXPECT_FALSE(fileExists(kTempBackupName));
    }
    EXPECT_EQ(run.save(), asShown(saveTexts().saved));
    EXPECT_TRUE(readFileBytes("game.hdi") == run.newImage);
    EXPECT_FALSE(fileExists(kTempFileName));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageSaveFaults,
                         testing::Values(FaultCase{EIO, false}, FaultCase{ENOSPC, true}),
                         [](const auto& param) {
                           return "errno" + std::to_string(param.param.error) +
                                  (param.param.fromThereOn ? "_fromThereOn" : "_once");
                         });

}  // namespace
