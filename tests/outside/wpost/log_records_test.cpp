/*
 * Checks the fixed layout of the two log records, each exactly 80 characters without a line end.
 * The tests cut out column ranges and compare them with their padding, so a shifted field fails.
 * Short values are filled with blanks and long ones cut.
 */
#include "outside/wpost/session/log_records.h"

#include <gtest/gtest.h>

namespace wpost {
namespace {

// Text of 1-based columns first..last.
std::string Columns(const std::string& record, int first, int last) {
  // Columns 12 to 14 become substr(11, 3). A start beyond the record's end would throw, so the
  // tests assert the size first.
  return record.substr(first - 1, last - first + 1);
}

TEST(ActivityRecord, FillsTheColumnsOfTheActivityLogScreen) {
  std::string r = ActivityRecord("01-15-1988", "10:30:00", "JSMITH", "SENT 2 OF 3");
  ASSERT_EQ(r.size(), 80u);
  EXPECT_EQ(Columns(r, 1, 11), "WIREPOST   ");
  EXPECT_EQ(Columns(r, 12, 14), "   ");
  EXPECT_EQ(Columns(r, 15, 24), "01-15-1988");
  EXPECT_EQ(Columns(r, 27, 34), "10:30:00");
  EXPECT_EQ(Columns(r, 38, 47), "JSMITH    ");
  EXPECT_EQ(Columns(r, 60, 79), "SENT 2 OF 3         ");
  // Index 79 is column 80, the blank after the 20-column activity field.
  EXPECT_EQ(r[79], ' ');
}

TEST(ActivityRecord, LongValuesAreCutToTheirColumns) {
  std::string r = ActivityRecord("01-15-1988", "10:30:00", "AVERYLONGUSERNAME",
                                 "AN ACTIVITY THAT IS FAR TOO LONG");
  ASSERT_EQ(r.size(), 80u);
  EXPECT_EQ(Columns(r, 38, 47), "AVERYLONGU");
  // The cut name must not spill into the blanks before the activity.
  EXPECT_EQ(Columns(r, 48, 59), std::string(12, ' '));
  EXPECT_EQ(Columns(r, 60, 79), "AN ACTIVITY THAT IS ");
}

TEST(StatusRecord, FillsTheColumnsOfTheStatusLogScreen) {
  std::string r = StatusRecord(12, "01-15-1988", "10:30:00", "Lunch on Friday", "OUT.007 sent");
  ASSERT_EQ(r.size(), 80u);
  EXPECT_EQ(Columns(r, 1, 8), "12      ");
  EXPECT_EQ(Columns(r, 9, 28), "01-15-1988 10:30:00 ");
  EXPECT_EQ(Columns(r, 29, 55), "Lunch on Friday            ");
  EXPECT_EQ(Columns(r, 56, 80), "OUT.007 sent             ");
}

TEST(StatusRecord, ControlCharactersAndLongTextsKeepTheRecordOneLine) {
  std::string r =
      StatusRecord(1, "01-15-1988", "10:30:00", "a\r\nsubject\tthat is much longer than its column",
                   "OUT.007 kept: a reason longer than the column");
  ASSERT_EQ(r.size(), 80u);
  EXPECT_EQ(r.find_first_of("\r\n\t"), std::string::npos);
  // CR, LF and tab each become one blank, hence two after "a". The subject fills 26 columns, and
  // column 55 stays blank as a separator even when it is cut.
  EXPECT_EQ(Columns(r, 29, 54), "a  subject that is much lo");
  EXPECT_EQ(Columns(r, 55, 55), " ");
  EXPECT_EQ(Columns(r, 56, 80), "OUT.007 kept: a reason lo");
}

}  // namespace
}  // namespace wpost
