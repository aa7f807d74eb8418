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

// Translates between stored codes and their UTF-8 words, and joins or splits lists of words. Skill
// lookups in both directions share one list, decoded once and then kept, while formations are read
// straight from a fixed table. Lookups by name compare exactly and give -1 when nothing matches.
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

namespace {

// A formation name as a text is compared with it: a name of 4 to 8 bytes by
// its first and its last four, which may overlap, loaded once, sparing a
// call to compare them.
struct PackedName {
  std::string_view text;
  std::uint32_t head = 0;
  std::uint32_t tail = 0;
};
constexpr std::size_t kPart = sizeof(std::uint32_t);

bool isPacked(std::string_view name) { return name.size() >= kPart && name.size() <= 2 * kPart; }

// Whether the name's bytes stand at at, which has room for them.
bool standsAt(const PackedName& name, const char* at) {
  if (!isPacked(name.text)) return std::string_view(at, name.text.size()) == name.text;
  std::uint32_t head = 0;
  std::uint32_t tail = 0;
  std::memcpy(&head, at, kPart);
  std::memcpy(&tail, at + name.text.size() - kPart, kPart);
  return head == name.head && tail == name.tail;
}

}  // namespace

bool isFormationText(std::string_view text, std::uint16_t bits) {
  static const std::array<PackedName, kFormationCount> names = [] {
    std::array<PackedName, kFormationCount> all;
    for (std::size_t bit = 0; bit < all.size(); ++bit) {
      PackedName& name = all[bit];
      name.text = kFormationNames[bit];
      if (!isPacked(name.text)) continue;
      std::memcpy(&name.head, name.text.data(), kPart);
      std::memcpy(&name.tail, name.text.data() + name.text.size() - kPart, kPart);
    }
    return all;
  }();
  const char* at = text.data();
  const char* const end = at + text.size();
  for (unsigned left = bits & ((1u << kFormationCount) - 1); left != 0; left &= left - 1) {
    // A blank between two names.
    if (at != text.data() && (at == end || *at++ != ' ')) return false;
    const PackedName& name = names[static_cast<std::size_t>(std::countr_zero(left))];
    if (static_cast<std::size_t>(end - at) < name.text.size() || !standsAt(name, at)) return false;
    at += name.text.size();
  }
  return at == end;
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
