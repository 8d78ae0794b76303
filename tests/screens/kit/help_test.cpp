/*
 * Checks the help screen and the prompt between pages of a list. ShowHelp looks in HELP.FIL for
 * the first line that begins with the key, prints the lines after it from row 4 up to the closing
 * line, and waits for a key. MorePrompt works with a ListPager, which holds where the list starts
 * and how many lines were shown, and its result tells the caller whether to go on.
 */
#include "kit/help.h"

#include <gtest/gtest.h>

#include "kit/screen.h"
#include "support/support.h"

namespace {

using testing_support::TestHost;

// A line with this one character closes a topic.
const std::string kEnd = "\xE4";

TEST(ShowHelp, ShowsTheTopicOfTheKeyFromRowFour) {
  TestHost t;
  t.WriteLines("HELP.FIL", {"1 main", "A", kEnd, "2 connect", "B", "C", kEnd});
  t.keys.Key("x").Key(" ");
  kit::ShowHelp(*t.host, kit::Program::Wirepost, "C:\\", "2");
  EXPECT_TRUE(t.Shows(2, 33, "║  H E L P  ║"));
  EXPECT_TRUE(t.Shows(4, 1, "B "));
  EXPECT_TRUE(t.Shows(5, 1, "C "));
  EXPECT_EQ(t.Text(6, 1, 80), std::string(80, ' '));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 4, 1, 1, kit::Yellow, kit::Black));
  EXPECT_TRUE(t.Shows(25, 26, "PRESS SPACE BAR TO EXIT HELP"));
  EXPECT_TRUE(t.keys.Empty()) << "the main program waits for Space";
}

TEST(ShowHelp, PrefixRuleAndLinesThatLookLikeHeaders) {
  TestHost t;
  // Key "1" matches the header "14" first; a line beginning with the key inside the topic
  // starts it again and is not shown.
  t.WriteLines("HELP.FIL", {"14 now or later", "first", "1 looks like a header", "second", kEnd,
                            "1 main", "main text", kEnd});
  // A single x ends the help here, while the main program passes over x and waits for Space.
  t.keys.Key("x");
  kit::ShowHelp(*t.host, kit::Program::Boxer, "C:\\", "1");
  EXPECT_TRUE(t.Shows(4, 1, "first "));
  EXPECT_TRUE(t.Shows(5, 1, "second "));
  EXPECT_FALSE(t.Shows(6, 1, "main text"));
}

TEST(ShowHelp, OddFilesShowWhatTheyCan) {
  TestHost t;
  // The length of 3 keeps the zero byte, which would otherwise end the literal after A. The long
  // line is cut at 80 columns instead of running on, so the last line lands on row 6, and the end
  // of the file closes the topic.
  std::string bytes = "9 form\r\n" + std::string("A\0B", 3) + "\r\n" + std::string(100000, 'x') +
                      "\r\nlast line";  // no closing line
  t.WriteBytes("HELP.FIL", bytes);
  t.keys.Key(" ");
  kit::ShowHelp(*t.host, kit::Program::Wirepost, "C:\\", "9");
  EXPECT_EQ(t.display.Text(4, 1, 3), std::string("A\0B", 3));  // the byte itself
  EXPECT_EQ(t.Text(5, 1, 80), std::string(80, 'x'));
  EXPECT_TRUE(t.Shows(6, 1, "last line"));
}

TEST(ShowHelp, MissingFileIsAnOperationFailure) {
  TestHost t;
  try {
    kit::ShowHelp(*t.host, kit::Program::Wirepost, "C:\\", "1");
    FAIL();
  } catch (const host::DosError& e) {
    EXPECT_EQ(e.code, 53);
  }
}

TEST(MorePrompt, AnyKeyClearsFromTheTopRowAndF10Quits) {
  TestHost t;
  t.display.Locate(1, 1);
  for (int r = 1; r <= 24; ++r) t.display.Print("row " + std::to_string(r), true);
  // The list starts at row 5, so rows 1 to 4 are a heading that must survive. After a key the rows
  // from 5 down are blank, the cursor is back on row 5 and the line count starts again at 0.
  kit::ListPager pager{5, 19};
  t.keys.Key("q");
  EXPECT_TRUE(kit::MorePrompt(*t.host, pager));
  EXPECT_TRUE(t.Shows(4, 1, "row 4"));
  EXPECT_EQ(t.Text(5, 1, 10), std::string(10, ' '));
  EXPECT_EQ(t.Text(25, 1, 10), std::string(10, ' '));
  EXPECT_EQ(pager.linesShown, 0);
  EXPECT_EQ(t.display.CursorRow(), 5);
  t.keys.Key(host::keys::F(10));
  // F10 leaves the screen alone, so the prompt can still be read in row 25.
  EXPECT_FALSE(kit::MorePrompt(*t.host, pager));
  EXPECT_TRUE(t.Shows(25, 1, "More...            Press SPACE BAR to continue, or Press F10"));
  EXPECT_TRUE(t.CellAt(25, 1).blink);
  EXPECT_EQ(t.CellAt(25, 1).fg, kit::LightCyan);
}

}  // namespace
