// Writes invented sample data files into a directory: kvdata.q8 and sub.q8
// in the base layout and a ten-slot savedata.q8, every byte the editor does
// not interpret random, so that saving is checked on real-looking files.
// Usage: make_sample_data DIR [seed]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "console/sjis.h"
#include "data/layout.h"
#include "data/record.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Characters for invented names; no name of any real game is used.
const char* const kFamilyKanji[] = {"青", "赤", "白", "黒", "金", "銀", "石", "木", "林", "森",
                                    "川", "山", "谷", "野", "原", "岡", "田", "村", "松", "竹",
                                    "梅", "桜", "星", "月", "雲", "風", "雷", "霧", "氷", "炎"};
const char* const kGivenKanji[] = {"丸", "角", "光", "影", "牙", "翼", "鷹", "狼", "虎", "龍",
                                   "鶴", "亀", "剣", "盾", "弓", "槍", "鈴", "琴", "笛", "鏡",
                                   "玉", "珠", "波", "泉", "湖", "峰", "嶺", "草", "花", "葉"};
// Half-width katakana syllables: the reading fits ten of them.
const char* const kKanaSyllables[] = {"ｱ", "ｲ", "ｳ", "ｴ", "ｵ", "ｶ", "ｷ", "ｸ", "ｹ", "ｺ", "ｻ",
                                      "ｼ", "ｽ", "ｾ", "ｿ", "ﾀ", "ﾁ", "ﾂ", "ﾃ", "ﾄ", "ﾅ", "ﾆ",
                                      "ﾇ", "ﾈ", "ﾉ", "ﾊ", "ﾋ", "ﾌ", "ﾍ", "ﾎ", "ﾏ", "ﾐ", "ﾑ",
                                      "ﾒ", "ﾓ", "ﾔ", "ﾕ", "ﾖ", "ﾗ", "ﾘ", "ﾙ", "ﾚ", "ﾛ", "ﾜ"};

// mt19937's raw output is the same everywhere, unlike the standard
// distributions, so a seed gives the same files on every machine.
class Generator {
 public:
  explicit Generator(std::uint32_t seed) : engine_(seed) {}
  // Gives 0 to n - 1; n must not be 0, as it is the divisor.
  std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(engine_() % n); }
  // Both ends are included: between(1, 3) adds 0, 1 or 2 to 1. high must not be less than low.
  int between(int low, int high) {
    return low + static_cast<int>(below(static_cast<std::uint32_t>(high - low + 1)));
  }
  // Keeps the low eight bits and spends a whole engine draw on each byte.
  std::uint8_t byte() { return static_cast<std::uint8_t>(engine_()); }
  // chance(30) holds for the draws 0 to 29 of 0 to 99.
  bool chance(int percent) { return below(100) < static_cast<std::uint32_t>(percent); }
  void fill(std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) bytes[i] = byte();
  }
  // N is deduced from the array, so a table can grow without a count to keep in step.
  template <std::size_t N>
  const char* pick(const char* const (&list)[N]) {
    return list[below(N)];
  }

 private:
  std::mt19937 engine_;
};

// Clears the field first, so nothing of an earlier value stays behind a short text. A text that
// fills the field has no zero byte after it.
void putText(std::uint8_t* field, std::size_t size, const std::string& sjis) {
  std::memset(field, 0, size);
  std::memcpy(field, sjis.data(), std::min(size, sjis.size()));
}

// One family character and one to three given ones: two to four characters, at two Shift-JIS bytes
// each four to eight bytes.
std::string kanjiName(Generator& random) {
  std::string name = random.pick(kFamilyKanji);
  const int given = random.between(1, 3);
  for (int k = 0; k < given; ++k) name += random.pick(kGivenKanji);
  return toSjis(name);
}

std::string kanaName(Generator& random) {
  std::string name;
  // A half-width syllable takes three bytes in UTF-8 but one in Shift-JIS, so the converted
  // reading is 3 to 10 bytes long.
  const int length = random.between(3, 10);
  for (int k = 0; k < length; ++k) name += random.pick(kKanaSyllables);
  return toSjis(name);
}

// Every byte random first, so that the fields the editor does not
// interpret hold something; then the interpreted fields get sensible values.
CharacterRecord randomRecord(Generator& random, bool inUse) {
  CharacterRecord record{};
  Bytes a(kSectionAPartSize), b(kSectionBPartSize);
  random.fill(a.data(), a.size());
  random.fill(b.data(), b.size());
  // Decoding random section bytes fills the fields just as loading a file with those bytes would.
  decodeSectionA(a.data(), record);
  decodeSectionB(b.data(), record);
  // An empty record loses only its kanji name; its other fields stay random. It also returns
  // before the draws below, so changing inUse shifts all later random values.
  if (!inUse) {
    std::memset(record.nameKanji, 0, kNameKanjiSize);
    return record;
  }
  putText(record.nameKanji, kNameKanjiSize, kanjiName(random));
  putText(record.nameKana, kNameKanaSize, kanaName(random));
  record.fame = static_cast<std::uint16_t>(random.between(0, 9999));
  record.soldiers = static_cast<std::uint16_t>(random.between(100, 30000));
  record.war = static_cast<std::uint8_t>(random.between(10, 100));
  record.intellect = static_cast<std::uint8_t>(random.between(10, 100));
  record.politics = static_cast<std::uint8_t>(random.between(10, 100));
  record.charm = static_cast<std::uint8_t>(random.between(10, 100));
  record.compatibility = static_cast<std::uint8_t>(random.between(0, 150));
  // The code falls as the age rises: ages 14 to 72 give kAgeBase - 14 down to kAgeBase - 72.
  record.ageCode = static_cast<std::uint8_t>(kAgeBase - random.between(14, 72));
  record.acquisitionType = static_cast<std::uint8_t>(random.between(0, 9));
  // About a third of the skill places stay free; the others get a number from 0 to 31, and the
  // same one may come twice.
  for (auto& skill : record.skills)
    skill = random.chance(35) ? kNoSkill : static_cast<std::uint8_t>(random.below(32));
  record.faceBank = static_cast<std::uint8_t>(random.between(1, 2));
  // Clears kFemaleBit in a random byte and sets it again in 30 of 100 cases, so the remaining bits
  // stay random.
  record.sexCode = static_cast<std::uint8_t>((random.byte() & ~kFemaleBit) |
                                             (random.chance(30) ? kFemaleBit : 0));
  // The draw covers 13 bits, 0 to 8191, and the lowest bit is forced on, so the value is never 0.
  record.formations = static_cast<std::uint16_t>(random.below(1u << 13) | 1u);
  // No parent yet: randomSide sets some once all records exist.
  record.parentFaceNo = kNoParent;
  record.parentFaceBank = kNoParent;
  return record;
}

