// The rate field as the user meets it: text typed into a real edit control of the headless
// display, read by ParseRate, and a refused text answered by the Range Error box.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>

#include "experiment/parse_rate.h"
#include "platform/api/message.h"
#include "platform/api/window.h"
#include "platform/controls/control_test_fixture.h"
#include "platform/controls/message_box.h"

namespace {

// The fixture's dialog stands for the main window; the rate field scrolls, so any text can be typed.
class RateFieldTest : public platform::testing::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    field = Child(dialog, 1001, {20, 130, 120, 155}, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                  "edit", "");
    ASSERT_NE(field, 0);
  }
  void TearDown() override {
    platform::OnMessageBox(nullptr);
    ControlTest::TearDown();
  }

  void TypeIntoField(const std::string& text) {
    SetWindowText(field, "");
    SetFocus(field);
    screen().Type(text);
    RunLoop();
    ASSERT_EQ(Text(field), text);
  }

  HWND field = 0;
};

TEST_F(RateFieldTest, TypedTextsAcceptedOrRefusedAndLeftAsTyped) {
  struct Row {
    std::string text;
    std::optional<float> stored;
  };
  const Row rows[] = {
      {"0.29", 0.289999992F},     {"0.123456", 0.123456001F}, {"00000001", 1.0F},
      {"1.000009", std::nullopt}, {"0.12345x", std::nullopt}, {"0.1234567", std::nullopt},
      {"-0.5", std::nullopt},     {"0.5 ", std::nullopt},     {"", 0.0F},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("\"" + row.text + "\"");
    TypeIntoField(row.text);
    float rate = 0.75F;
    EXPECT_EQ(ParseRate(field, &rate), row.stored ? 1 : 0);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(rate), std::bit_cast<std::uint32_t>(row.stored.value_or(0.75F)));
    EXPECT_EQ(Text(field), row.text);
  }
}

// An accepted rate, then a refused text: the box comes up over the main window with its caption
// and OK, Enter dismisses it, and the earlier rate and the typed text stay.
TEST_F(RateFieldTest, ARefusedTextGetsTheRangeErrorBox) {
  float rate = 0.0F;
  TypeIntoField("0.70");
  ASSERT_EQ(ParseRate(field, &rate), 1);
  TypeIntoField("1.5");
  ASSERT_EQ(ParseRate(field, &rate), 0);

  int boxes = 0;
  platform::OnMessageBox([&](HWND box, HWND owner) {
    ++boxes;
    EXPECT_EQ(owner, dialog);
    char caption[32] = {};
    GetWindowText(box, caption, sizeof caption);
    EXPECT_STREQ(caption, "Range Error");
    EXPECT_NE(GetDlgItem(box, IDOK), 0);
    EXPECT_FALSE(IsWindowEnabled(dialog));
    screen().Key(VK_RETURN);
  });
  ShowRangeError(dialog);
  EXPECT_EQ(boxes, 1);
  EXPECT_TRUE(IsWindowEnabled(dialog));
  EXPECT_EQ(rate, 0.699999988F);
  EXPECT_EQ(Text(field), "1.5");
}

}  // namespace
