// 8.3 names compare as DOS compares them: ASCII letters in any case, but
// the second byte of a Shift-JIS character exactly (0x61 to 0x7A there are
// no letters).
#include <gtest/gtest.h>

#include "storage/fat_volume.h"

namespace {

struct NameCase {
  const char* a;
  const char* b;
  bool same;
};

TEST(FatNames, CompareInAnyCaseButNotInsideDoubleByteCharacters) {
  const NameCase cases[] = {
      {"KVDATA.Q8", "kvdata.q8", true},
      {"KVDATA.Q8", "KVDATA.Q9", false},
      {"KVDATA.Q8", "KVDATA.Q", false},
      {"\x83\x61.Q8", "\x83\x61.q8", true},   // ャ
      {"\x83\x61.Q8", "\x83\x41.Q8", false},  // ャ is not ア
      {"\x83\x41", "\x83\x61", false},
      {"@\x83\x61", "@\x83\x61", true},
      {"\xE5X", "\xE5x", false},  // a lead byte: x is its second byte
  };
  for (const NameCase& c : cases) EXPECT_EQ(sameFatName(c.a, c.b), c.same) << c.a << " / " << c.b;
}

}  // namespace
