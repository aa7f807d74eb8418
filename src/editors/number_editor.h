// The bounded numeric field editor of the item menu.
#pragma once

#include <cstdint>
#include <string>

// Asks for label's number; the number typed when it lies in 0 to bound - 1,
// oldValue otherwise.
std::uint16_t editNumber(const std::string& label, std::uint16_t bound, std::uint16_t oldValue);
