// The skill-name table, built once at start-up.
#include "data/skill_names.h"

#include "console/sjis.h"

std::string skillNameTable;

void buildSkillNameTable() {
  skillNameTable = toSjis("火計混乱同討収拾仙術鼓舞治療雨乞天変消火落石占卜伏兵幻術妖術激励") +
                   toSjis("水計火矢奮迅乱射速攻藤甲無双遠矢強行沈着陣立水神反計土砂応射騎射");
}

namespace {

constexpr std::size_t kNameBytes = 4;

}  // namespace

std::string_view skillName(std::uint8_t index) {
  if (index >= kSkillCount || skillNameTable.size() < kNameBytes * kSkillCount) return {};
  return std::string_view(skillNameTable).substr(kNameBytes * index, kNameBytes);
}
