// The long-option table: which arguments are usage errors, with their
// one-line message, and what the accepted ones give.
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The arguments go to readLongOptions unchanged, and message is the whole text expected back,
// compared for equality, so rewording an error means changing its row too.
struct RefusedCase {
  std::vector<std::string> arguments;
  std::string message;
};

class RefusedOptions : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedOptions, AreUsageErrorsWithTheirMessage) {
  EXPECT_EQ(readLongOptions(GetParam().arguments).usageError, GetParam().message);
}

// An empty value is refused in two ways: "--dump=" has a fixed list of choices and counts as a
// wrong choice, while "--image-dir=" takes a free path and counts as having no value. The rows
// with "-s3" in front check that an argument that is no long option does not end the reading.
INSTANTIATE_TEST_SUITE_P(
    Arguments, RefusedOptions,
    testing::Values(
        RefusedCase{{"--slot=3"}, "unknown option --slot"},
        RefusedCase{{"-s3", "--hlep"}, "unknown option --hlep"},
        RefusedCase{{"--dump=xml"}, "--dump=xml: the value must be one of text|csv|json"},
        RefusedCase{{"--dump="}, "--dump=: the value must be one of text|csv|json"},
        RefusedCase{{"--ambiguous=maybe"},
                    "--ambiguous=maybe: the value must be one of narrow|wide"},
        RefusedCase{{"--ambiguous"}, "--ambiguous needs a value (--ambiguous=narrow|wide)"},
        RefusedCase{{"--help=me"}, "--help takes no value"},
        RefusedCase{{"--image"}, "--image needs a value (--image=IMAGE)"},
        RefusedCase{{"--image-dir="}, "--image-dir needs a value (--image-dir=PATH)"},
        RefusedCase{{"--image-partition=0"},
                    "--image-partition=0: the value must be one of "
                    "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16"},
        RefusedCase{{"--lang=fr"}, "--lang=fr: the value must be one of ja|en"},
        RefusedCase{{"--lang"}, "--lang needs a value (--lang=ja|en)"},
        RefusedCase{{"--image-dir=GAME"}, "--image-dir goes with --image"},
        RefusedCase{{"-s3", "--image-partition=2"}, "--image-partition goes with --image"},
        // The first problem is the one told.
        RefusedCase{{"--version", "--bogus", "--dump=xml"}, "unknown option --bogus"}));

// "--" begins like a long option but must not be reported as an unknown one with no name. "-h"
// leaves nothing in given either; asksForHelp looks for it in the raw arguments.
TEST(LongOptions, OldArgumentsAndTheEndMarkerAreNoOptions) {
  const LongOptionsRead read = readLongOptions({"-s3", "/x", "-", "--", "b.q8", "-h"});
  EXPECT_EQ(read.usageError, "");
  EXPECT_TRUE(read.options.given.empty());
}

TEST(LongOptions, GivesTheValuesInOrder) {
  const LongOptionsRead read =
      readLongOptions({"--dump=csv", "b.q8", "--ambiguous=wide", "--dump-all", "--dump=json"});
  // Stops here on a refusal, since the values below mean something only for accepted arguments.
  ASSERT_EQ(read.usageError, "");
  EXPECT_TRUE(read.options.has("dump-all"));
  EXPECT_FALSE(read.options.has("help"));
  // The last of repeated options wins: csv, then json, gives json, while values() keeps both.
  EXPECT_EQ(read.options.lastValue("dump"), "json");
  // Given without a value, so has() is true and lastValue() is empty; only has() tells this from
  // an option left out.
  EXPECT_EQ(read.options.lastValue("dump-all"), std::nullopt);
  EXPECT_EQ(read.options.values("dump"), (std::vector<std::string>{"csv", "json"}));
  EXPECT_EQ(read.options.lastValue("ambiguous"), "wide");
}

TEST(LongOptions, LanguageFromTheOptionThenTheEnvironment) {
  // A null environment is an unset variable. An empty one gives the same result, Japanese without
  // an error, and a refused one still leaves Japanese beside its message.
  const struct {
    std::vector<std::string> arguments;
    const char* environment;
    Language language;
    const char* usageError;
  } cases[] = {
      {{}, nullptr, Language::Japanese, ""},
      {{"--lang=en"}, nullptr, Language::English, ""},
      {{}, "en", Language::English, ""},
      {{}, "ja", Language::Japanese, ""},
      {{"--lang=ja"}, "en", Language::Japanese, ""},
      {{"--lang=en", "--lang=ja"}, nullptr, Language::Japanese, ""},
      {{"--lang=en"}, "fr", Language::English, ""},  // the option wins, the rest is not read
      {{}, "fr", Language::Japanese, "ROSTEREDIT_LANG=fr: the value must be one of ja|en"},
      {{}, "", Language::Japanese, ""},
  };
  for (const auto& c : cases) {
    const LongOptionsRead read = readLongOptions(c.arguments);
    // The arguments of each row are valid, so an expected error can come only from languageChoice
    // reading the environment.
    ASSERT_EQ(read.usageError, "");
    const LanguageChoice choice = languageChoice(read.options, c.environment);
    EXPECT_EQ(choice.language, c.language) << (c.environment ? c.environment : "(unset)");
    EXPECT_EQ(choice.usageError, c.usageError);
  }
}

TEST(LongOptions, HelpIsAskedWithEitherSpelling) {
  EXPECT_TRUE(asksForHelp({"-s3", "-h"}));
  EXPECT_TRUE(asksForHelp({"--help"}));
  // Only the exact spellings count: no slash, no capital, no letters run on after -h.
  EXPECT_FALSE(asksForHelp({"/h", "-H", "-hx"}));
}

}  // namespace
