// Printing a message: the heading, the lines at the printer's width, the form feed, and the
// keys that stop a print.
#include <algorithm>

#include "boxer/boxes/box_actions.h"
#include "messages_fixture.h"

namespace boxer_tests {
namespace {

using boxer::Screen;

class Printing : public MessagesTest {
 protected:
  // Printer 1 is a file on the test drive. Prints are added to its end, so a test that prints
  // twice has to skip or remove the first output.
  Printing() { t.settings.printers[1] = t.Path("printer.out").string(); }
  Lines Printed() const { return t.ReadLines("printer.out"); }
  // The printed lines after the eight of the heading.
  Lines Body(const Lines& printed, std::size_t from = 0) const {
    // The offset from is the number of lines left by earlier prints. The output must hold at least
    // from + 8 lines, or the range would start past its end.
    return Lines(printed.begin() + static_cast<long>(from) + 8, printed.end());
  }
  // Prints message n directly, the keys scripted first.
  bool Print(int n) {
    // Call wants a screen as the result, so the answer of PrintMessage comes out through goOn. It
    // stays true if the run ends before PrintMessage returns.
    bool goOn = true;
    Call([&] {
      goOn = boxer::PrintMessage(state, n);
      return Screen::End;
    });
    return goOn;
  }
};

TEST_F(Printing, AMessagePrintsUnderItsHeadingAndEndsWithAFormFeed) {
  Box("IN.BOX", {{"MSG1", {"first", "", "third"}}});
  EXPECT_TRUE(Print(1));
  EXPECT_TRUE(t.Shows(1, 1, "PRINTING MSG1"));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 1, 1, 13, kit::Black, kit::White));
  Lines printed = Printed();
  // Eight lines of heading, three of text and the form feed make 12.
  ASSERT_EQ(printed.size(), 12u);
  EXPECT_EQ(printed[0], std::string(60, '-'));
  EXPECT_EQ(printed[1], " MSG1");
  // The label of 7 characters, a date of 10 and 25 spaces put TIME at offset 42.
  EXPECT_EQ(printed[2].substr(0, 42), " DATE: " + t.clock.Date() + std::string(25, ' '));
  EXPECT_EQ(printed[2].substr(42), "TIME: " + t.clock.Time());
  EXPECT_EQ(printed[3], std::string(60, '-'));
  for (int i = 4; i < 8; ++i) EXPECT_EQ(printed[i], "");
  EXPECT_EQ(Body(printed), (Lines{"first", "", "third", "\f"}));
}

TEST_F(Printing, AnEmptyMessagePrintsTheHeadingAndTheFormFeedOnly) {
  Box("IN.BOX", {{"EMPTY", {}}});
  EXPECT_TRUE(Print(1));
  Lines printed = Printed();
  ASSERT_EQ(printed.size(), 9u);
  EXPECT_EQ(printed[8], "\f");
}

TEST_F(Printing, ALongLineGoesOnOnTheNextPrintedLinesWithoutLoss) {
  std::string line;
  // Steps of 7 through 26 letters make neighbouring characters differ, so a character lost,
  // doubled or swapped where the line is broken shows in the joined text.
  for (int i = 0; i < 100000; ++i) line += static_cast<char>('a' + (i * 7) % 26);
  Box("IN.BOX", {{"LONG", {line, "after"}}});
  EXPECT_TRUE(Print(1));
  Lines body = Body(Printed());
  // The two beyond the 430 pieces are "after" and the form feed.
  ASSERT_EQ(body.size(), 430u + 2);  // 100000 = 429 * 233 + 43
  std::string joined;
  for (std::size_t i = 0; i < 430; ++i) {
    EXPECT_LE(body[i].size(), 233u);
    joined += body[i];
  }
  EXPECT_EQ(joined, line);
  EXPECT_EQ(body[429].size(), 43u);
  EXPECT_EQ(body[430], "after");
}

TEST_F(Printing, F10StopsAtOnceWithoutTheFormFeedAndTheReaderShowsTheMessageAgain) {
  Box("IN.BOX", {{"MSG1", Numbered(5)}, {"MSG2", {"two"}}});
  t.keys.Key(F(7)).Wait(2).Key(F(10));  // polled before lines 1, 2 and 3
  Ended ended = Read(1);
  EXPECT_EQ(ended.returned, Screen::Reader);
  EXPECT_EQ(state.reader.n, 1);
  EXPECT_EQ(Body(Printed()), (Lines{"line 1", "line 2"}));

  // A later print prints the whole message.
  EXPECT_TRUE(Print(1));
  // The stopped print left 10 lines in the file, eight of heading and two of text.
  EXPECT_EQ(Body(Printed(), 10), (Lines{"line 1", "line 2", "line 3", "line 4", "line 5", "\f"}));
}

TEST_F(Printing, EscStopsARunOnlyWhenPolledBeforeTheLastLine) {
  Box("IN.BOX", {{"MSG1", Numbered(3)}});
  t.keys.Wait(2).Key(kEsc);  // the poll before line 3, the last
  // Esc does not cut the message short as F10 does: all lines and the form feed are printed, and
  // only the false result tells the caller to stop.
  EXPECT_FALSE(Print(1));
  EXPECT_EQ(Body(Printed()), (Lines{"line 1", "line 2", "line 3", "\f"}));

  fs::remove(t.Path("printer.out"));
  t.keys.Wait(1).Key(kEsc);  // before line 2: consumed unseen
  EXPECT_TRUE(Print(1));
  EXPECT_EQ(Body(Printed()), (Lines{"line 1", "line 2", "line 3", "\f"}));
}

TEST_F(Printing, PrintAllMessagesStopsAfterTheMessageWhoseLastPollWasEsc) {
  Box("IN.BOX", {{"MSG1", Numbered(2, "one ")},
                 {"MSG2", Numbered(2, "two ")},
                 {"MSG3", Numbered(2, "three ")}});
  t.keys.Wait(3).Key(kEsc);  // polls: MSG1 lines 1, 2; MSG2 line 1, line 2 (Esc)
  Ended ended = Call([&] { return boxer::PrintAllMessages(state); });
  EXPECT_EQ(ended.returned, Screen::BoxActionMenu);
  Lines printed = Printed();
  // MSG2 is still printed to its last line; the stop takes effect before the heading of MSG3.
  EXPECT_NE(std::find(printed.begin(), printed.end(), "two 2"), printed.end());
  EXPECT_EQ(std::find(printed.begin(), printed.end(), " MSG3"), printed.end());
}

TEST_F(Printing, AMissingPrinterIsReportedAndTheMainProgramStarted) {
  // Takes away the printer that the fixture's constructor set.
  t.settings.printers.clear();
  Box("IN.BOX", {{"MSG1", {"one"}}});
  t.keys.Key(kSpace);
  Ended ended = Call([&] {
    boxer::PrintMessage(state, 1);
    return Screen::End;
  });
  EXPECT_TRUE(ended.started);
  EXPECT_EQ(ended.start.program, "WIREPOST");
  EXPECT_TRUE(t.Shows(1, 1, "  PRINTER PORT NOT INSTALLED  "));
}

}  // namespace
}  // namespace boxer_tests
