// The words the dump gives beside the codes: the sex, the skill names and
// the formation names, in UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr char kMaleWord[] = "male";
constexpr char kFemaleWord[] = "female";

// "female" when bit 6 of the code is set, else "male".
const char* sexWord(std::uint8_t sexCode);

// The skill's name, empty for a code that names no skill (255, or 32 up).
// Needs the skill-name table built.
const std::string& skillWord(int code);
// The code of a skill name, kNoSkill for the empty name, -1 for no skill.
int skillCodeOf(std::string_view name);

// The names of the formation bits 0 to 12 that are set, in bit order.
std::vector<std::string> formationWords(std::uint16_t bits);
// joinWords(formationWords(bits)) == text, without building the words.
bool isFormationText(std::string_view text, std::uint16_t bits);
// The bit of a formation name, -1 for none.
int formationBitOf(std::string_view name);

// "1 field", "2 fields".
std::string counted(std::size_t count, std::string_view noun);

// The words with the separator between them.
std::string joinWords(const std::vector<std::string>& words, std::string_view separator = " ");
// The words of a text between blanks (runs of blanks count as one), as
// views into text.
std::vector<std::string_view> splitWordViews(std::string_view text);
// The first word of text from at on, at moved past it; empty when no word is left.
std::string_view nextWord(std::string_view text, std::size_t& at);
