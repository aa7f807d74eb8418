// Half-width kana as the one form names are stored and compared in, and
// the search by characters.
#include "console/kana.h"

#include <gtest/gtest.h>

#include "console/sjis.h"

namespace {

TEST(Kana, FullWidthKatakanaAndHiraganaBecomeHalfWidth) {
  const struct {
    const char* typed;
    const char* half;
  } cases[] = {
      {"ブショウ", "ﾌﾞｼｮｳ"},
      {"ぶしょう", "ﾌﾞｼｮｳ"},
      {"ﾌﾞｼｮｳ", "ﾌﾞｼｮｳ"},
      {"ガ", "ｶﾞ"},
      {"パピプペポ", "ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ"},
      {"ぱぴぷぺぽ", "ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ"},
      {"ヴ", "ｳﾞ"},
      {"ヲァッーン", "ｦｧｯｰﾝ"},
      {"をぁっん", "ｦｧｯﾝ"},
      {"。「」、・゛゜", "｡｢｣､･ﾞﾟ"},
      // No half-width form: they stay as they are.
      {"ヮヰヱヵヶゐゑ", "ヮヰヱヵヶゐゑ"},
      {"武将A1", "武将A1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(toHalfWidthKana(toSjis(c.typed)), toSjis(c.half)) << c.typed;
}

TEST(Kana, SearchMatchesEveryFormOfTheSameKana) {
  const struct {
    const char* text;
    const char* needle;
    bool found;
  } cases[] = {
      {"ﾌﾞｼｮｳ", "ぶしょう", true},
      {"ﾌﾞｼｮｳ", "ブショウ", true},
      {"ﾌﾞｼｮｳ", "ﾌﾞｼｮｳ", true},
      {"ブショウ", "ﾌﾞｼｮｳ", true},
      {"ﾌﾞｼｮｳ", "しょ", true},
      {"ﾌﾞｼｮｳ", "ふ", false},  // ﾌ of ﾌﾞ is not ふ
      {"ﾌﾞｼｮｳ", "ぷ", false},
      {"ﾊﾟﾊ", "は", true},  // the second ﾊ
      {"ﾌﾞｼｮｳ", "ぶしよう", false},
      {"赤鶴", "鶴", true},
      {"赤鶴", "赤鶴丸", false},
      {"ﾌﾞｼｮｳ", "", true},
      // 83 41 42 (アB) holds 41 42 (AB) only across a character's bytes.
      {"アB", "AB", false},
      {"アAB", "AB", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(kanaTextContains(toSjis(c.text), toSjis(c.needle)), c.found)
        << c.text << " / " << c.needle;
}

}  // namespace