// Records 1 to inUse in use with distinct faces, the rest empty; some
// records name another one as parent by its face.
std::vector<CharacterRecord> randomSide(Generator& random, int recordCount, int inUse) {
  std::vector<CharacterRecord> records;
  for (int i = 1; i <= recordCount; ++i) {
    CharacterRecord record = randomRecord(random, i <= inUse);
    // Overwrites the random number in empty records too. Record 256 gets 0 and record 257 would
    // repeat 1.
    record.faceNo = static_cast<std::uint8_t>(i % 256);
    records.push_back(record);
  }
  // A second pass, because a parent may stand behind its child in the list.
  for (int i = 0; i < inUse; ++i) {
    // With fewer than two records in use there is no other to choose, and below(inUse - 1) would
    // divide by zero for one.
    if (inUse < 2 || !random.chance(30)) continue;
    // Another record: an offset of 1 to inUse - 1 from this one.
    const std::uint32_t other =
        (static_cast<std::uint32_t>(i) + 1 + random.below(static_cast<std::uint32_t>(inUse - 1))) %
        static_cast<std::uint32_t>(inUse);
    // For i = 3 and inUse = 5 the sum runs from 4 to 7, so other is 4, 0, 1 or 2 and never 3.
    const CharacterRecord& parent = records[other];
    // The link is the parent's face number and bank, not its index, so both have to be copied
    // together.
    records[static_cast<std::size_t>(i)].parentFaceNo = parent.faceNo;
    records[static_cast<std::size_t>(i)].parentFaceBank = parent.faceBank;
  }
  return records;
}

// The sections are separate arrays: record 1 (n = 0) stands at the start of each, and the next
// follows one part size later. Nothing checks the bounds, so file must already reach past the last
// record of both.
void laySide(Bytes& file, const FileLayout& layout, const std::vector<CharacterRecord>& records) {
  for (std::size_t n = 0; n < records.size(); ++n) {
    encodeSectionA(records[n], &file[layout.sectionA + n * kSectionAPartSize]);
    encodeSectionB(records[n], &file[layout.sectionB + n * kSectionBPartSize]);
  }
}

Bytes baseFile(Generator& random, int inUse, std::size_t trailing) {
  Bytes file(kBaseFileEnd + trailing);
  // Random bytes go in before the records; the other way round they would overwrite them. What
  // remains random is the space around the sections and the trailing bytes.
  random.fill(file.data(), file.size());
  laySide(file, baseLayout(), randomSide(random, kBaseRecordCount, inUse));
  return file;
}

// Has to cover the sections of the last slot, as laySide does not enlarge the file.
constexpr std::size_t kSaveFileSize = 360448;

Bytes saveFile(Generator& random) {
  Bytes file(kSaveFileSize);
  random.fill(file.data(), file.size());
  // Each slot gets a side of its own, with 25 to 120 records in use.
  for (int slot = 0; slot < kSaveSlots; ++slot)
    laySide(file, saveSlotLayout(slot),
            randomSide(random, kSaveRecordCount, random.between(25, 120)));
  return file;
}

bool writeFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: make_sample_data DIR [seed]\n");
    return 2;
  }
  const std::string directory = argv[1];
  // Without a seed argument the seed is 1; text that does not start with a number gives 0, as
  // strtoul does.
  const std::uint32_t seed =
      argc == 3 ? static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 1;
  Generator random(seed);
  // 38 to 42 records in use and 3 to 15 trailing bytes. One generator feeds the three files in
  // turn, so a draw added here changes sub.q8 and savedata.q8 too.
  const Bytes kvdata = baseFile(random, random.between(38, 42), 3 + random.below(13));
  const Bytes sub = baseFile(random, random.between(13, 17), 1 + random.below(8));
  const Bytes savedata = saveFile(random);
  // The list holds pointers because an initializer list copies its elements, which would duplicate
  // every file in memory.
  for (const auto& [name, bytes] : {std::pair<const char*, const Bytes*>{"kvdata.q8", &kvdata},
                                    {"sub.q8", &sub},
                                    {"savedata.q8", &savedata}}) {
    // The stream does not create directories, so DIR must exist. The first failure ends the run
    // with exit code 1, and files written before it stay.
    if (!writeFile(directory + "/" + name, *bytes)) {
      std::fprintf(stderr, "make_sample_data: cannot write %s/%s\n", directory.c_str(), name);
      return 1;
    }
  }
  return 0;
}
