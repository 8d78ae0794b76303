// The message reader: its status line, pages of 15 lines in rows 1 to 24, the action pop-up
// and the keys.
#include "messages_fixture.h"

namespace boxer_tests {
namespace {

using boxer::Screen;
using host::keys::kPgDn;

// The script holds no keys, so Read ends when the reader asks for one, and the screen stays as it
// stood at that moment. Here scriptRanOut means the reader was still waiting, not that it
// returned.
TEST_F(MessagesTest, ReaderShowsTheStatusLineAndTheFirstFifteenLines) {
  Box("IN.BOX", {{"MSG1", Numbered(40)}});
  Ended ended = Read(1);
  EXPECT_TRUE(ended.scriptRanOut);
  EXPECT_TRUE(t.Shows(25, 1, "F1 = Action Commands  F10 = Exit"));
  EXPECT_TRUE(t.Shows(25, 60, "PgDn = Down 12 Lines"));
  EXPECT_TRUE(t.Shows(25, 35, "READING MSG1"));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 25, 35, 12, kit::Black, kit::White));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 25, 1, 20, kit::BrightWhite, kit::Black));
  for (int i = 1; i <= 15; ++i) EXPECT_TRUE(t.Shows(i, 1, "line " + std::to_string(i) + " "));
  EXPECT_TRUE(t.Shows(16, 1, std::string(80, ' ')));
  EXPECT_EQ(t.screen.beeps, 0);
  EXPECT_EQ(t.display.CursorRow(), 16);
}

// No clock shows here: the reader asks for its key alone, and is not woken while it waits.
TEST_F(MessagesTest, TheReaderWaitsForItsKeyWithoutAskingForTheClock) {
  Box("IN.BOX", {{"MSG1", Numbered(40)}});
  t.keys.Wait(5).Key(kPgDn).Wait(5);
  Read(1);
  EXPECT_TRUE(t.Shows(1, 1, "line 8 "));  // the second page came
  // The waits on both sides of the key must have made the reader poll many times; without this
  // check a reader that never waited would pass the next one as well.
  EXPECT_GT(t.keys.polls, 10);
  EXPECT_EQ(t.keys.tickPolls, 0);
}

TEST_F(MessagesTest, PagesScrollRowsOneToTwentyFourAndLeaveTheStatusLine) {
  Box("IN.BOX", {{"MSG1", Numbered(40)}});
  t.keys.Key(kPgDn).Key(kPgDn);
  Read(1);
  // 45 lines asked for, 40 there: rows 1-23 hold lines 18-40, the cursor waits on row 24.
  EXPECT_TRUE(t.Shows(1, 1, "line 18 "));
  EXPECT_TRUE(t.Shows(23, 1, "line 40 "));
  EXPECT_TRUE(t.Shows(24, 1, std::string(80, ' ')));
  EXPECT_TRUE(t.Shows(25, 35, "READING MSG1"));
  EXPECT_EQ(t.screen.beeps, 1);  // the end was met on the third page
}

// The reader stops after 15 lines without looking for a sixteenth, so the end is met only when
// PgDn asks for more. The count was 0 after the first run, so the one beep belongs to the key.
TEST_F(MessagesTest, ExactlyFifteenLinesShowWithoutABeepAndTheFirstPgDnOnlyBeeps) {
  Box("IN.BOX", {{"MSG1", Numbered(15)}});
  Read(1);
  EXPECT_EQ(t.screen.beeps, 0);
  EXPECT_TRUE(t.Shows(15, 1, "line 15"));
  auto before = t.display.RowText(16);
  t.keys.Key(kPgDn);
  Call([&] { return boxer::ReadMessage(state, 1); });
  EXPECT_EQ(t.screen.beeps, 1);
  EXPECT_TRUE(t.Shows(15, 1, "line 15"));
  EXPECT_EQ(t.display.RowText(16), before);
  EXPECT_EQ(t.display.CursorRow(), 16);
}

