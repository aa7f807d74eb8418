// Key scripts for the scenario tests, written with the key names, so that a
// script reads like the keys a user presses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/keys.h"

// The two bytes of a key without a character: 0, then its code.
inline std::string codeKey(std::uint8_t code) {
  return {static_cast<char>(kNoCharacterKey), static_cast<char>(code)};
}

namespace key_script {

inline void append(std::string& script, std::uint8_t key) { script += static_cast<char>(key); }
inline void append(std::string& script, char key) { script += key; }
inline void append(std::string& script, std::string_view typed) { script += typed; }

}  // namespace key_script

// Key bytes and typed text in order: keyBytes(kKeyDown, kKeySpace, "cy", kKeyEsc).
template <typename... Parts>
std::string keyBytes(const Parts&... parts) {
  std::string script;
  (key_script::append(script, parts), ...);
  return script;
}

// One key byte n times.
inline std::string repeatedKey(int n, std::uint8_t key) {
  return std::string(static_cast<std::size_t>(n), static_cast<char>(key));
}
