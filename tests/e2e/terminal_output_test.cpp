// What the terminal backend writes, read back in a real pseudo-terminal: a storm of changes
// shows exactly, also after the terminal was resized and after a child program had it, and
// each page of the reader reaches the terminal in one write.
#include <fstream>
#include <random>
#include <string>

#include "e2e/harness.h"
#include "e2e/suite_drive.h"
#include "host/terminal/display.h"
#include "host/text/cp437.h"
#include "support/screen_storm.h"

namespace e2e {
namespace {

namespace storm = testing_support::storm;

// write(2) calls the program has made (syscw of /proc/PID/io).
long long WriteCalls(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/io");
  std::string name;
  long long value = -1;
  while (in >> name >> value)
    if (name == "syscw:") return value;
  return -1;
}

// Whether the terminal shows the display centred, cell for cell in its colours, and the
// margin in the border colour, leaving out the cells the demo writes itself (`skip`).
testing::AssertionResult ShowsDisplay(const Terminal& term, const host::Display& d,
                                      const std::function<bool(int, int)>& skip) {
  const int top = (term.Rows() - host::kRows) / 2, left = (term.Cols() - host::kCols) / 2;
  for (int r = 1; r <= term.Rows(); ++r) {
    for (int c = 1; c <= term.Cols(); ++c) {
      const ScreenCell got = term.Cell(r, c);
      const int row = r - top, col = c - left;
      const bool inside = row >= 1 && row <= host::kRows && col >= 1 && col <= host::kCols;
      if (inside && skip(row, col)) continue;
      const host::Cell want =
          inside ? d.At(row, col) : host::Display::MakeCell(' ', host::Colour::White, d.Border());
      const char32_t ch = host::Cp437ToUnicode(want.ch);
      // The terminal's cells hold the palette numbers of the colours.
      const int wantFg = static_cast<int>(want.fg), wantBg = static_cast<int>(want.bg);
      if (got.ch != ch || got.PcBg() != wantBg || (inside && got.PcFg() != wantFg) ||
          got.blink != want.blink)
        return testing::AssertionFailure()
               << "row " << r << ", column " << c << ": '" << got.text << "' " << got.PcFg()
               << " on " << got.PcBg() << (got.blink ? " blinking" : "") << ", the display has "
               << static_cast<int>(want.ch) << " in " << wantFg << " on " << wantBg
               << (want.blink ? " blinking" : "") << "\n"
               << term.Dump();
    }
  }
  return testing::AssertionSuccess();
}

TEST(TerminalOutput, AStormOfChangesShowsExactlyAfterResizingAndAfterAChildProgram) {
  Options options;
  options.argv = {Binary("term_demo")};
  Terminal term(options);
  ASSERT_TRUE(term.WaitForText("X aborts"));
  term.Send("r");
  ASSERT_TRUE(term.WaitForTextAtCell(22, 1, "STORM OVER"));

  host::Display expected;
  expected.SetBorder(host::Colour::Blue);
  expected.SetColour(host::Colour::White, host::Colour::Black);
  expected.Clear();
  std::mt19937 random(storm::kSeed);
  for (int i = 0; i < storm::kChanges; ++i) storm::Change(expected, random);
  // The demo's clock, and its own lines after the storm.
  auto demoCells = [](int row, int col) {
    return (row == 1 && col >= 60) || (row == 22 && col <= 10);
  };
  EXPECT_TRUE(ShowsDisplay(term, expected, demoCells));

  term.Resize(30, 100);
  ASSERT_TRUE(term.WaitUntil([&] { return bool(ShowsDisplay(term, expected, demoCells)); },
                             "the screen centred in the larger terminal"))
      << ShowsDisplay(term, expected, demoCells).message();
  term.Resize(25, 80);
  ASSERT_TRUE(term.WaitUntil([&] { return bool(ShowsDisplay(term, expected, demoCells)); },
                             "the screen back in 80x25"))
      << ShowsDisplay(term, expected, demoCells).message();

  term.Send("!");
  ASSERT_TRUE(term.WaitForText("CHILD RAN"));
  term.Send("done\r");
  ASSERT_TRUE(term.WaitUntil([&] { return term.AltScreen() && !term.Shows("CHILD RAN"); },
                             "the screen back from the child"));
  // Row 24 now names the key that started the child.
  auto demoAndKeyCells = [&](int row, int col) { return demoCells(row, col) || row == 24; };
  EXPECT_TRUE(term.WaitUntil([&] { return bool(ShowsDisplay(term, expected, demoAndKeyCells)); },
                             "the screen drawn again whole"))
      << ShowsDisplay(term, expected, demoAndKeyCells).message();
}

// A message of numbered lines in IN.BOX, read from the main menu; each PgDn scrolls 15 lines.
TEST(TerminalOutput, EachPageOfTheReaderIsOneWriteAndReadsBack) {
  SuiteDrive suite;
  suite.SignedOn();
  std::vector<std::string> lines = {"From:   A SENDER", "To:     ME", "Subj:   pages", "Text: "};
  for (int i = 1; i <= 400; ++i)
    lines.push_back("line " + std::to_string(i) + std::string(static_cast<size_t>(i % 60), '.'));
  WriteFile(suite.drive / "MAIL" / "IN.BOX" / "MSG1", CrLf(lines));
  Terminal term(suite.Wirepost());
  ASSERT_TRUE(term.WaitForText("PC-WIREPOST"));
  ASSERT_NO_FATAL_FAILURE(ReadInBoxMessage(term, 1, "READING MSG1"));

  const long long start = WriteCalls(term.Pid());
  ASSERT_GE(start, 0);
  constexpr int kTurns = 12;
  for (int page = 2; page < 2 + kTurns; ++page) {
    const long long before = WriteCalls(term.Pid());
    term.Send(keys::kPgDn);
    // File lines 15 * page - 14 .. 15 * page on rows 9-23 (line k of the file is lines[k-1]).
    const std::string last = lines[static_cast<size_t>(15 * page - 1)];
    ASSERT_TRUE(term.WaitForTextAtCell(23, 1, last + " ")) << "page " << page;
    for (int row = 1; row <= 23; ++row) {
      const std::string& line = lines[static_cast<size_t>(15 * page - 23 + row - 1)];
      ASSERT_EQ(term.Text(row, 1, static_cast<int>(line.size()) + 1), line + " ")
          << "page " << page << ", row " << row << "\n"
          << term.Dump();
    }
    EXPECT_EQ(term.Text(24, 1, 80), std::string(80, ' '));
    EXPECT_EQ(term.Text(25, 35, 12), "READING MSG1");
    EXPECT_EQ(WriteCalls(term.Pid()) - before, 1) << "page " << page;
  }
  // Nothing came late: one write for each page turn in all.
  term.Pump(Ms(200));
  EXPECT_EQ(WriteCalls(term.Pid()) - start, kTurns);
}

}  // namespace
}  // namespace e2e