// Here the very first page already asks for a line that is not there, so the beep comes without
// any key.
TEST_F(MessagesTest, AnEmptyMessageShowsAnEmptyPageAndBeepsOnce) {
  Box("IN.BOX", {{"EMPTY", {}}});
  Read(1);
  EXPECT_EQ(t.screen.beeps, 1);
  for (int row = 1; row <= 24; ++row) EXPECT_TRUE(t.Shows(row, 1, std::string(80, ' ')));
  EXPECT_TRUE(t.Shows(25, 35, "READING EMPTY"));
}

// Every cell of the screen, for comparing two screens whole.
std::vector<host::Cell> Cells(const host::Display& d) {
  std::vector<host::Cell> cells;
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) cells.push_back(d.At(row, col));
  return cells;
}

class ReaderPopUp : public MessagesTest {
 protected:
  ReaderPopUp() {
    Lines wide;
    for (int i = 1; i <= 40; ++i) wide.push_back(std::string(80, static_cast<char>('A' + i % 26)));
    Box("IN.BOX", {{"MSG1", wide}, {"MSG2", {"second"}}});
  }
  // A fresh reader on message 1 playing the keys, from the colours the reader leaves.
  Ended Play(const std::vector<std::string>& keys) {
    t.display.SetColour(kit::BrightWhite, kit::Black);
    for (const auto& key : keys) t.keys.Key(key);
    return Read(1);
  }
};

TEST_F(ReaderPopUp, ListsTheActionKeysInTwoLaddersOverThePage) {
  Play({F(1)});
  EXPECT_TRUE(t.Shows(3, 39, "ACTION COMMANDS"));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 3, 39, 15, kit::Black, kit::White));
  EXPECT_EQ(static_cast<unsigned char>(t.CellAt(3, 37).ch), 201);  // frame rows 3-15, cols 37-80
  EXPECT_EQ(static_cast<unsigned char>(t.CellAt(15, 80).ch), 188);
  EXPECT_TRUE(t.Shows(4, 39, "┌───┐"));
  EXPECT_TRUE(t.Shows(5, 39, "│F1 │  ACTIONS"));
  EXPECT_TRUE(t.Shows(6, 39, "├───┤"));
  EXPECT_TRUE(t.Shows(7, 39, "│F3 │  FORWARD"));
  EXPECT_TRUE(t.Shows(9, 39, "│F5 │  MODIFY"));
  EXPECT_TRUE(t.Shows(11, 39, "│F7 │  PRINT"));
  EXPECT_TRUE(t.Shows(13, 39, "│F9 │  PURGE"));
  EXPECT_TRUE(t.Shows(14, 39, "└───┘"));
  EXPECT_TRUE(t.Shows(5, 55, "│F2 │  NEXT MESSAGE"));
  EXPECT_TRUE(t.Shows(7, 55, "│F4 │  FILE"));
  EXPECT_TRUE(t.Shows(9, 55, "│F6 │  ANSWER"));
  EXPECT_TRUE(t.Shows(11, 55, "│F8 │  RE-READ"));
  EXPECT_TRUE(t.Shows(13, 55, "│F10│  RETURN TO MESSAGE"));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 9, 62, 6, kit::LightGreen, kit::Black));
  EXPECT_TRUE(t.Shows(16, 1, std::string(80, ' ')));  // the page goes on below it
  EXPECT_EQ(t.display.CursorRow(), 16);
  EXPECT_EQ(t.display.CursorCol(), 1);
  EXPECT_TRUE(t.display.CursorVisible());
  EXPECT_GT(t.screen.animationSteps, 0);
}

TEST_F(ReaderPopUp, F1AgainDoesNothing) {
  Play({F(1)});
  auto once = Cells(t.display);
  int steps = t.screen.animationSteps;
  Play({F(1), F(1)});
  EXPECT_EQ(Cells(t.display), once);
  // The step count runs on over both runs: the first adds steps, and the second may add the same
  // once more. If the second F1 drew again, the total would be three times steps.
  EXPECT_EQ(t.screen.animationSteps, 2 * steps);  // the second run drew it once only
}

