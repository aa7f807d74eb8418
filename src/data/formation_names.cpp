// Formation names and abbreviations.
#include "data/formation_names.h"

const char* const kFormationNames[kFormationCount] = {"無陣", "錐行", "鈎行", "箕形", "鶴翼",
                                                      "魚鱗", "偃月", "鋒矢", "衡軛", "長蛇",
                                                      "方円", "雁行", "水陣"};

const char* const kFormationAbbreviations[kFormationCount] = {
    "無", "錐", "鈎", "箕", "鶴", "魚", "偃", "鋒", "衡", "長", "方", "雁", "水"};
