// The bounded numeric field editor of the item menu.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Asks for label's number; the number typed when it lies in 0 to bound - 1,
// nullopt otherwise (text that is no number, or ESC on the empty line).
std::optional<std::uint16_t> askNumber(const std::string& label, std::uint16_t bound);

// Says that label's number is set and holds the message: the caller stores
// the number first, so that a session ended during the pause keeps it.
void confirmNumber(const std::string& label, std::uint16_t number);
