// The skill-name table, built once at start-up.
#include "data/skill_names.h"

#include "console/language.h"
#include "console/sjis.h"

// Keeps the names back to back without separators, so a name is found by its index alone. The
// table has to be built before skillName is called, which returns an empty view until then.
std::string skillNameTable;

// The stratagems and arts of the Three Kingdoms era as their English
// translations name them.
const EnglishSkill kEnglishSkills[kSkillCount] = {
    {"Fire Attack", "Fire"},   {"Confusion", "Conf"},       {"Infighting", "Infi"},
    {"Restore Order", "Rest"}, {"Sage Arts", "Sage"},       {"Inspire", "Insp"},
    {"Heal", "Heal"},          {"Rain Prayer", "Rain"},     {"Weather Change", "Wthr"},
    {"Extinguish", "Exti"},    {"Rockfall", "Rock"},        {"Divination", "Divn"},
    {"Ambush", "Ambu"},        {"Illusion", "Illu"},        {"Sorcery", "Sorc"},
    {"Exhort", "Exho"},        {"Flood Attack", "Flod"},    {"Fire Arrows", "FArw"},
    {"Fury", "Fury"},          {"Barrage", "Barr"},         {"Swift Attack", "Swft"},
    {"Rattan Armour", "Ratn"}, {"Peerless", "Peer"},        {"Long Shot", "LSht"},
    {"Forced March", "Forc"},  {"Composure", "Calm"},       {"Deploy", "Depl"},
    {"River God", "RGod"},     {"Counterplot", "Cntr"},     {"Landslide", "Land"},
    {"Return Fire", "RFir"},   {"Mounted Archery", "MArc"},
};

void buildSkillNameTable() {
  if (textLanguage() == Language::English) {
    skillNameTable.clear();
    // Each short name must be exactly four bytes; another length would shift every name after it.
    for (const EnglishSkill& skill : kEnglishSkills) skillNameTable += skill.shortName;
    return;
  }
  // Two double-byte characters make each name 4 bytes, so 32 names fill 128.
  skillNameTable = toSjis("火計混乱同討収拾仙術鼓舞治療雨乞天変消火落石占卜伏兵幻術妖術激励") +
                   toSjis("水計火矢奮迅乱射速攻藤甲無双遠矢強行沈着陣立水神反計土砂応射騎射");
}

namespace {

constexpr std::size_t kNameBytes = 4;

}  // namespace

std::string_view skillName(std::uint8_t index) {
  // The size test covers a table not yet built.
  if (index >= kSkillCount || skillNameTable.size() < kNameBytes * kSkillCount) return {};
  // Index 31 gives bytes 124 to 127. The view points into the table, so rebuilding the table
  // invalidates it.
  return std::string_view(skillNameTable).substr(kNameBytes * index, kNameBytes);
}
