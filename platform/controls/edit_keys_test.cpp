// The edit's desktop keys and clicks, as a table: the text and selection before, the input, the
// text and selection after, with the clipboard and X11's primary selection on both sides. A text
// is written with its selection in it: "0.[25]" has "25" selected (anchor at '[', caret at ']'),
// "0.|25" has the caret after "0." and nothing selected.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "platform/controls/control_test_fixture.h"

namespace platform::testing {
namespace {

// A single parameterised test runs all the rows: it loads a row's text, selection and both
// clipboards into the fixture, lets the row's function drive the scripted screen, and compares the
// outcome with the "after" columns. Parse turns the marked notation into plain text and two
// positions for EM_SETSEL, and Mark turns the EM_GETSEL answer back into it. As EM_GETSEL returns
// ordered ends, an expected text shows where the selection lies but not which end holds the caret.
struct Marked {
  std::string text;
  WORD anchor = 0;
  WORD caret = 0;
};

Marked Parse(const std::string& marked) {
  Marked m;
  for (char c : marked) {
    // The length of the plain text so far, so the marks themselves are not counted: "0.[25]" gives
    // the text "0.25" with anchor 2 and caret 4.
    const auto here = static_cast<WORD>(m.text.size());
    if (c == '|') {
      m.anchor = m.caret = here;
    } else if (c == '[') {
      m.anchor = here;
    } else if (c == ']') {
      m.caret = here;
    } else {
      m.text += c;
    }
  }
  return m;
}

std::string Mark(std::string text, WORD start, WORD end) {
  if (start == end) return text.insert(start, "|");
  // The closing bracket goes in first, because inserting at start would shift end by one. "0.25"
  // with 2 and 4 becomes "0.25]" and then "0.[25]".
  text.insert(end, "]");
  return text.insert(start, "[");
}

// What a row's input may use: the scripted screen and where the edit's characters are.
struct Input {
  HeadlessDisplay& screen;
  // A screen x one pixel inside character n: the boundary before it is the nearest one.
  std::function<std::int16_t(std::size_t n)> x;
  std::int16_t y;
  // The offset dx moves the press by a few pixels without naming another character, for rows that
  // test how far apart two presses may be.
  void Click(std::size_t n, std::int16_t dx = 0) { screen.Click(static_cast<std::int16_t>(x(n) + dx), y); }
  // Two presses within the double-click time, as quick as the script makes them.
  void DoubleClick(std::size_t n) {
    Click(n);
    Click(n);
  }
  void Middle(std::size_t n) { screen.Click(x(n), y, MouseButton::Middle); }
  // The flags after the key are Shift, Control and Alt, in that order.
  void Undo() { screen.Key('Z', false, true); }
};

// One case: the state before, the input and the state after. Both clipboards are compared in each
// row, so a row also proves that its input leaves the other one alone.
struct Row {
  const char* name;
  const char* before;
  const char* clipboard;
  const char* primary;
  std::function<void(Input&)> input;
  const char* after;
  const char* clipboardAfter;
  const char* primaryAfter;
};

// GoogleTest finds this by argument lookup and prints the row's name in failures instead of its
// raw bytes.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }
// Becomes part of the test's name, so row names must be unique within a suite and hold just
// letters, digits and underscores.
std::string RowName(const ::testing::TestParamInfo<Row>& info) { return info.param.name; }

// Rows that expect a refusal rely on this being wider than the fixture's edit.
constexpr char kTooWide[] = "0.12345678901234567890";

class EditDesktopKeys : public ControlTest, public ::testing::WithParamInterface<Row> {};

TEST_P(EditDesktopKeys, LeaveTheTextSelectionAndSelections) {
  const Row& row = GetParam();
  const Marked before = Parse(row.before);
  // The text is set before the selection because WM_SETTEXT puts the caret back to the start. It
  // also clears the undo state, so a row can undo only what its own input did.
  SetWindowText(edit, before.text.c_str());
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(before.anchor, before.caret));
  screen().SetClipboardText(row.clipboard);
  // Setting the selection by message offers nothing to the primary selection, so this value stays
  // until the row's input changes it.
  screen().SetPrimarySelectionText(row.primary);
  // The edit's client starts 1 pixel inside its border, the text 2 pixels further in.
  const auto x = [&](std::size_t n) {
    // Positions are measured in the text the row starts with, not in the text as it stands after
    // earlier input. The last 1 steps inside the character, so that IndexAt picks n and CharAt
    // picks character n.
    return static_cast<std::int16_t>(At(20) + 1 + 2 + Extent(before.text.substr(0, n)) + 1);
  };
  Input input{screen(), x, At(30)};
  row.input(input);
  RunLoop();
  // Text and selection are read after the message loop has run, so that input still queued has
  // taken effect.
  const auto sel = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
  EXPECT_EQ(Mark(Text(edit), LOWORD(sel), HIWORD(sel)), row.after);
  EXPECT_EQ(screen().ClipboardText(), row.clipboardAfter);
  EXPECT_EQ(screen().PrimarySelectionText(), row.primaryAfter);
  // Holds for all rows: the edit keeps or takes the focus, and its parent gets no command.
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_TRUE(Commands().empty());
}

void ShiftInsert(Input& in) { in.screen.Key(VK_INSERT, true); }

// Covers cut, copy and paste. Cutting without a selection must keep "x" on the clipboard, because
// Cut returns before it copies. In the refused rows even the selected "5" survives, because Splice
// tests the finished candidate before it touches the text.
INSTANTIATE_TEST_SUITE_P(
    Clipboard, EditDesktopKeys,
    ::testing::Values(
        Row{"ShiftInsertPastesAtTheCaret", "0.|5", "2", "", ShiftInsert, "0.2|5", "2", ""},
        Row{"ShiftInsertReplacesTheSelection", "0.[5]", "25", "", ShiftInsert, "0.25|", "25", ""},
        Row{"ShiftInsertTakesTheFirstLine", "|", "0.5\r\n7", "", ShiftInsert, "0.5|", "0.5\r\n7", ""},
        Row{"CtrlInsertCopies", "0.[25]", "", "", [](Input& in) { in.screen.Key(VK_INSERT, false, true); },
            "0.[25]", "25", ""},
        Row{"ShiftDeleteCuts", "0.[25]", "", "", [](Input& in) { in.screen.Key(VK_DELETE, true); }, "0.|",
            "25", ""},
        Row{"ShiftDeleteWithoutASelectionDoesNothing", "0.|25", "x", "",
            [](Input& in) { in.screen.Key(VK_DELETE, true); }, "0.|25", "x", ""},
        Row{"ShiftInsertTooWideIsRefusedWhole", "0.[5]", kTooWide, "", ShiftInsert, "0.[5]", kTooWide, ""},
        Row{"CtrlVTooWideIsRefusedWhole", "0.[5]", kTooWide, "",
            [](Input& in) { in.screen.Key('V', false, true); }, "0.[5]", kTooWide, ""}),
    RowName);

// Covers which edits one undo takes back. Each row starts with an empty undo state, so the last
// one shows that Ctrl+Z then leaves text and caret alone.
INSTANTIATE_TEST_SUITE_P(Undo, EditDesktopKeys,
                         ::testing::Values(Row{"CtrlZUndoesTheTypedRun", "0.|", "", "",
                                               [](Input& in) {
                                                 // Both characters belong to one typing run, so a
                                                 // single undo removes "29" and not just the "9".
                                                 in.screen.Type("29");
                                                 in.Undo();
                                               },
                                               "0.|", "", ""},
                                           Row{"UndoingTwiceRedoes", "0.|", "", "",
                                               [](Input& in) {
                                                 in.screen.Type("29");
                                                 in.Undo();
                                                 // The first undo stores "0.29" as the state to go
                                                 // back to, and this one swaps it in again.
                                                 in.Undo();
                                               },
                                               "0.29|", "", ""},
                                           Row{"AltBackspaceUndoesTheBackspaces", "0.29|", "", "",
                                               [](Input& in) {
                                                 in.screen.Key(VK_BACK);
                                                 // The two backspaces go from "0.29" to "0.2" to "0."
                                                 // as one deleting run, whose saved state is the one
                                                 // before the first.
                                                 in.screen.Key(VK_BACK);
                                                 in.screen.Key(VK_BACK, false, false, true);
                                               },
                                               "0.29|", "", ""},
                                           Row{"UndoBringsBackTheReplacedSelection", "0.[5]", "75", "",
                                               [](Input& in) {
                                                 // The paste gives "0.75"; the undo must bring back
                                                 // the selection of "5" as well as the text.
                                                 ShiftInsert(in);
                                                 in.Undo();
                                               },
                                               "0.[5]", "75", ""},
                                           Row{"UndoOfACut", "[0.5]", "", "",
                                               [](Input& in) {
                                                 in.screen.Key(VK_DELETE, true);
                                                 // Undo restores the text but does not touch the
                                                 // clipboard, which keeps the cut "0.5".
                                                 in.Undo();
                                               },
                                               "[0.5]", "0.5", ""},
                                           Row{"UndoTakesBackOnlyTheLastRun", "0.|", "", "",
                                               [](Input& in) {
                                                 in.screen.Type("2");
                                                 // Moving the caret ends the typing run, because the
                                                 // state no longer equals the one the run left. The
                                                 // "1" then starts a new run: "0.1|2" goes back to
                                                 // "0.|2" and the "2" stays.
                                                 in.screen.Key(VK_LEFT);
                                                 in.screen.Type("1");
                                                 in.Undo();
                                               },
                                               "0.|2", "", ""},
                                           Row{"ARefusedPasteIsNoEditToUndo", "0.|", kTooWide, "",
                                               [](Input& in) {
                                                 in.screen.Type("5");
                                                 // The refused paste must leave the undo state as it
                                                 // was, so the undo that follows takes back the typed
                                                 // "5".
                                                 ShiftInsert(in);
                                                 in.Undo();
                                               },
                                               "0.|", kTooWide, ""},
                                           Row{"NothingToUndo", "0.2|5", "", "", [](Input& in) { in.Undo(); },
                                               "0.2|5", "", ""}),
                         RowName);

// Covers clicks, drags and the primary selection. Words are split at spaces alone, so the point in
// "0.29" does not divide the rate, and a press on a blank selects the neighbouring blanks.
INSTANTIATE_TEST_SUITE_P(
    Mouse, EditDesktopKeys,
    ::testing::Values(Row{"DoubleClickSelectsTheRate", "0.2|9", "", "",
                          [](Input& in) { in.DoubleClick(1); },
                          "[0.29]", "", "0.29"},
                      Row{"DoubleClickSelectsOneWord", "ab cd|", "", "",
                          [](Input& in) { in.DoubleClick(4); },
                          "ab [cd]", "", "cd"},
                      Row{"DoubleClickOnABlankSelectsTheBlanks", "ab  cd|", "", "",
                          [](Input& in) { in.DoubleClick(3); },
                          "ab[  ]cd", "", "  "},
                      Row{"SecondClickTooLateOnlyPlacesTheCaret", "0.29|", "", "",
                          [](Input& in) {
                            in.Click(1);
                            // Waiting the full double-click time makes the second press an
                            // ordinary one, which places the caret at 1.
                            in.screen.Pause(GetDoubleClickTime());
                            in.Click(1);
                          },
                          "0|.29", "", ""},
                      Row{"SecondClickNearEnough", "0.29|", "", "",
                          [](Input& in) {
                            in.Click(1);
                            // Two pixels to the side is still close enough to count as a double
                            // click.
                            in.Click(1, 2);
                          },
                          "[0.29]", "", "0.29"},
                      Row{"SecondClickTooFarPlacesTheCaret", "0.29|", "", "",
                          [](Input& in) {
                            in.Click(1);
                            // Two characters further on is too far for a double click, so the
                            // press just moves the caret to 3.
                            in.Click(3);
                          },
                          "0.2|9", "", ""},
                      Row{"ThirdClickPlacesTheCaret", "0.29|", "", "",
                          [](Input& in) {
                            in.DoubleClick(1);
                            // A third quick press counts as a single one. It drops the selection,
                            // yet the primary selection keeps "0.29", because nothing is offered
                            // without a selection.
                            in.Click(1);
                          },
                          "0|.29", "", "0.29"},
                      Row{"DraggedSelectionBecomesPrimary", "0.29|", "", "old",
                          [](Input& in) {
                            // The press sets the anchor at 0, the move takes the caret to 2, and
                            // the release offers "0." as the primary selection.
                            in.screen.MouseDown(in.x(0), in.y);
                            in.screen.MouseMove(in.x(2), in.y);
                            in.screen.MouseUp(in.x(2), in.y);
                          },
                          "[0.]29", "", "0."},
                      Row{"ShiftEndSelectionBecomesPrimary", "0.|29", "", "old",
                          [](Input& in) { in.screen.Key(VK_END, true); }, "0.[29]", "", "29"},
                      Row{"CtrlASelectionBecomesPrimary", "0.29|", "", "old",
                          [](Input& in) { in.screen.Key('A', false, true); }, "[0.29]", "", "0.29"},
                      Row{"MovingTheCaretLeavesPrimary", "0.|29", "", "old",
                          [](Input& in) {
                            // Neither End without Shift nor a click without a drag selects
                            // anything, so "old" must survive both.
                            in.screen.Key(VK_END);
                            in.Click(1);
                          },
                          "0|.29", "", "old"},
                      Row{"MiddleClickPastesPrimaryThere", "0.5|", "", "2", [](Input& in) { in.Middle(2); },
                          "0.2|5", "", "2"},
                      Row{"MiddleClickLeavesTheSelectedText", "[0.5]", "", "9",
                          [](Input& in) { in.Middle(3); }, "0.59|", "", "9"},
                      Row{"MiddleClickTooWideIsRefusedWhole", "0.5|", "", kTooWide,
                          [](Input& in) { in.Middle(2); }, "0.5|", "", kTooWide},
                      Row{"MiddleClickPasteUndone", "0.5|", "", "2",
                          [](Input& in) {
                            in.Middle(2);
                            // The caret returns to the end, where it was before the middle click,
                            // and not to the place of the click.
                            in.Undo();
                          },
                          "0.5|", "", "2"}),
    RowName);

}  // namespace
}  // namespace platform::testing
