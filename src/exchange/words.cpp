// Words for codes and back.
#include "exchange/words.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <unordered_map>

#include "data/formation_names.h"
#include "data/record.h"
#include "data/skill_names.h"
#include "exchange/names.h"

const char* sexWord(std::uint8_t sexCode) {
  return (sexCode & kFemaleBit) != 0 ? kFemaleWord : kMaleWord;
}

namespace {

// The names in UTF-8, decoded once the skill-name table is built, and the
// code of each (the first, should two codes share a name).
struct SkillWords {
  std::vector<std::string> words;
  std::unordered_map<std::string_view, int> codes;
};

const std::string kNoSkillWord;

// Set once the words are built: skillWord asks for them for every skill of
// every record an import reads, and a pointer spares it the guard.
const std::vector<std::string>* builtSkillWords = nullptr;

const SkillWords& skillWords() {
  static SkillWords all;
  if (all.words.empty() && !skillName(0).empty()) {
    for (int code = 0; code < kSkillCount; ++code) {
      const std::string_view name = skillName(static_cast<std::uint8_t>(code));
      all.words.push_back(
          decodeName(std::span(reinterpret_cast<const std::uint8_t*>(name.data()), name.size())));
    }
    for (std::size_t code = 0; code < all.words.size(); ++code)
      all.codes.emplace(all.words[code], static_cast<int>(code));
    builtSkillWords = &all.words;
  }
  return all;
}

// a == b for the few bytes of a word: of 4 to 8 bytes by two loads of four
// each, which may overlap, sparing a call to compare them.
bool sameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  constexpr std::size_t kPart = sizeof(std::uint32_t);
  if (a.size() < kPart || a.size() > 2 * kPart) return a == b;
  std::uint32_t parts[4];
  std::memcpy(&parts[0], a.data(), kPart);
  std::memcpy(&parts[1], a.data() + a.size() - kPart, kPart);
  std::memcpy(&parts[2], b.data(), kPart);
  std::memcpy(&parts[3], b.data() + b.size() - kPart, kPart);
  return parts[0] == parts[2] && parts[1] == parts[3];
}

}  // namespace

const std::string& skillWord(int code) {
  const std::vector<std::string>& words =
      builtSkillWords != nullptr ? *builtSkillWords : skillWords().words;
  if (code < 0 || code >= static_cast<int>(words.size())) return kNoSkillWord;
  return words[static_cast<std::size_t>(code)];
}

int skillCodeOf(std::string_view name) {
  if (name.empty()) return kNoSkill;
  const auto& codes = skillWords().codes;
  const auto found = codes.find(name);
  return found == codes.end() ? -1 : found->second;
}

std::vector<std::string> formationWords(std::uint16_t bits) {
  std::vector<std::string> words;
  for (int bit = 0; bit < kFormationCount; ++bit)
    if (bits & (1u << bit)) words.emplace_back(kFormationNames[bit]);
  return words;
}

bool isFormationText(std::string_view text, std::uint16_t bits) {
  static const std::array<std::string_view, kFormationCount> names = [] {
    std::array<std::string_view, kFormationCount> all;
    for (std::size_t bit = 0; bit < all.size(); ++bit) all[bit] = kFormationNames[bit];
    return all;
  }();
  std::size_t at = 0;
  for (unsigned left = bits & ((1u << kFormationCount) - 1); left != 0; left &= left - 1) {
    if (at != 0 && (at >= text.size() || text[at++] != ' ')) return false;
    const std::string_view name = names[static_cast<std::size_t>(std::countr_zero(left))];
    if (!sameWord(text.substr(at, name.size()), name)) return false;
    at += name.size();
  }
  return at == text.size();
}

int formationBitOf(std::string_view name) {
  static const std::unordered_map<std::string_view, int> bits = [] {
    std::unordered_map<std::string_view, int> all;
    for (int bit = 0; bit < kFormationCount; ++bit) all.emplace(kFormationNames[bit], bit);
    return all;
  }();
  const auto found = bits.find(name);
  return found == bits.end() ? -1 : found->second;
}

std::string counted(std::size_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

std::string joinWords(const std::vector<std::string>& words, std::string_view separator) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += separator;
    text += words[i];
  }
  return text;
}

std::vector<std::string_view> splitWordViews(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  for (std::string_view word = nextWord(text, at); !word.empty(); word = nextWord(text, at))
    words.push_back(word);
  return words;
}

std::string_view nextWord(std::string_view text, std::size_t& at) {
  // A loop of its own: the import splits every record's codes and formations.
  while (at < text.size() && text[at] == ' ') ++at;
  const std::size_t start = at;
  while (at < text.size() && text[at] != ' ') ++at;
  return text.substr(start, at - start);
}
