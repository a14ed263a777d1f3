// Flag parsing of tarnwick-sim: the accepted spellings and each way a command line can be wrong.
#include "tools/batch/cli/arguments.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tools/batch/cli/shown_text.h"

namespace {

// Checks flag parsing, typed reading and message escaping with tables of inputs and expected
// results. The ParseFlags rows run against the small flag list here, which has two flags with
// values and one switch. The number and choice tests build the map directly, so they do not depend
// on parsing. Messages are compared whole, so a change of wording in arguments.cpp must be made
// here as well.
constexpr std::array<KnownFlag, 3> kFlags{{{"--seed", true}, {"--rate", true}, {"--help", false}}};

struct ParseRow {
  std::vector<std::string_view> args;
  bool ok;
  std::string_view seed;   // the value expected for --seed when ok
  std::string_view error;  // the message expected otherwise
};

TEST(ParseFlags, SpellingsAndMistakes) {
  const ParseRow rows[] = {
      {{}, true, "", ""},
      {{"--seed", "7"}, true, "7", ""},
      {{"--seed=7"}, true, "7", ""},
      {{"--seed="}, true, "", ""},
      {{"--rate", "-0.5", "--seed", "3"}, true, "3", ""},  // a lone dash is a value
      {{"--help"}, true, "", ""},
      {{"--seed"}, false, "", "--seed needs a value"},
      {{"--seed", "--rate", "1"}, false, "", "--seed needs a value"},
      {{"--seed", "1", "--seed", "2"}, false, "", "--seed is given twice"},
      {{"--seed=1", "--seed", "1"}, false, "", "--seed is given twice"},
      {{"--seeds", "1"}, false, "", "unknown option \"--seeds\""},
      {{"--Seed", "1"}, false, "", "unknown option \"--Seed\""},
      {{"-s", "1"}, false, "", "unexpected argument \"-s\""},
      {{"--seed", "1", "2"}, false, "", "unexpected argument \"2\""},
      {{"--help=yes"}, false, "", "--help takes no value"},
  };
  for (const ParseRow& row : rows) {
    std::string line;
    for (std::string_view arg : row.args) {
      line += std::string(arg) + " ";
    }
    // Names the failing row by its words, since the assertions below are shared by all rows.
    SCOPED_TRACE(line);
    FlagValues values;
    std::string error;
    ASSERT_EQ(ParseFlags(row.args, kFlags, values, error), row.ok) << error;
    if (row.ok) {
      auto seed = values.find("--seed");
      // An absent --seed is compared as empty text, so rows without the flag expect "" just as
      // "--seed=" does.
      EXPECT_EQ(seed == values.end() ? "" : seed->second, row.seed);
    } else {
      EXPECT_EQ(error, row.error);
    }
  }
}

// `value` is compared only when `ok` is true; refused rows carry 0 as filler.
struct NumberRow {
  std::string_view text;
  bool ok;
  std::int32_t value;
};

TEST(TakeWholeNumber, DecimalDigitsWithinTheRangeOnly) {
  // The range is 0 to 99, so 99 and 100 sit on either side of the upper bound. 4294967296 is 2 to
  // the power 32 and would become 0 if cut to 32 bits before the range check. The twenty nines do
  // not fit even in 64 bits.
  const NumberRow rows[] = {
      {"0", true, 0},           {"99", true, 99},
      {"007", true, 7},         {"100", false, 0},
      {"-1", false, 0},         {"+5", false, 0},
      {"", false, 0},           {" 5", false, 0},
      {"5 ", false, 0},         {"5x", false, 0},
      {"0x10", false, 0},       {"1e1", false, 0},
      {"5.0", false, 0},        {"99999999999999999999", false, 0},
      {"4294967296", false, 0},
  };
  for (const NumberRow& row : rows) {
    SCOPED_TRACE(std::string(row.text));
    FlagValues values{{"--cull", std::string(row.text)}};
    // A value outside the range, so that a write to `out` on refusal would show.
    std::int32_t out = -123;
    std::string error;
    ASSERT_EQ(TakeWholeNumber(values, "--cull", 0, 99, 20, out, error), row.ok);
    if (row.ok) {
      EXPECT_EQ(out, row.value);
    } else {
      EXPECT_EQ(error, "--cull must be a whole number from 0 to 99, not \"" + std::string(row.text) + "\"");
      EXPECT_EQ(out, -123);
    }
  }
}

TEST(TakeWholeNumber, AbsentGivesTheDefaultOrIsRequired) {
  FlagValues none;
  std::int32_t out = -1;
  std::string error;
  ASSERT_TRUE(TakeWholeNumber(none, "--cull", 0, 99, 20, out, error));
  EXPECT_EQ(out, 20);
  // std::nullopt as the fallback is what makes a flag required.
  EXPECT_FALSE(TakeWholeNumber(none, "--seed", 0, 65535, std::nullopt, out, error));
  EXPECT_EQ(error, "--seed is required");
}

TEST(TakeChoice, OneOfTheWordsFirstByDefault) {
  constexpr std::array<std::string_view, 2> kChoices{"csv", "json"};
  std::string out;
  std::string error;
  ASSERT_TRUE(TakeChoice({}, "--format", kChoices, out, error));
  EXPECT_EQ(out, "csv");
  ASSERT_TRUE(TakeChoice({{"--format", "json"}}, "--format", kChoices, out, error));
  EXPECT_EQ(out, "json");
  // The comparison is exact, so a different case is a different word.
  EXPECT_FALSE(TakeChoice({{"--format", "JSON"}}, "--format", kChoices, out, error));
  EXPECT_EQ(error, "--format must be csv or json, not \"JSON\"");
}

// `text` is a std::string so that a row can hold a NUL byte.
struct ShownRow {
  std::string text;
  std::string shown;
};

TEST(ShownText, EscapesWhatATerminalWouldActOnAndKeepsText) {
  // The NUL row gives its length, 12, because a plain literal would end at the NUL. Literals are
  // split before "2J" because the 2 would otherwise be read as another digit of the hex escape.
  const ShownRow rows[] = {
      {"plain words, 0.29 and --out=x.png", "plain words, 0.29 and --out=x.png"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {std::string("nul\0tab\tdel\x7f", 12), "nul\\x00tab\\x09del\\x7f"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82",
       "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82"},  // UTF-8 stays
      {"\xc2\x9b"
       "2J",
       "\\xc2\\x9b"
       "2J"},  // a C1 control in UTF-8
      {"\x9b"
       "2J",
       "\\x9b"
       "2J"},                                        // the same as one raw byte
      {"\xc3", "\\xc3"},                             // a sequence cut short
      {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},           // an overlong form
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
  };
  // The expected form is printed on failure, as it is plain to read where the raw input may not
  // be.
  for (const ShownRow& row : rows) EXPECT_EQ(ShownText(row.text), row.shown) << row.shown;
}

}  // namespace
