// The terminal backend end to end: term_demo in a pseudo-terminal, keys as terminals send
// them, colours and glyphs as the terminal shows them, sizes, and the terminal given back on
// every way out.
#include <signal.h>
#include <time.h>

#include <array>
#include <regex>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace e2e {
namespace {

Options Demo(std::vector<std::string> args = {}) {
  Options options;
  options.argv = {Binary("term_demo")};
  options.argv.insert(options.argv.end(), args.begin(), args.end());
  return options;
}

// Starts the demo and waits for its first screen.
#define START(term, options) \
  Terminal term(options);    \
  ASSERT_TRUE(term.WaitForText("X aborts"))

struct KeyCase {
  std::string bytes;
  std::string name;
};

// The sequences for each key that the common terminals send.
const std::vector<KeyCase> kKeys = {
    {keys::F(1), "F1"},
    {keys::F(2), "F2"},
    {keys::F(3), "F3"},
    {keys::F(4), "F4"},
    {keys::F(5), "F5"},
    {keys::F(6), "F6"},
    {keys::F(7), "F7"},
    {keys::F(8), "F8"},
    {keys::F(9), "F9"},
    {keys::F(10), "F10"},
    {"\x1b[11~", "F1"},
    {"\x1b[12~", "F2"},
    {"\x1b[14~", "F4"},
    {"\x1b[[A", "F1"},
    {"\x1b[[E", "F5"},
    {keys::kUp, "UP"},
    {keys::kDown, "DOWN"},
    {keys::kLeft, "LEFT"},
    {keys::kRight, "RIGHT"},
    {"\x1b[1;5A", "EXT 141"},  // Ctrl+Up
    {keys::kPgDn, "PGDN"},
    {keys::kDel, "DEL"},
    {keys::kAltS, "ALT-S"},
    {"\x1bS", "ALT-S"},
    {"\x1b"
     "1",
     "F1"},
    {"\x1b"
     "0",
     "F10"},
    {"\x1b"
     "7",
     "F7"},
    {"\x08", "BS"},
    {"\x7f", "BS"},
    {keys::kEnter, "ENTER"},
    {"\n", "ENTER"},
    {keys::kTab, "TAB"},
    {"a", "CHAR 97"},
    {"\xC3\xA9", "CHAR 130"},  // é typed as UTF-8
    // Keys the suite's screens do not use arrive with their PC codes, so that they beep.
    {"\x1b[H", "EXT 71"},  // Home: xterm, and in application mode; vt220 and rxvt
    {"\x1bOH", "EXT 71"},
    {"\x1b[1~", "EXT 71"},
    {"\x1b[7~", "EXT 71"},
    {"\x1b[F", "EXT 79"},  // End, likewise
    {"\x1bOF", "EXT 79"},
    {"\x1b[4~", "EXT 79"},
    {"\x1b[8~", "EXT 79"},
    {"\x1b[5~", "EXT 73"},    // PgUp
    {"\x1b[2~", "EXT 82"},    // Ins
    {"\x1b[23~", "EXT 133"},  // F11
    {"\x1b[24~", "EXT 134"},  // F12
    {"\x1b[Z", "EXT 15"},     // Shift+Tab
    {"\x1b[1;2P", "EXT 84"},  // Shift+F1
    {"Z", "CHAR 90"},
};

class KeysOnTerminal : public testing::TestWithParam<const char*> {};

TEST_P(KeysOnTerminal, DecodeToTheirKeyTexts) {
  Options options = Demo();
  options.term = GetParam();
  START(term, options);
  int count = 0;
  for (const KeyCase& k : kKeys) {
    term.Send(k.bytes);
    if (k.name.empty()) continue;  // checked by the next key's number
    std::string expected = "KEY " + std::to_string(++count) + ": " + k.name;
    ASSERT_TRUE(term.WaitForTextAtCell(24, 1, expected + " ")) << "sent for " << k.name;
  }
  // Esc alone, after the short wait for a following byte.
  term.Send(keys::kEsc);
  ASSERT_TRUE(term.WaitForTextAtCell(24, 1, "KEY " + std::to_string(++count) + ": ESC "));
  // Esc, a pause, then "s": Esc and then the letter, not Alt+S.
  term.Send(keys::kEsc);
  ASSERT_TRUE(term.WaitForTextAtCell(24, 1, "KEY " + std::to_string(++count) + ": ESC "));
  term.Send("s");
  ASSERT_TRUE(term.WaitForTextAtCell(24, 1, "KEY " + std::to_string(++count) + ": CHAR 115"));
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeysOnTerminal,
                         testing::Values("xterm-256color", "xterm", "linux", "rxvt", "screen",
                                         "tmux-256color", "vt220"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

TEST(TerminalScreen, GlyphsAndColoursOn256ColourTerminal) {
  START(term, Demo());
  // The heading in black on light grey.
  ScreenCell heading = term.Cell(1, 2);
  EXPECT_EQ(heading.text, "T");
  EXPECT_EQ(heading.PcFg(), 0);
  EXPECT_EQ(heading.PcBg(), 7);
  // The box: yellow double lines on blue, control-code glyphs, shades, é.
  EXPECT_EQ(term.Text(3, 2, 3), "╔══");
  EXPECT_EQ(term.Text(3, 23, 1), "╗");
  EXPECT_EQ(term.Text(5, 2, 1), "╚");
  EXPECT_EQ(term.Text(4, 2, 22), "║ ☺☻♥♦♣♠ ⌂ ░▒▓█ é    ║");
  EXPECT_EQ(term.Text(4, 4, 6), "☺☻♥♦♣♠");
  ScreenCell corner = term.Cell(3, 2);
  EXPECT_EQ(corner.PcFg(), 14);
  EXPECT_EQ(corner.PcBg(), 1);
  // All sixteen foregrounds and backgrounds, bright ones as colours of their own.
  for (int c = 0; c < 16; ++c) {
    ScreenCell fg = term.Cell(7, 2 + c);
    EXPECT_EQ(fg.ch, static_cast<char32_t>('A' + c));
    EXPECT_EQ(fg.PcFg(), c) << "foreground " << c;
    EXPECT_EQ(fg.PcBg(), 0);
    EXPECT_FALSE(fg.bold);
    EXPECT_EQ(term.Cell(8, 2 + c).PcBg(), c) << "background " << c;
  }
  ScreenCell blink = term.Cell(9, 2);
  EXPECT_TRUE(blink.blink);
  EXPECT_EQ(blink.PcFg(), 11);
  EXPECT_FALSE(term.Cell(7, 2).blink);
  EXPECT_FALSE(term.CursorVisible());
  EXPECT_TRUE(term.AltScreen());
}

TEST(TerminalScreen, EightColourTerminalShowsBrightAsBold) {
  Options options = Demo();
  options.term = "xterm";
  START(term, options);
  for (int c = 0; c < 16; ++c) {
    ScreenCell fg = term.Cell(7, 2 + c);
    EXPECT_EQ(fg.PcFg(), c & 7) << "foreground " << c;
    EXPECT_EQ(fg.bold, c >= 8) << "foreground " << c;
    EXPECT_EQ(term.Cell(8, 2 + c).PcBg(), c & 7) << "background " << c;
  }
}

TEST(TerminalScreen, NoColourShowsReverseAndBold) {
  for (const char* how : {"NO_COLOR", "vt100"}) {
    SCOPED_TRACE(how);
    Options options = Demo();
    if (std::string(how) == "NO_COLOR") {
      options.env["NO_COLOR"] = "1";
    } else {
      options.term = "vt100";
    }
    START(term, options);
    ScreenCell heading = term.Cell(1, 2);  // 0 on 7
    EXPECT_TRUE(heading.reverse);
    EXPECT_EQ(heading.fg, -1);
    EXPECT_EQ(heading.bg, -1);
    ScreenCell text = term.Cell(25, 1);  // 15 on 0
    EXPECT_FALSE(text.reverse);
    EXPECT_TRUE(text.bold);
    EXPECT_EQ(text.fg, -1);
    ScreenCell grey = term.Cell(7, 2 + 7);  // 7 on 0
    EXPECT_FALSE(grey.reverse);
    EXPECT_FALSE(grey.bold);
    EXPECT_TRUE(term.Cell(3, 2).reverse);  // the box, 14 on 1
    EXPECT_EQ(term.Text(3, 2, 1), "\u2554");
  }
}

TEST(TerminalScreen, LargerTerminalCentresTheScreenInTheBorderColour) {
  Options options = Demo({"--border", "4"});
  options.rows = 30;
  options.cols = 100;
  START(term, options);
  // 5 spare rows and 20 spare columns: the screen starts at row 3, column 11.
  EXPECT_EQ(term.Text(3, 11, 11), " TERM DEMO ");
  EXPECT_EQ(term.Cell(3, 11).PcBg(), 7);
  EXPECT_EQ(term.Text(27, 11, 8), "q quits ");
  for (auto [row, col] : std::vector<std::pair<int, int>>{
           {1, 1}, {2, 50}, {3, 10}, {3, 91}, {28, 50}, {30, 100}, {15, 1}, {15, 100}}) {
    ScreenCell margin = term.Cell(row, col);
    EXPECT_EQ(margin.text, " ") << row << "," << col;
    EXPECT_EQ(margin.PcBg(), 4) << row << "," << col;
  }
  EXPECT_EQ(term.Cell(4, 11).PcBg(), 0);  // inside the screen, black
}

TEST(TerminalScreen, SmallTerminalShowsANoticeUntilEnlarged) {
  Options options = Demo();
  options.rows = 20;
  options.cols = 60;
  Terminal term(options);
  // The notice's last line comes last.
  ASSERT_TRUE(term.WaitForText("(it has 60 columns and 20 rows)."));
  EXPECT_TRUE(term.Shows("at least 80 columns and 25 rows"));
  EXPECT_FALSE(term.Shows("TERM DEMO"));
  term.Send(keys::F(4));  // typed unseen: dropped with a beep
  ASSERT_TRUE(term.WaitUntil([&] { return term.Bells() == 1; }, "the beep"));
  term.Resize(25, 80);
  ASSERT_TRUE(term.WaitForTextAtCell(25, 1, "q quits"));
  EXPECT_EQ(term.Text(1, 1, 11), " TERM DEMO ");
  EXPECT_FALSE(term.Shows("at least 80 columns"));
  // Keys still work, and shrinking again brings the notice back.
  term.Send(keys::F(3));
  ASSERT_TRUE(term.WaitForTextAtCell(24, 1, "KEY 1: F3"));
  term.Resize(24, 80);
  ASSERT_TRUE(term.WaitForText("at least 80 columns and 25 rows"));
  term.Resize(30, 90);
  ASSERT_TRUE(term.WaitForTextAtCell(27, 6, "q quits"));
  EXPECT_EQ(term.Text(3, 6, 11), " TERM DEMO ");
  EXPECT_EQ(term.Text(26, 6, 9), "KEY 1: F3");
}

TEST(TerminalScreen, CursorShowsWhereTheDisplayHasIt) {
  for (auto [rows, cols, top, left] :
       std::vector<std::array<int, 4>>{{25, 80, 0, 0}, {30, 100, 2, 10}}) {
    Options options = Demo();
    options.rows = rows;
    options.cols = cols;
    START(term, options);
    EXPECT_FALSE(term.CursorVisible());
    term.Send("c");
    ASSERT_TRUE(term.WaitUntil([&] { return term.CursorVisible(); }, "the cursor"));
    ASSERT_TRUE(term.WaitUntil(
        [&, top = top, left = left] {  // named: clang before 16 captures no binding
          return term.CursorRow() == 20 + top && term.CursorCol() == 10 + left;
        },
        "the cursor at row 20, column 10"));
    term.Send("c");
    ASSERT_TRUE(term.WaitUntil([&] { return !term.CursorVisible(); }, "the cursor hidden"));
  }
}

// Today's local date as the programs show it.
std::string Today() {
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  char text[16];
  strftime(text, sizeof text, "%m-%d-%Y", &local);
  return text;
}

TEST(TerminalScreen, ClockShowsLocalDateAndTicksWithoutKeys) {
  std::string before = Today();
  START(term, Demo());
  std::string date = term.Text(1, 60, 10);
  EXPECT_TRUE(date == before || date == Today()) << date;
  std::string first = term.Text(1, 71, 8);
  EXPECT_TRUE(std::regex_match(first, std::regex("([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]")))
      << first;
  ASSERT_TRUE(term.WaitUntil([&] { return term.Text(1, 71, 8) != first; }, "the clock to move"));
}

TEST(TerminalScreen, WaitForTickLastsUntilTheTimeChanges) {
  START(term, Demo());
  std::string lastAfter;
  for (int i = 0; i < 2; ++i) {
    term.Send("w");
    // "TICK n hh:mm:ss hh:mm:ss", before and after the wait. The row is waited for until its
    // second time is new: the count and the first time can show before it does.
    const std::string count = "TICK " + std::to_string(i + 1) + " ";
    ASSERT_TRUE(term.WaitUntil(
        [&] {
          const std::string row = term.Text(23, 1, 24);
          return row.starts_with(count) && row.substr(16, 8) != lastAfter &&
                 row.substr(7, 8) != row.substr(16, 8);
        },
        "a tick whose times differ"))
        << term.Text(23, 1, 24);
    lastAfter = term.Text(23, 17, 8);
  }
}

// Seconds from one "hh:mm:ss" to a later one (across midnight too).
int SecondsBetween(const std::string& from, const std::string& to) {
  auto seconds = [](const std::string& t) {
    return std::stoi(t.substr(0, 2)) * 3600 + std::stoi(t.substr(3, 2)) * 60 +
           std::stoi(t.substr(6, 2));
  };
  return (seconds(to) - seconds(from) + 86400) % 86400;
}

// A read with a time limit ends at its time when no key comes (three changes of the clock's
// seconds, a moment more when the machine is slow to wake it) and at once when one does.
TEST(TerminalScreen, ReadKeyWithinEndsAtItsTimeOrWithTheKey) {
  START(term, Demo());
  // "WITHIN n hh:mm:ss hh:mm:ss RESULT"
  auto result = [&](int n) {
    const std::string prefix = "WITHIN " + std::to_string(n) + " ";
    return term.WaitUntil([&] { return term.Text(21, 1, prefix.size()) == prefix; },
                          "the end of wait " + std::to_string(n), Ms(3000) + kTimeout);
  };
  term.Send("t");
  ASSERT_TRUE(result(1));
  const std::string row = term.Text(21, 1, 40);
  EXPECT_EQ(row.substr(27, 9), "TIMED OUT") << row;
  const int waited = SecondsBetween(row.substr(9, 8), row.substr(18, 8));
  EXPECT_GE(waited, 3) << row;
  EXPECT_LE(waited, 8) << row;

  term.Send("t");
  ASSERT_TRUE(term.WaitForTextAtCell(21, 1, "WAITING 2"));
  term.Send("x");
  ASSERT_TRUE(result(2));
  EXPECT_EQ(term.Text(21, 28, 8), "CHAR 120") << term.Text(21, 1, 40);
}

// A poll returns at once when no key is there: 5000 polls that each waited for the clock's
// next second would outlast the harness's time-out by far.
TEST(TerminalScreen, PollKeyNeverWaits) {
  START(term, Demo());
  term.Send("p");
  ASSERT_TRUE(term.WaitForTextAtCell(22, 1, "POLLED 5000"));
}

TEST(TerminalScreen, BeepRingsTheBell) {
  START(term, Demo());
  EXPECT_EQ(term.Bells(), 0);
  term.Send("b");
  ASSERT_TRUE(term.WaitUntil([&] { return term.Bells() == 1; }, "the bell"));
}

TEST(TerminalScreen, ChildProgramGetsTheTerminalAndTheScreenComesBack) {
  START(term, Demo());
  ASSERT_TRUE((term.Modes().c_lflag & ICANON) == 0);
  term.Send("!");
  ASSERT_TRUE(term.WaitForText("CHILD RAN"));
  // The child has the normal screen and the shell's modes.
  EXPECT_FALSE(term.AltScreen());
  EXPECT_TRUE(term.Restored());
  term.Send("done\r");
  ASSERT_TRUE(term.WaitForTextAtCell(25, 1, "q quits"));
  EXPECT_EQ(term.Text(1, 1, 11), " TERM DEMO ");
  EXPECT_TRUE(term.AltScreen());
  EXPECT_EQ(term.Text(24, 1, 9), "KEY 1: CH");  // drawn again whole
  EXPECT_TRUE((term.Modes().c_lflag & (ICANON | ECHO)) == 0);
  term.Send(keys::F(2));
  ASSERT_TRUE(term.WaitForTextAtCell(24, 1, "KEY 2: F2"));
}

TEST(TerminalScreen, PrintingBeforeTakingOverShowsPlainLines) {
  Terminal term(Demo({"--print", "ILLEGAL ACCESS"}));
  auto status = term.WaitForExit();
  ASSERT_TRUE(status);
  EXPECT_EQ(status->code, 0);
  EXPECT_TRUE(term.Shows("ILLEGAL ACCESS")) << term.Dump();
  EXPECT_EQ(term.Text(1, 1, 15), "ILLEGAL ACCESS ");
  EXPECT_FALSE(term.AltScreenUsed());
  EXPECT_TRUE(term.Restored());
}

TEST(TerminalScreen, FailureIsReportedOnTheNormalScreen) {
  START(term, Demo());
  term.Send("E");
  auto status = term.WaitForExit();
  ASSERT_TRUE(status);
  EXPECT_EQ(status->code, 2);
  EXPECT_FALSE(term.AltScreen());
  EXPECT_TRUE(term.Shows("term_demo: the demo failed on purpose")) << term.Dump();
}

TEST(TerminalScreen, HungUpTerminalEndsTheProgram) {
  // With SIGHUP ignored only the failing reads tell that the terminal is gone.
  Options options;
  options.argv = {"/bin/sh", "-c", "trap '' HUP; exec \"$0\"", Binary("term_demo")};
  START(term, options);
  term.Hangup();
  auto status = term.WaitForExit();
  ASSERT_TRUE(status) << "still running";
  EXPECT_EQ(status->code, 129);
}

struct Ending {
  const char* name;
  std::string keys;  // typed, or
  int signal;        // sent
  int code;          // exit status expected, or -1
  int endedBy;       // signal expected, or 0; -1: any ending but a clean exit
};

class EndingTest : public testing::TestWithParam<Ending> {};

TEST_P(EndingTest, LeavesTheTerminalAsItWas) {
  const Ending& e = GetParam();
  START(term, Demo());
  // The program has the terminal in its own modes, so that restoring them means something.
  ASSERT_TRUE((term.Modes().c_lflag & (ICANON | ECHO)) == 0);
  ASSERT_TRUE(term.AltScreen());
  ASSERT_FALSE(term.CursorVisible());
  if (!e.keys.empty()) term.Send(e.keys);
  if (e.signal) term.Kill(e.signal);
  auto status = term.WaitForExit();
  ASSERT_TRUE(status) << "still running";
  if (e.code >= 0) {
    EXPECT_EQ(status->code, e.code);
  }
  if (e.endedBy > 0) {
    EXPECT_EQ(status->signal, e.endedBy);
  }
  if (e.endedBy < 0) {
    EXPECT_FALSE(status->code == 0 && status->signal == 0);
  }
  EXPECT_TRUE(term.Restored());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EndingTest,
    testing::Values(Ending{"Quit", "q", 0, 0, 0}, Ending{"CtrlC", keys::kCtrlC, 0, 130, 0},
                    Ending{"Sigterm", "", SIGTERM, -1, SIGTERM},
                    Ending{"Sighup", "", SIGHUP, -1, SIGHUP},
                    Ending{"Sigint", "", SIGINT, -1, SIGINT}, Ending{"Abort", "X", 0, -1, SIGABRT},
                    // A crash: a sanitizer may report it and exit instead.
                    Ending{"Sigsegv", "", SIGSEGV, -1, -1}),
    [](const testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
