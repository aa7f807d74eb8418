// Formation names and abbreviations.
#include "data/formation_names.h"

const char* const kFormationNames[kFormationCount] = {"無陣", "錐行", "鈎行", "箕形", "鶴翼",
                                                      "魚鱗", "偃月", "鋒矢", "衡軛", "長蛇",
                                                      "方円", "雁行", "水陣"};

const char* const kFormationAbbreviations[kFormationCount] = {
    "無", "錐", "鈎", "箕", "鶴", "魚", "偃", "鋒", "衡", "長", "方", "雁", "水"};

// The classical arrays of the Chinese military texts, in the English their
// names have in translation: 錐行 the awl (a wedge), 箕形 the winnowing fan,
// 衡軛 the yoke, 雁行 the flight of wild geese.
const EnglishFormation kEnglishFormations[kFormationCount] = {
    {"No Formation", "None", "--"},  {"Wedge", "Wedg", "Wd"},      {"Hook", "Hook", "Hk"},
    {"Winnowing Fan", "Fan ", "Fn"}, {"Crane Wing", "Wing", "Cr"}, {"Fish Scale", "Fish", "Fs"},
    {"Crescent", "Moon", "Cs"},      {"Arrowhead", "Arrw", "Ar"},  {"Yoke", "Yoke", "Yk"},
    {"Long Snake", "Snak", "Sn"},    {"Square", "Sqre", "Sq"},     {"Wild Geese", "Gees", "Gs"},
    {"Water Array", "Watr", "Wt"},
};
