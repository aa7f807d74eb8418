// Words for codes and back.
#include "exchange/words.h"

#include <algorithm>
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
  }
  return all;
}

}  // namespace

const std::string& skillWord(int code) {
  static const std::string kNone;
  const std::vector<std::string>& words = skillWords().words;
  if (code < 0 || code >= static_cast<int>(words.size())) return kNone;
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
