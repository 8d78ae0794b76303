// Printing at the cursor: runs that end before, at and past column 80, the one new line after
// a wrap, and scrolling at the print window's last row.
#include "host/terminal/display.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Cursor {
  int row, col;
  bool operator==(const Cursor&) const = default;
};

Cursor CursorOf(const host::Display& d) {
  return {d.CursorRow(), d.CursorCol()};
}

TEST(DisplayPrint, TextRunsOnAcrossRowsAndANewLineFollowsAWrapOnce) {
  host::Display d;
  d.Locate(1, 75);
  d.Print("ABCDEFGH");  // past column 80
  EXPECT_EQ(d.Text(1, 75, 6), "ABCDEF");
  EXPECT_EQ(d.Text(2, 1, 2), "GH");
  EXPECT_EQ(CursorOf(d), (Cursor{2, 3}));

  d.Locate(3, 73);
  d.Print("12345678", true);  // ends in column 80: the wrap is the new line
  EXPECT_EQ(d.Text(3, 73, 8), "12345678");
  EXPECT_EQ(CursorOf(d), (Cursor{4, 1}));
  d.Print("", true);  // an empty line is a line all the same
  EXPECT_EQ(CursorOf(d), (Cursor{5, 1}));

  d.Locate(6, 1);
  d.Print(std::string(80, 'x') + std::string(80, 'y') + "zz");
  EXPECT_EQ(d.RowText(6), std::string(80, 'x'));
  EXPECT_EQ(d.RowText(7), std::string(80, 'y'));
  EXPECT_EQ(d.Text(8, 1, 3), "zz ");
  EXPECT_EQ(CursorOf(d), (Cursor{8, 3}));
}

TEST(DisplayPrint, LeavingTheWindowsLastRowScrollsOnlyTheWindow) {
  host::Display d;
  d.Locate(1, 1);
  d.Print("above the window");
  d.SetPrintWindow(5, 10);
  d.Locate(9, 1);
  d.Print("second last", true);
  d.Locate(10, 79);
  d.Print("XYZ");  // Y fills the last column; Z goes on a new last row
  EXPECT_EQ(d.Text(1, 1, 16), "above the window");
  EXPECT_EQ(d.Text(8, 1, 11), "second last");
  EXPECT_EQ(d.Text(9, 79, 2), "XY");
  EXPECT_EQ(d.Text(10, 1, 2), "Z ");
  EXPECT_EQ(CursorOf(d), (Cursor{10, 2}));
}

}  // namespace
