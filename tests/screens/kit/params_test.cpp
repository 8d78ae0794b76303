/*
 * Checks the parameter file WPOST.PAR and the helpers that interpret its lines. Reading gives a
 * list numbered from 1 that can be changed in memory and written back as a whole. The tests then
 * follow the passwords, the numbers and the settings taken from single lines, where odd input has
 * to end in a defined value.
 */
#include "kit/params.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/support.h"

namespace {

using testing_support::TestHost;

TEST(ParameterFile, ReadsLinesWholeAndMissingLinesAreEmpty) {
  TestHost t;
  t.WriteLines("WPOST.PAR", {"C", "MAIL", "1", " leading, \"quoted\""});
  auto list = kit::ReadParameterFile(*t.host, "C:\\", 50);
  EXPECT_EQ(list.Line(1), "C");
  EXPECT_EQ(list.Line(4), " leading, \"quoted\"");
  // A line the file does not have reads as empty, so callers can ask for it without checking the
  // length first.
  EXPECT_EQ(list.Line(12), "");
  EXPECT_EQ(list.Line(46), "");
}

TEST(ParameterFile, OddFilesAreReadWithoutHarm) {
  struct Case {
    // The bytes go to disk as they stand, so each case brings its own line ends, or none.
    std::string name, bytes;
    int line;
    std::string expected;
  } cases[] = {
      {"long line", "C\r\n" + std::string(10000, 'x') + "\r\nEND\r\n", 3, "END"},
      {"NUL bytes", std::string("C\r\nA\0B\r\n", 8), 2, std::string("A\0B", 3)},
      {"no final line end", "C\r\nMAIL", 2, "MAIL"},
      {"LF only", "C\nMAIL\n1\n", 3, "1"},
  };
  for (const auto& c : cases) {
    TestHost t;
    t.WriteBytes("WPOST.PAR", c.bytes);
    auto list = kit::ReadParameterFile(*t.host, "C:\\", 50);
    EXPECT_EQ(list.Line(c.line), c.expected) << c.name;
    EXPECT_EQ(list.Line(1), "C") << c.name;
  }
}

TEST(ParameterFile, LinesPastTheCapacityAreIgnored) {
  TestHost t;
  std::vector<std::string> lines;
  for (int i = 1; i <= 1000; ++i) lines.push_back("L" + std::to_string(i));
  t.WriteLines("WPOST.PAR", lines);
  auto list = kit::ReadParameterFile(*t.host, "C:\\", 50);
  EXPECT_EQ(list.Count(), 50);
  EXPECT_EQ(list.Line(50), "L50");
  EXPECT_EQ(list.Line(51), "");
}

TEST(ParameterFile, RewriteHasExactly46LinesAndKeepsTheOthers) {
  TestHost t;
  std::vector<std::string> lines;
  for (int i = 1; i <= 60; ++i) lines.push_back("line " + std::to_string(i));
  t.WriteLines("WPOST.PAR", lines);
  auto list = kit::ReadParameterFile(*t.host, "C:\\", 46);
  list.SetLine(kit::param::kOutCounter, " 8");
  kit::RewriteParameterFile(*t.host, "C:\\", list, "D");
  auto written = t.ReadLines("WPOST.PAR");
  ASSERT_EQ(written.size(), 46u);
  EXPECT_EQ(written[0], "D");
  EXPECT_EQ(written[32], " 8");
  EXPECT_EQ(written[45], "line 46");
  EXPECT_EQ(written[10], "line 11");
  struct stat st;
  ASSERT_EQ(stat(t.Path("WPOST.PAR").c_str(), &st), 0);
  // The mask removes the file type bits. What remains lets the owner read and write and gives
  // nobody else access.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(ParameterFile, CreatedEmptyWhenMissingAndUntouchedWhenThere) {
  TestHost t;
  EXPECT_THROW(kit::CreateParameterFileIfMissing(*t.host, "C:\\MAIL\\"), host::DosError)
      << "the directory is missing";
  ASSERT_FALSE(t.Exists("MAIL/WPOST.PAR"));
  std::filesystem::create_directories(t.Path("MAIL"));
  kit::CreateParameterFileIfMissing(*t.host, "C:\\MAIL\\");
  EXPECT_EQ(t.ReadBytes("MAIL/WPOST.PAR"), "");
  t.WriteLines("MAIL/WPOST.PAR", {"C"});
  // The second call finds a file with content and must not empty it.
  kit::CreateParameterFileIfMissing(*t.host, "C:\\MAIL\\");
  EXPECT_EQ(t.ReadBytes("MAIL/WPOST.PAR"), "C\r\n");
}

TEST(Password, EncodingAndDecodingWithTheOffset) {
  std::string stored = kit::EncodePassword("SECRET", 64);
  // The length and the offset are added to the character code: S is 83, and 83 + 6 + 64 = 153.
  // That is above 127, hence the unsigned comparison.
  EXPECT_EQ(static_cast<unsigned char>(stored[0]), 'S' + 6 + 64);
  EXPECT_EQ(kit::DecodePassword(stored, 64), "SECRET");
  // Characters below L + K decode to something no typed entry holds.
  std::string low = kit::DecodePassword("AB", 64);
  // Length 2 plus offset 64 is 66. A is 65, one below that, and B is exactly 66, so both come out
  // as 0.
  EXPECT_EQ(low.size(), 2u);
  EXPECT_NE(low, "AB");
  for (char c : low) EXPECT_EQ(c, '\0');
}

TEST(Numbers, LeadingNumberAndNumberText) {
  EXPECT_EQ(kit::LeadingNumber("7"), 7);
  EXPECT_EQ(kit::LeadingNumber(" 7"), 7);
  EXPECT_EQ(kit::LeadingNumber("2A"), 2);
  EXPECT_EQ(kit::LeadingNumber("ABC"), 0);
  // A sign is not read as part of a number, so this gives 0 and not a negative value.
  EXPECT_EQ(kit::LeadingNumber("-5"), 0);
  // The digits exceed any integer type. The exact result is left open, but it must not wrap round
  // to something small or negative.
  EXPECT_GT(kit::LeadingNumber("99999999999999999999999"), 1000);
  EXPECT_EQ(kit::NumberText(8), " 8");
  EXPECT_EQ(kit::NumberText(0), " 0");
}

TEST(Monochrome, OnlyExactlyYes) {
  kit::ParameterList list;
  EXPECT_FALSE(kit::IsMonochrome(list));
  list.SetLine(46, "yes");
  EXPECT_FALSE(kit::IsMonochrome(list));
  list.SetLine(46, "YES");
  EXPECT_TRUE(kit::IsMonochrome(list));
}

TEST(AddedLines, TheRepeatMinutesAndThePurgeKeepDaysAsTheProgramsReadThem) {
  struct Case {
    const char* line;
    // Digits count even with blanks around them, and anything else gives 0 minutes and 30 days. A
    // plain 0 is a real figure, so the days become 0 and not 30. The upper limits are 1440 minutes
    // and 3650 days, so 2000 is cut for the minutes only.
    int minutes, days;
  } cases[] = {
      {"", 0, 30},   {"15", 15, 15},       {" 15 ", 15, 15},
      {"0", 0, 0},   {"ten", 0, 30},       {"15x", 0, 30},
      {"-5", 0, 30}, {"2000", 1440, 2000}, {"99999999999999999999", 1440, 3650},
  };
  for (const auto& c : cases) {
    kit::ParameterList list;
    list.SetLine(kit::param::kRepeatMinutes, c.line);
    list.SetLine(kit::param::kPurgeKeepDays, c.line);
    EXPECT_EQ(kit::RepeatMinutes(list), c.minutes) << c.line;
    EXPECT_EQ(kit::PurgeKeepDays(list), c.days) << c.line;
  }
}

}  // namespace
