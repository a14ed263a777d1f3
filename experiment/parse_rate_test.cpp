// ParseRate through the window system: the field's whole text read into a buffer of 9, the rate
// stored only on acceptance, and the field's text left as typed.
#include "experiment/parse_rate.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/api/message.h"
#include "platform/api/window.h"
#include "platform/window/test_fixture.h"
#include "platform/window/window_system.h"

namespace {

using platform::testing::Rec;

// The rate field: a child window whose text the default handling keeps, as the edit control does.
class ParseRateTest : public platform::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    main_ = Top();
    field_ = Child(main_, 1000, {10, 10, 90, 30}, WS_CHILD | WS_VISIBLE, kFieldClass);
    ASSERT_NE(field_, 0);
  }

  // Types `text` into the field (as the user left it) and reads it as a Plot click does.
  std::int16_t Parse(const std::string& text, float* rate) {
    SetWindowText(field_, text.c_str());
    return ParseRate(field_, rate);
  }

  static constexpr LPCSTR kFieldClass = "Recorder";
  HWND main_ = 0;
  HWND field_ = 0;
};

struct Row {
  std::string text;
  std::optional<float> stored;  // nullopt: refused
};

TEST_F(ParseRateTest, StoresOnlyAcceptedRatesAndLeavesTheTextAlone) {
  const Row rows[] = {
      {"", 0.0F},
      {".5", 0.5F},
      {"1.0000", 1.0F},
      {"0.29", 0.289999992F},
      {"0.123456", 0.123456001F},  // the 8th character counts
      {"00000001", 1.0F},
      {"0.000001", 0.000000999999997F},
      {"1.000000", 1.0F},
      {"1.000009", std::nullopt},
      {"0.12345x", std::nullopt},
      {"0.1234567", std::nullopt},  // 9 characters
      {"000000000", std::nullopt},
      {std::string(300, '0'), std::nullopt},
      {"1.5", std::nullopt},
      {"0.5 ", std::nullopt},
      {"abc", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("\"" + row.text + "\"");
    const float before = 0.75F;
    float rate = before;
    std::int16_t accepted = Parse(row.text, &rate);
    EXPECT_EQ(accepted, row.stored ? 1 : 0);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(rate), std::bit_cast<std::uint32_t>(row.stored.value_or(before)));
    EXPECT_EQ(platform::WindowText(field_), row.text);
  }
}

TEST_F(ParseRateTest, ARefusalKeepsTheEarlierRate) {
  float rate = 0.0F;
  ASSERT_EQ(Parse("0.70", &rate), 1);
  EXPECT_EQ(rate, 0.699999988F);
  EXPECT_EQ(Parse("0.0.1", &rate), 0);
  EXPECT_EQ(Parse("2", &rate), 0);
  EXPECT_EQ(rate, 0.699999988F);
}

// The text is asked for with room for 8 characters and the NUL, and not at all when it is longer.
TEST_F(ParseRateTest, ReadsWithABufferOfNineOnlyWithinTheLimit) {
  float rate = 0.0F;
  SetWindowText(field_, "0.123456");
  Rec().log.clear();
  ASSERT_EQ(ParseRate(field_, &rate), 1);
  std::vector<WPARAM> capacities;
  for (const auto& logged : Rec().log) {
    if (logged.hwnd == field_ && logged.message == WM_GETTEXT) {
      capacities.push_back(logged.wParam);
    }
  }
  EXPECT_EQ(capacities, std::vector<WPARAM>{9});

  SetWindowText(field_, "0.1234567");
  Rec().log.clear();
  EXPECT_EQ(ParseRate(field_, &rate), 0);
  EXPECT_EQ(Rec().Count(field_, WM_GETTEXTLENGTH), 1U);
  EXPECT_EQ(Rec().Count(field_, WM_GETTEXT), 0U);
}

}  // namespace
