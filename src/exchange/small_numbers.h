// The digits of the numbers below kSmallNumbers one after the other. Most
// numbers of a record are as small: their texts are views into the table,
// and a change line copies them from it, where writing them costs some tens
// of instructions each.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

constexpr std::size_t kSmallNumbers = 1000;

inline constexpr auto kSmallNumberDigits = [] {
  std::array<char, 10 + 90 * 2 + 900 * 3> digits{};
  std::size_t at = 0;
  for (std::size_t n = 0; n < kSmallNumbers; ++n) {
    if (n >= 100) digits[at++] = static_cast<char>('0' + n / 100);
    if (n >= 10) digits[at++] = static_cast<char>('0' + n / 10 % 10);
    digits[at++] = static_cast<char>('0' + n % 10);
  }
  return digits;
}();

// The digits of n, below kSmallNumbers. Three bytes can always be read from
// their first, so that a copy of them can be of a fixed size.
constexpr std::string_view smallNumber(std::size_t n) {
  if (n < 10) return {kSmallNumberDigits.data() + n, 1};
  if (n < 100) return {kSmallNumberDigits.data() + 10 + (n - 10) * 2, 2};
  return {kSmallNumberDigits.data() + 190 + (n - 100) * 3, 3};
}
