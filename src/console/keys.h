// The old keyboard's key bytes by name. A key with a character gives its
// byte; a key without one gives kNoCharacterKey and then its code byte.
#pragma once

#include <cstdint>

constexpr std::uint8_t kKeyStop = 0x03;  // Ctrl-C; never delivered as a key byte
constexpr std::uint8_t kKeyBs = 0x08;
constexpr std::uint8_t kKeyTab = 0x09;
constexpr std::uint8_t kKeyReturn = 0x0D;
constexpr std::uint8_t kKeyEsc = 0x1B;
constexpr std::uint8_t kKeySpace = 0x20;

constexpr std::uint8_t kNoCharacterKey = 0x00;

// Code bytes, after the 0.
constexpr std::uint8_t kKeyRollUp = 0x36;
constexpr std::uint8_t kKeyRollDown = 0x37;
constexpr std::uint8_t kKeyIns = 0x38;
constexpr std::uint8_t kKeyDel = 0x39;  // the DEL key, not the byte 7F
constexpr std::uint8_t kKeyUp = 0x3A;
constexpr std::uint8_t kKeyLeft = 0x3B;
constexpr std::uint8_t kKeyRight = 0x3C;
constexpr std::uint8_t kKeyDown = 0x3D;
constexpr std::uint8_t kKeyHomeClr = 0x3E;
constexpr std::uint8_t kKeyHelp = 0x3F;
// Not a key of the old keyboard: a character typed that it cannot type (no
// Shift-JIS form, as an emoji or 𠮷), so that a text prompt can name it.
// The console hands it only to the text prompts (readTextKey).
constexpr std::uint8_t kKeyUntypable = 0xFF;
// f1 to f10 (62 to 6B), and the same keys with SHIFT (82 to 8B); n from 1 to 10.
constexpr std::uint8_t functionKey(int n) { return static_cast<std::uint8_t>(0x61 + n); }
constexpr std::uint8_t shiftFunctionKey(int n) { return static_cast<std::uint8_t>(0x81 + n); }