TEST_F(ReaderPopUp, F10ClosesOnlyThePopUpAndRestoresThePageExactly) {
  Play({});
  auto page = Cells(t.display);
  Ended ended = Play({F(1), F(10)});
  EXPECT_TRUE(ended.scriptRanOut);  // still reading
  EXPECT_EQ(Cells(t.display), page);
  EXPECT_EQ(t.display.CursorRow(), 16);
  EXPECT_FALSE(state.reader.popupShown);

  ended = Play({F(1), F(10), F(10)});
  EXPECT_EQ(ended.returned, Screen::BoxActionMenu);
}

TEST_F(ReaderPopUp, PgDnClosesThePopUpAndPrintsTheNextPageBelowTheRestoredText) {
  Play({kPgDn});
  auto twoPages = Cells(t.display);
  // Equal screens mean the covered text was put back before the page scrolled; otherwise parts of
  // the frame would have moved up with it.
  Play({F(1), kPgDn});
  EXPECT_EQ(Cells(t.display), twoPages);
  EXPECT_FALSE(state.reader.popupShown);
  EXPECT_EQ(t.display.CursorRow(), 24);
}

TEST_F(ReaderPopUp, ActionKeysActWhileItIsShown) {
  Ended ended = Play({F(1), F(2)});
  EXPECT_EQ(ended.returned, Screen::Reader);
  EXPECT_EQ(state.reader.n, 2);
  // F8 comes back as Screen::Reader with the number unchanged: reading again means running the
  // reader anew, as F2 does with the next number.
  ended = Play({F(1), F(8)});
  EXPECT_EQ(ended.returned, Screen::Reader);
  EXPECT_EQ(state.reader.n, 1);
}

TEST_F(MessagesTest, F2ShowsTheNextMessageAndOnTheLastOneNoMoreMessages) {
  Box("IN.BOX", {{"MSG1", {"first"}}, {"MSG2", {"second"}}});
  t.keys.Key(F(2));
  EXPECT_EQ(Read(1).returned, Screen::Reader);
  EXPECT_EQ(state.reader.n, 2);
  t.keys.Key(host::keys::kPgDn);
  Read(state.reader.n);
  EXPECT_TRUE(t.Shows(1, 1, "second "));
  EXPECT_TRUE(t.Shows(25, 35, "READING MSG2"));

  // The x is passed over at the prompt and only the space leaves it. The run after this one has no
  // space, so it stops at the prompt with the notice still on the screen.
  t.keys.Key(F(2)).Key("x").Key(kSpace);
  Ended ended = Read(2);
  EXPECT_EQ(ended.returned, Screen::BoxActionMenu);
  t.keys.Key(F(2));
  Read(2);
  EXPECT_TRUE(t.Shows(1, 1, "No more messages."));
  EXPECT_TRUE(t.Shows(2, 1, "PRESS SPACE BAR TO CONTINUE."));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 2, 7, 9, kit::Black, kit::White));
}

TEST_F(MessagesTest, OtherKeysAreIgnoredWithoutABeep) {
  // With 20 lines a second page would meet the end and beep, so the silence also shows that none
  // of these keys turned the page.
  Box("IN.BOX", {{"MSG1", Numbered(20)}});
  t.keys.Key("a").Key(kEnter).Key(host::keys::kUp).Key(kEsc);
  EXPECT_TRUE(Read(1).scriptRanOut);
  EXPECT_EQ(t.screen.beeps, 0);
}

TEST_F(MessagesTest, AMessageThatCannotBeOpenedGoesBackToTheBoxActionMenu) {
  Box("IN.BOX", {{"MSG1", {"first"}}});
  // The file goes after the box was set up, so the reader fails at opening it; the space answers
  // the error's prompt.
  fs::remove(Path("IN.BOX/MSG1"));
  t.keys.Key(kSpace);
  EXPECT_EQ(Read(1).returned, Screen::BoxActionMenu);
}

}  // namespace
}  // namespace boxer_tests
