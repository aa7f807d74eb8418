// The import's store of texts: a number's digits are written in place, and
// stay whole however little room the block has left.
#include "exchange/text_store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

TEST(TextStore, KeepsTheWidestNumbersWholeAtAnyRoomLeft) {
  constexpr std::size_t kBlock = std::size_t{64} * 1024;  // the store's block
  for (std::size_t left = 0; left <= 24; ++left) {
    TextStore store;
    const std::string filler(kBlock - left, 'x');
    const std::string_view kept = store.keep({filler});
    const std::string_view low = store.keepNumber(std::numeric_limits<std::int64_t>::min());
    const std::string_view high = store.keepNumber(std::numeric_limits<std::uint64_t>::max());
    const std::string_view after = store.keep({"a", "b"});
    EXPECT_EQ(low, "-9223372036854775808") << left << " left";
    EXPECT_EQ(high, "18446744073709551615") << left << " left";
    EXPECT_EQ(after, "ab") << left << " left";
    EXPECT_EQ(kept, filler) << left << " left";
  }
}

}  // namespace
