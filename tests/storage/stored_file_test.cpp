// A file inside an image as loaded: its bytes come from the sectors read
// when it was opened, whatever the image holds later; and a save refuses
// patches of files that do not share one target.
#include "storage/stored_file.h"

#include <gtest/gtest.h>

#include "storage/image_fixtures.h"
#include "support/temp_dir.h"

namespace {

const std::string kBase = patternBytes(7000, 71);

const std::string& volume() {
  VolumeRecipe recipe;
  recipe.files = {{"GAME/KVDATA.Q8", kBase}, {"GAME/SUB.Q8", patternBytes(6900, 72)}};
  return fatVolume(recipe);
}

TEST(StoredFile, ReadsTheBytesAsLoaded) {
  REQUIRE_IMAGE_TOOLS();
  const TempDir dir;
  writeFileBytes("game.fdi", fdiImage(volume(), {512, 18, 2}).bytes);
  std::vector<StoredFile> files = openImageFiles("game.fdi", {"kvdata.q8"}, {});
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(storedFileName(files[0]), "game.fdi:GAME/KVDATA.Q8");
  EXPECT_EQ(storedFileName(plainStoredFile("sub.q8")), "sub.q8");
  writeFileBytes("game.fdi", std::string(readFileBytes("game.fdi").size(), '\0'));

  std::string read(kBase.size(), '\0');
  ASSERT_TRUE(
      readLoadedBytes(files[0], 0, reinterpret_cast<std::uint8_t*>(read.data()), read.size()));
  EXPECT_TRUE(read == kBase);
  std::string part(100, '\0');
  ASSERT_TRUE(readLoadedBytes(files[0], 6900, reinterpret_cast<std::uint8_t*>(part.data()), 100));
  EXPECT_TRUE(part == kBase.substr(6900));
  EXPECT_FALSE(readLoadedBytes(files[0], 6901, reinterpret_cast<std::uint8_t*>(part.data()), 100));
}

// Ranges meant for one image must never land in another, nor in a plain file.
TEST(StoredFile, ASaveOfFilesOfTwoTargetsWritesNothing) {
  REQUIRE_IMAGE_TOOLS();
  const TempDir dir;
  const std::string image = rawImage(volume()).bytes;
  writeFileBytes("one.img", image);
  writeFileBytes("two.img", image);
  writeFileBytes("plain.q8", kBase);
  StoredFile one = openImageFiles("one.img", {"kvdata.q8"}, {}).front();
  StoredFile two = openImageFiles("two.img", {"sub.q8"}, {}).front();
  StoredFile plain = plainStoredFile("plain.q8");
  const std::vector<std::uint8_t> bytes(10, 0xEE);
  for (StoredFile* other : {&two, &plain}) {
    const SaveResult result = saveStoredFiles({{&one, {0, bytes}}, {other, {0, bytes}}}, "x.bak");
    EXPECT_EQ(result.step, SaveStep::Open);
  }
  EXPECT_TRUE(readFileBytes("one.img") == image);
  EXPECT_TRUE(readFileBytes("two.img") == image);
  EXPECT_TRUE(readFileBytes("plain.q8") == kBase);
  EXPECT_FALSE(fileExists("x.bak"));
}

}  // namespace
