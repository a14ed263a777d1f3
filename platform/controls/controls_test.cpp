// The built-in controls driven through the headless display's scripted input: typing and editing
// in "edit", clicks and Space on "button", the white "static", and their pixels.
#include <gtest/gtest.h>

#include "platform/controls/control_test_fixture.h"
#include "platform/gdi/test_surface.h"

namespace platform::testing {
namespace {

// Scripts keys and mouse input, lets RunLoop carry it to the control procedures, then checks the
// edit's text, the WM_COMMANDs the dialog logged, or pixels. SetUp leaves the focus on the edit,
// so typing reaches it without a click. Mouse input takes screen points, hence At() and its
// 100-pixel offset, while the surface is read in the dialog's own coordinates. Painting is
// deferred after an invalidation, so the pixel tests call UpdateWindow before they read the
// changed pixels.
constexpr std::uint32_t kGray = Pixel(128, 128, 128);

TEST_F(ControlTest, TypingARateLeavesThatText) {
  screen().Type("0.25");
  RunLoop();
  EXPECT_EQ(Text(edit), "0.25");
  EXPECT_EQ(GetWindowTextLength(edit), 4);
  // Three bytes hold two characters and the terminating null, so the copy reports 2 and cuts
  // "0.25" to "0.".
  char small[3];
  EXPECT_EQ(GetWindowText(edit, small, 3), 2);
  EXPECT_STREQ(small, "0.");
}

TEST_F(ControlTest, TextWiderThanTheBoxIsRefusedAtTheFirstCharacterThatDoesNotFit) {
  const std::string attempt = "0.12345678901234567890123456789";
  RECT client;
  GetClientRect(edit, &client);
  // The limit is measured with the edit's own device context, so it follows the font. The box is
  // 80 pixels wide, its client 78 inside the border, and the text may take 78 - 4 = 74.
  std::size_t fits = 0;
  while (fits < attempt.size() && Extent(attempt.substr(0, fits + 1)) <= client.right - 4) ++fits;
  // If the whole string fitted, nothing would be refused and the comparison below would pass
  // without testing the limit.
  ASSERT_LT(fits, attempt.size());
  screen().Type(attempt);
  RunLoop();
  EXPECT_EQ(Text(edit), attempt.substr(0, fits));
}

TEST_F(ControlTest, AutoScrollEditTakesLongText) {
  // At 40 pixels this box is half as wide as the fixture's edit, and ES_AUTOHSCROLL is the one
  // style it adds.
  const HWND wide =
      Child(dialog, 7, {20, 110, 60, 130}, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, "edit", "");
  // Typed keys go to the focused window, which until here is the fixture's edit.
  SetFocus(wide);
  const std::string attempt = "a long text for a narrow box";
  screen().Type(attempt);
  RunLoop();
  EXPECT_EQ(Text(wide), attempt);
}

// One table row: the input to script against "abcdef", then the text and clipboard expected
// afterwards. The name also becomes the test's suffix, so it must be unique and hold only
// characters googletest accepts there.
struct EditCase {
  const char* name;
  std::function<void(HeadlessDisplay&)> keys;
  const char* text;
  const char* clipboard;
};

// Found by googletest through argument-dependent lookup, so a failing row is reported by name
// instead of as raw bytes.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class EditKeys : public ControlTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditKeys, LeaveTheExpectedText) {
  // The rows count on the caret standing before the "a" after this call: BackspaceAtStart sends no
  // Home first.
  SetWindowText(edit, "abcdef");
  // Emptied so that an expected "" means the keys copied nothing, whatever was on the clipboard
  // earlier.
  screen().SetClipboardText("");
  GetParam().keys(screen());
  RunLoop();
  EXPECT_EQ(Text(edit), GetParam().text);
  EXPECT_EQ(screen().ClipboardText(), GetParam().clipboard);
}

// In these rows the second argument of Key holds Shift and the third holds Ctrl.
INSTANTIATE_TEST_SUITE_P(Table, EditKeys,
                         ::testing::Values(EditCase{"EndBackspace",
                                                    [](HeadlessDisplay& s) {
                                                      s.Key(VK_END);
                                                      s.Key(VK_BACK);
                                                    },
                                                    "abcde", ""},
                                           EditCase{"HomeDelete",
                                                    [](HeadlessDisplay& s) {
                                                      s.Key(VK_HOME);
                                                      s.Key(VK_DELETE);
                                                    },
                                                    "bcdef", ""},
                                           EditCase{"BackspaceAtStart",
                                                    [](HeadlessDisplay& s) { s.Key(VK_BACK); }, "abcdef", ""},
                                           EditCase{"DeleteAtEnd",
                                                    [](HeadlessDisplay& s) {
                                                      s.Key(VK_END);
                                                      // Right at the end must leave the caret at 6, so
                                                      // that Delete finds nothing to remove.
                                                      s.Key(VK_RIGHT);
                                                      s.Key(VK_DELETE);
                                                    },
                                                    "abcdef", ""},
                                           EditCase{"ShiftSelectionReplaced",
                                                    [](HeadlessDisplay& s) {
                                                      // Two plain moves put the caret at 2, two shifted
                                                      // ones select "cd" up to 4, and the X replaces it:
                                                      // "ab" + "X" + "ef".
                                                      s.Key(VK_RIGHT);
                                                      s.Key(VK_RIGHT);
                                                      s.Key(VK_RIGHT, true);
                                                      s.Key(VK_RIGHT, true);
                                                      s.Type("X");
                                                    },
                                                    "abXef", ""},
                                           EditCase{"LeftCollapsesSelection",
                                                    [](HeadlessDisplay& s) {
                                                      s.Key(VK_END);
                                                      s.Key(VK_LEFT, true);
                                                      s.Key(VK_LEFT, true);
                                                      // The selection runs from 6 back to 4. A plain Left
                                                      // only drops it and leaves the caret at 4; a further
                                                      // step to 3 would give "abc-def".
                                                      s.Key(VK_LEFT);
                                                      s.Type("-");
                                                    },
                                                    "abcd-ef", ""},
                                           EditCase{"SelectAllAndType",
                                                    [](HeadlessDisplay& s) {
                                                      s.Key('A', false, true);
                                                      s.Type("q");
                                                    },
                                                    "q", ""},
                                           EditCase{"CopyPaste",
                                                    [](HeadlessDisplay& s) {
                                                      s.Key(VK_RIGHT, true);
                                                      s.Key(VK_RIGHT, true);
                                                      s.Key('C', false, true);
                                                      // End drops the selection of "ab" and moves to 6, so
                                                      // the paste appends; with the selection still there
                                                      // it would replace "ab" by itself.
                                                      s.Key(VK_END);
                                                      s.Key('V', false, true);
                                                    },
                                                    "abcdefab", "ab"},
                                           EditCase{"Cut",
                                                    [](HeadlessDisplay& s) {
                                                      s.Key('A', false, true);
                                                      s.Key('X', false, true);
                                                    },
                                                    "", "abcdef"},
                                           EditCase{"EnterTabEscapeIgnored",
                                                    [](HeadlessDisplay& s) {
                                                      // These keys can also arrive as control characters,
                                                      // which must not be inserted into the text.
                                                      s.Key(VK_RETURN);
                                                      s.Key(VK_TAB);
                                                      s.Key(VK_ESCAPE);
                                                    },
                                                    "abcdef", ""}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ControlTest, EnterAndTabInTheEditNeitherPressAButtonNorMoveTheFocus) {
  screen().Type("0.5");
  screen().Key(VK_RETURN);
  screen().Key(VK_TAB);
  RunLoop();
  // The fixture has a BS_DEFPUSHBUTTON, but that style only changes the button's frame; Enter in
  // the edit does not reach it.
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(GetFocus(), edit);
}

TEST_F(ControlTest, ClickPlacesTheCaretAtTheNearestBoundary) {
  SetWindowText(edit, "abcdef");
  // The edit's client starts 1 pixel inside its border; the text 2 pixels further in.
  const std::int16_t x = static_cast<std::int16_t>(At(20) + 1 + 2 + Extent("ab") + 1);
  // One pixel past the boundary between "b" and "c", so the nearest caret position is 2 and the X
  // lands there.
  screen().Click(x, At(30));
  screen().Type("X");
  RunLoop();
  EXPECT_EQ(Text(edit), "abXcdef");
}

TEST_F(ControlTest, ClickOnAButtonSendsOneCommandWithItsIdAndTakesTheFocus) {
  screen().Click(At(60), At(80));
  RunLoop();
  const std::vector<Logged> commands = Commands();
  ASSERT_EQ(commands.size(), 1u);
  // The id of the OK button, IDOK, is 1. The lParam carries the button's handle in its low word
  // and the notification code in its high word.
  EXPECT_EQ(commands[0].wParam, 1u);
  EXPECT_EQ(LOWORD(static_cast<DWORD>(commands[0].lParam)), ok);
  EXPECT_EQ(HIWORD(static_cast<DWORD>(commands[0].lParam)), BN_CLICKED);
  EXPECT_EQ(GetFocus(), ok);
}

TEST_F(ControlTest, PressDraggedOffAndReleasedOutsideSendsNone) {
  screen().MouseDown(At(60), At(80));
  // (150, 130) lies below both buttons, which end at 95. The capture taken on the press still
  // brings the release to OK, which finds the point outside its client and sends nothing.
  screen().MouseMove(At(150), At(130));
  screen().MouseUp(At(150), At(130));
  // Dragged off and back in still clicks.
  screen().MouseDown(At(150), At(80));
  // Leaving only releases the pressed look; tracking goes on until the button comes up, and the
  // release point alone decides the click. The single command is therefore Cancel's, id 2.
  screen().MouseMove(At(10), At(10));
  screen().MouseMove(At(150), At(80));
  screen().MouseUp(At(150), At(80));
  RunLoop();
  const std::vector<Logged> commands = Commands();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, 2u);
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(ControlTest, SpaceClicksTheFocusedButton) {
  SetFocus(cancel);
  // Key has to deliver both press and release: the button arms on WM_KEYDOWN and sends its command
  // on WM_KEYUP.
  screen().Key(VK_SPACE);
  RunLoop();
  const std::vector<Logged> commands = Commands();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, 2u);
}

TEST_F(ControlTest, WhiteStaticIsWhiteAfterInvalidateAndUpdate) {
  const auto surface = WindowSurface(dialog);
  // Paint red over the static and around it, through the dialog's own device context.
  const HDC dc = GetDC(dialog);
  const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // Ten pixels beyond the static on each side, so the last checks can show that its repaint stays
  // inside its own rectangle.
  const RECT around{210, 10, 290, 130};
  FillRect(dc, &around, red);
  DeleteObject(red);
  ReleaseDC(dialog, dc);
  // Proves the red really covered the static; otherwise the white found below could be left from
  // the first paint.
  ASSERT_EQ(surface->At(220, 20), Pixel(255, 0, 0));
  InvalidateRect(white, nullptr, TRUE);
  UpdateWindow(white);
  for (int y = 20; y < 120; ++y) {
    for (int x = 220; x < 280; ++x) ASSERT_EQ(surface->At(x, y), kWhite) << x << "," << y;
  }
  EXPECT_EQ(surface->At(219, 20), Pixel(255, 0, 0));  // outside the static: untouched
  EXPECT_EQ(surface->At(280, 119), Pixel(255, 0, 0));
}

TEST_F(ControlTest, ButtonsShowDefaultFramePressedLookAndRelease) {
  const auto surface = WindowSurface(dialog);
  // Default button: a second black frame inside the outer one; the plain one has its highlight
  // there.
  EXPECT_EQ(surface->At(21, 80), kBlack);
  EXPECT_EQ(surface->At(121, 80), kWhite);
  screen().MouseDown(At(160), At(80));
  RunLoop();  // runs out of script with the mouse held down
  // The press only marks the button for repainting, so the surface keeps the old face until this
  // call.
  UpdateWindow(dialog);
  EXPECT_EQ(surface->At(121, 80), kGray);  // pressed: shadow on the top-left
  screen().MouseUp(At(160), At(80));
  RunLoop();
  UpdateWindow(dialog);
  EXPECT_EQ(surface->At(121, 80), kWhite);
}

TEST_F(ControlTest, CaretBlinksWhileTheEditHasTheFocus) {
  const auto surface = WindowSurface(dialog);
  // Empty text: the caret stands at the left margin, vertically in the middle.
  const int x = 20 + 1 + 2;
  const int y = 20 + 12;
  EXPECT_EQ(surface->At(x, y), kBlack);
  std::vector<std::uint32_t> seen;
  // The two pauses pin the blink period: one toggle must fall within 600 and exactly two within
  // 1130. With a period of 530 they come at 530 and 1060, giving off, then on.
  screen().Pause(600);
  RunLoop();
  UpdateWindow(dialog);
  EXPECT_EQ(surface->At(x, y), kWhite);  // off after one blink period
  screen().Pause(530);
  RunLoop();
  UpdateWindow(dialog);
  EXPECT_EQ(surface->At(x, y), kBlack);
  // The caret was just seen lit, so white afterwards comes from losing the focus and not from the
  // dark half of a blink.
  SetFocus(ok);
  UpdateWindow(dialog);
  EXPECT_EQ(surface->At(x, y), kWhite);
}

}  // namespace
}  // namespace platform::testing
