// Moving back and forth in the reader: PgUp, Home and End leave exactly the screen PgDn would
// have left at that place, and the position "n of M" on the status line where it fits.
#include <algorithm>

#include "messages_fixture.h"

namespace boxer_tests {
namespace {

using host::keys::kEnd;
using host::keys::kHome;
using host::keys::kPgDn;
using host::keys::kPgUp;

// Cells come row by row, 2000 in all; Text relies on this order to cut the rows at 80.
std::vector<host::Cell> Cells(const host::Display& d) {
  std::vector<host::Cell> cells;
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) cells.push_back(d.At(row, col));
  return cells;
}

// Lines of every length that matters to the rows a line takes: empty, one row to the last
// column, one character into a second row, and several rows.
Lines MixedLines(int n) {
  const std::vector<size_t> lengths = {5, 0, 79, 80, 81, 200, 12, 160, 1};
  Lines lines;
  for (int i = 1; i <= n; ++i) {
    std::string line = "line " + std::to_string(i) + " ";
    line.resize(std::max(line.size(), lengths[static_cast<size_t>(i) % lengths.size()]), '=');
    lines.push_back(line);
  }
  return lines;
}

// The characters of a screen of cells, a row a line, for a failure message.
std::string Text(const std::vector<host::Cell>& cells) {
  std::string text;
  for (size_t i = 0; i < cells.size(); ++i) {
    text += static_cast<char>(cells[i].ch);
    if (i % 80 == 79) text += "|\n";
  }
  return text;
}

class ReaderMovement : public MessagesTest {
 protected:
  // A fresh reader on message 1 playing the keys; the screen, the cursor and the beeps it
  // leaves, and the page PgDn prints next from there.
  struct Seen {
    std::vector<host::Cell> cells;
    int cursorRow = 0, beeps = 0;
    std::vector<host::Cell> afterPgDn;
  };
  // A run ends when its keys are used up, so the page after the keys cannot be asked for in the
  // same run. Play therefore goes through the message twice, the second time with PgDn added, and
  // the keys must lead to the same place both times.
  Seen Play(const Lines& message, const std::vector<std::string>& keys) {
    Box("IN.BOX", {{"MSG1", message}});
    Seen seen;
    for (const auto& key : keys) t.keys.Key(key);
    t.screen.beeps = 0;
    // The colour set on the display outlasts a run. Setting it before each one keeps a colour left
    // by the run before out of the cells being compared.
    t.display.SetColour(kit::BrightWhite, kit::Black);
    Read(1);
    // Screen, cursor and beeps have to be taken here, before the second run draws over them and
    // adds its own beeps.
    seen.cells = Cells(t.display);
    seen.cursorRow = t.display.CursorRow();
    seen.beeps = t.screen.beeps;
    for (const auto& key : keys) t.keys.Key(key);
    t.keys.Key(kPgDn);
    t.display.SetColour(kit::BrightWhite, kit::Black);
    Read(1);
    seen.afterPgDn = Cells(t.display);
    return seen;
  }
};

TEST_F(ReaderMovement, PgUpLeavesTheScreenThatOnePageFewerLeft) {
  struct Case {
    const char* name;
    Lines message;
    std::vector<std::string> keys, sameAs;
  };
  // The keys and sameAs of a case end on the same page by different ways: three PgDn and two PgUp,
  // for instance, must match a single PgDn.
  const std::vector<Case> cases = {
      {"third page back to the second", Numbered(60), {kPgDn, kPgDn, kPgUp}, {kPgDn}},
      {"second page back to the first", Numbered(60), {kPgDn, kPgUp}, {}},
      {"long lines wrap as they did", MixedLines(70), {kPgDn, kPgDn, kPgDn, kPgUp}, {kPgDn, kPgDn}},
      {"twice back", MixedLines(70), {kPgDn, kPgDn, kPgDn, kPgUp, kPgUp}, {kPgDn}},
      {"from a short last page", Numbered(40), {kPgDn, kPgDn, kPgUp}, {kPgDn}},
      {"from the end", Numbered(40), {kEnd, kPgUp}, {kPgDn}},
  };
  for (const Case& c : cases) {
    Seen moved = Play(c.message, c.keys);
    Seen paged = Play(c.message, c.sameAs);
    EXPECT_EQ(moved.cells, paged.cells) << c.name << "\n" << Text(moved.cells);
    EXPECT_EQ(moved.cursorRow, paged.cursorRow) << c.name;
    // Equal screens could hide a wrong position in the file, so the page that PgDn prints next is
    // compared too.
    EXPECT_EQ(moved.afterPgDn, paged.afterPgDn) << c.name << ": PgDn goes on from there";
  }
}

TEST_F(ReaderMovement, PgUpOnTheFirstPageOnlyBeeps) {
  Seen first = Play(Numbered(40), {});
  Seen back = Play(Numbered(40), {kPgUp});
  EXPECT_EQ(back.cells, first.cells);
  EXPECT_EQ(back.beeps, 1);
  Seen shortOne = Play(Numbered(5), {kPgUp});
  // A message of 5 lines is at its end as soon as it opens and beeps for that; one of 40 lines
  // does not, which leaves just the beep of PgUp above.
  EXPECT_EQ(shortOne.beeps, 2) << "the short page's own beep, then PgUp's";
}

TEST_F(ReaderMovement, HomeShowsTheFirstPageAsTheMessageOpenedWithIt) {
  for (const Lines& message : {Numbered(60), MixedLines(50)}) {
    Seen opened = Play(message, {});
    Seen home = Play(message, {kPgDn, kPgDn, kHome});
    EXPECT_EQ(home.cells, opened.cells) << Text(home.cells);
    EXPECT_EQ(home.afterPgDn, opened.afterPgDn);
    // Two PgDn do not reach the end of either message, so a beep here could only come from moving
    // wrongly.
    EXPECT_EQ(home.beeps, 0);
  }
  EXPECT_EQ(Play(Numbered(60), {kHome}).beeps, 0) << "Home on the first page changes nothing";
}

TEST_F(ReaderMovement, EndShowsWhatPagingToTheEndShowsWithoutItsBeep) {
  struct Case {
    const char* name;
    Lines message;
    std::vector<std::string> paging;
  };
  const std::vector<Case> cases = {
      {"several pages", Numbered(50), {kPgDn, kPgDn, kPgDn}},
      {"long lines", MixedLines(52), {kPgDn, kPgDn, kPgDn}},
      {"less than the text area after the first page", Numbered(20), {kPgDn}},
      {"one page only", Numbered(12), {}},
  };
  for (const Case& c : cases) {
    Seen end = Play(c.message, {kEnd});
    Seen paged = Play(c.message, c.paging);
    EXPECT_EQ(end.cells, paged.cells) << c.name << "\n" << Text(end.cells);
    EXPECT_EQ(end.cursorRow, paged.cursorRow) << c.name;
    // Paging to the end beeps and End does not, so beeps are not compared with the paged run. The
    // 12 lines fit on the first page, and the one beep there is from opening the message.
    EXPECT_EQ(end.beeps, c.message.size() < 15 ? 1 : 0) << c.name;
    // With the whole message shown, the added PgDn must leave each cell as it was.
    EXPECT_EQ(end.afterPgDn, end.cells) << c.name << ": nothing is left for PgDn";
  }
  Box("IN.BOX", {{"MSG1", Numbered(50)}});
  t.keys.Key(kEnd).Key(kPgDn);
  t.screen.beeps = 0;
  Read(1);
  // End itself is silent, so the one beep counted is that of PgDn.
  EXPECT_EQ(t.screen.beeps, 1) << "PgDn at the end beeps as before";
}

TEST_F(ReaderMovement, TheMovingKeysCloseThePopUpFirst) {
  for (const std::string& key : {kPgUp, kHome, kEnd}) {
    Seen without = Play(Numbered(60), {kPgDn, kPgDn, key});
    // The pop-up opens over the third page. One press of the key has to close it and move as well,
    // or the screen would differ from the run without F1.
    Seen with = Play(Numbered(60), {kPgDn, kPgDn, F(1), key});
    EXPECT_EQ(with.cells, without.cells) << Text(with.cells);
    EXPECT_FALSE(state.reader.popupShown);
  }
}

TEST_F(ReaderMovement, AMessageGoneWhenPagingBackIsReportedAsOneThatCannotBeRead) {
  Box("IN.BOX", {{"MSG1", Numbered(40)}});
  // The file goes while the pop-up opens over the second page; PgUp must open it again.
  t.screen.onAnimationStep = [&](const host::Display&) { fs::remove(Path("IN.BOX/MSG1")); };
  // Removing the file at more than one step of the opening does no harm, since fs::remove just
  // returns false when it is gone. The second page was read before that, so the failure comes from
  // PgUp.
  t.keys.Key(kPgDn).Key(F(1)).Key(kPgUp);
  EXPECT_TRUE(Read(1).scriptRanOut);
  EXPECT_TRUE(ScreenHolds("Error opening file for Read.")) << t.Dump();
  EXPECT_TRUE(ScreenHolds("PRESS SPACE BAR TO CONTINUE."));
}

TEST_F(MessagesTest, TheStatusLineShowsThePositionWhereItHasRoom) {
  struct Case {
    const char* name;
    std::string file;
    int messages, n;
    std::string position;  // after "READING " + file, in 15 on 0; "" when there is no room
  };
  // Name and position share columns 35 to 59, 25 in all. READING OUT.007 takes 15 and leaves 10: "
  // 250 of 350" needs 11, so the short form with 8 is used. READING IN011526.003 takes 20 and
  // leaves 5: " 3/9" fits with 4, but " 12/40" needs 6 and is left out.
  const std::vector<Case> cases = {
      {"short name", "MSG3", 12, 3, " 3 of 12"},
      {"short name, three-digit count", "MSG3", 350, 250, " 250 of 350"},
      {"no room for the words", "OUT.007", 350, 250, " 250/350"},
      {"longest name, short count", "IN011526.003", 9, 3, " 3/9"},
      {"longest name, two digits", "IN011526.003", 40, 12, ""},
      {"eight-letter name", "ABCDEFGH", 350, 349, " 349/350"},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, Lines>> messages;
    for (int i = 1; i <= c.messages; ++i)
      messages.push_back({i == c.n ? c.file : "M" + std::to_string(i), {"text"}});
    Box("IN.BOX", messages);
    // Cleared so that text left on the row by the case before cannot pass for this one's.
    t.display.Clear();
    Read(c.n);
    const std::string reading = "READING " + c.file;
    const int after = 35 + static_cast<int>(reading.size());
    EXPECT_TRUE(t.Shows(25, 35, reading)) << c.name;
    // The padding reaches up to column 59, which also proves that nothing follows the position
    // before the PgDn text at 60.
    EXPECT_TRUE(t.Shows(25, after, c.position + std::string(60 - after - c.position.size(), ' ')))
        << c.name << "\n"
        << t.Row(25);
    if (!c.position.empty()) {
      EXPECT_TRUE(testing_support::ColoursAre(
          t.display, 25, after, static_cast<int>(c.position.size()), kit::BrightWhite, kit::Black))
          << c.name;
    }
    EXPECT_TRUE(t.Shows(25, 1, "F1 = Action Commands  F10 = Exit")) << c.name;
    EXPECT_TRUE(t.Shows(25, 60, "PgDn = Down 12 Lines")) << c.name;
  }
}

}  // namespace
}  // namespace boxer_tests
