// The typing cursor on the terminals the suite meets: menus hide it, and every field entered
// afterwards shows it again at the end of its text. Some terminals' "very visible" cursor
// only changes the cursor's shape and leaves a hidden one hidden (screen, tmux), others have
// none at all (vt220).
#include <string>

#include "e2e/suite_drive.h"

namespace e2e {
namespace {

testing::AssertionResult CursorShownAt(Terminal& term, int row, int col) {
  return term.WaitUntil(
      [&] { return term.CursorVisible() && term.CursorRow() == row && term.CursorCol() == col; },
      "the cursor shown at row " + std::to_string(row) + ", column " + std::to_string(col));
}

testing::AssertionResult CursorHidden(Terminal& term) {
  return term.WaitUntil([&] { return !term.CursorVisible(); }, "the cursor hidden");
}

class TypingCursor : public testing::TestWithParam<const char*> {
 protected:
  Terminal Start() {
    suite.SignedOn();
    Options options = suite.Wirepost();
    options.term = GetParam();
    return Terminal(options);
  }
  SuiteDrive suite;
};

// The time and the date of a scheduled connection, each entered after the cursor was hidden.
TEST_P(TypingCursor, ScheduleTimeAndDateFields) {
  Terminal term = Start();
  ASSERT_TRUE(term.WaitForText("Exit to DOS"));
  ASSERT_TRUE(CursorHidden(term)) << "the main menu";
  term.Send(keys::F(2));
  ASSERT_TRUE(term.WaitForText("Auto Send & Receive"));
  term.Send(keys::F(3));
  ASSERT_TRUE(term.WaitForText("ESTABLISH CONNECTION NOW OR LATER"));
  ASSERT_TRUE(CursorHidden(term));
  term.Send(keys::F(9));
  ASSERT_TRUE(term.WaitForText("Enter Time to Start Transmission:"));
  // The field holds the time shown (HH:MM): the cursor stands after it.
  EXPECT_TRUE(CursorShownAt(term, 7, 42)) << term.Dump();

  // The time unchanged is refused with the cursor hidden; the field is then offered again.
  term.Send(keys::kEnter);
  ASSERT_TRUE(term.WaitForTextAtCell(1, 65, "INVALID TIME"));
  EXPECT_TRUE(CursorHidden(term));
  ASSERT_TRUE(term.WaitForTextGone("INVALID TIME"));
  EXPECT_TRUE(CursorShownAt(term, 7, 42)) << term.Dump();

  term.Send(keys::kDel);
  term.Send("12:75\r");
  ASSERT_TRUE(term.WaitForText("Enter Date to Start Transmission:"));
  EXPECT_TRUE(CursorShownAt(term, 13, 46)) << term.Dump();
  term.Send(keys::kDel);
  term.Send("13-01-1987\r");
  ASSERT_TRUE(term.WaitForTextAtCell(1, 65, "INVALID DATE"));
  EXPECT_TRUE(CursorHidden(term));
  ASSERT_TRUE(term.WaitForTextGone("INVALID DATE"));
  EXPECT_TRUE(CursorShownAt(term, 13, 46)) << term.Dump();

  term.Send(keys::F(10));
  ASSERT_TRUE(term.WaitForText("Exit to DOS"));
  EXPECT_TRUE(CursorHidden(term));
}

// A code field of the filing program, after its menus.
TEST_P(TypingCursor, FilingCodeField) {
  Terminal term = Start();
  ASSERT_TRUE(term.WaitForText("Exit to DOS"));
  term.Send(keys::F(5));
  ASSERT_TRUE(term.WaitForText("OTHER BOXES"));
  ASSERT_TRUE(CursorHidden(term)) << "the box menu";
  term.Send(keys::F(2));
  ASSERT_TRUE(term.WaitForText("Read Message(s)"));
  EXPECT_TRUE(CursorHidden(term)) << "the box action menu";
  term.Send(keys::F(2));
  ASSERT_TRUE(term.WaitForText("Enter starting message number:"));
  EXPECT_TRUE(CursorShownAt(term, 25, 31)) << term.Dump();
  term.Send("12");
  EXPECT_TRUE(CursorShownAt(term, 25, 33)) << term.Dump();
}

INSTANTIATE_TEST_SUITE_P(Terminals, TypingCursor,
                         testing::Values("xterm-256color", "tmux-256color", "screen", "linux",
                                         "vt220"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace e2e
