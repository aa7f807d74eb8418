// The section offsets of the base file and of the first and last save slot.
#include "data/layout.h"

#include <gtest/gtest.h>

namespace {

TEST(Layout, SectionOffsets) {
  EXPECT_EQ(baseLayout().sectionA, 0u);
  EXPECT_EQ(baseLayout().sectionB, 3100u);
  EXPECT_EQ(baseLayout().end, 6900u);
  EXPECT_EQ(saveSlotLayout(0).sectionA, 5544u);
  EXPECT_EQ(saveSlotLayout(0).sectionB, 17944u);
  EXPECT_EQ(saveSlotLayout(0).end, 32384u);
  EXPECT_EQ(saveSlotLayout(9).sectionA, 9u * 35996 + 5544);
  EXPECT_EQ(saveSlotLayout(9).sectionB, 9u * 35996 + 17944);
  EXPECT_EQ(saveSlotLayout(9).end, 9u * 35996 + 32384);
}

}  // namespace
