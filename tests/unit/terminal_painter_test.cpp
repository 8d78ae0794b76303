// The terminal painter's output read back through a terminal emulator: after every change the
// terminal shows exactly the frame, on the terminal types the suite meets, and the output
// stays small (rows that did not change untouched, blank runs erased, text scrolled).
#include "host/terminal/internal/terminal_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/display.h"
#include "host/terminal/internal/terminal_caps.h"
#include "host/terminal/internal/terminal_frame.h"
#include "host/text/cp437.h"
#include "support/screen_storm.h"
#include "support/terminal_emulator.h"

namespace {

namespace storm = testing_support::storm;

using enum host::Colour;
using host::Attribute;
using host::Display;
using host::Frame;
using host::TermCell;
using host::TerminalCaps;
using host::TerminalPainter;
using testing_support::ScreenCell;
using testing_support::TerminalEmulator;

// The painter and an emulator of the same size, fed with what the painter writes.
struct Rig {
  explicit Rig(TerminalCaps caps, int lines = 25, int cols = 80)
      : painter(std::move(caps)), emulator(lines, cols), lines(lines), cols(cols) {}

  // Shows the display; returns the bytes it took.
  std::string Show(const Display& display) {
    host::BuildFrame(display, lines, cols, painter.Caps().colours, frame);
    std::string out;
    painter.Paint(frame, out);
    Feed(out);
    return out;
  }
  // libvterm's wrap always waits for the next character, and its erases and scrolls always
  // fill with the current background. Where the terminal does otherwise, the bytes are fed so
  // that libvterm does as the terminal would: where the wrap does not wait (automatic margins
  // without "xenl"), a character written in the last cell of the screen would scroll it and
  // is counted; without "bce", every erase, scroll, insertion and line feed fills with the
  // default background (the pen's colours are set again after it).
  void Feed(const std::string& out) {
    const host::TerminalCaps& caps = painter.Caps();
    const bool corner = caps.am && !caps.xenl;
    if (!corner && caps.bce) {
      emulator.Feed(out);
      return;
    }
    std::string pending;  // fed at once where no character needs the cursor checked
    auto feed = [&](std::string_view token, bool character) {
      if (!corner) {
        pending += token;
        return;
      }
      if (character && emulator.CursorRow() == lines && emulator.CursorCol() == cols)
        ++cornerWrites;
      emulator.Feed(token);
    };
    for (size_t at = 0; at < out.size();) {
      const size_t start = at;
      at = TokenEnd(out, at);
      const std::string_view token(out.data() + start, at - start);
      const auto first = static_cast<unsigned char>(token[0]);
      if (!caps.bce && Fills(token)) {
        feed("\x1b[49m", false);
        feed(token, false);
        feed(pen_, false);
        continue;
      }
      if (token.size() > 2 && token.starts_with("\x1b[") && token.back() == 'm') {
        const std::string_view params = token.substr(2, token.size() - 3);
        const bool reset = params.empty() || params == "0" || params.starts_with("0;");
        pen_ = reset ? std::string(token) : pen_ + std::string(token);
      }
      feed(token, first >= 0x20 && first != 0x7f);
    }
    if (!pending.empty()) emulator.Feed(pending);
  }
  // The end of the escape sequence, UTF-8 character or byte that starts at `at`.
  static size_t TokenEnd(const std::string& out, size_t at) {
    const auto b = static_cast<unsigned char>(out[at]);
    if (b == 0x1b && at + 1 < out.size()) {
      const char second = out[at + 1];
      if (second == '[') {
        at += 2;
        while (at < out.size() && !(out[at] >= 0x40 && out[at] <= 0x7e)) ++at;
        return std::min(at + 1, out.size());
      }
      return std::min(
          at + (std::string_view("()*+").find(second) != std::string_view::npos ? 3 : 2),
          out.size());
    }
    ++at;
    if (b >= 0xc0)
      while (at < out.size() && (static_cast<unsigned char>(out[at]) & 0xc0) == 0x80) ++at;
    return at;
  }
  // Whether the sequence fills cells as an erase does: a line feed or index (which may
  // scroll), an erase, an insertion or deletion of cells or lines, a scroll.
  static bool Fills(std::string_view token) {
    if (token == "\n" ||
        token ==
            "\x1b"
            "D" ||
        token ==
            "\x1b"
            "E" ||
        token ==
            "\x1b"
            "M")
      return true;
    return token.size() > 2 && token.starts_with("\x1b[") &&
           std::string_view("KJXLMP@ST").find(token.back()) != std::string_view::npos;
  }
  void Resize(int newLines, int newCols) {
    lines = newLines;
    cols = newCols;
    emulator.Resize(lines, cols);
    painter.Forget();
  }

  TerminalPainter painter;
  TerminalEmulator emulator;
  int lines, cols;
  Frame frame;
  int cornerWrites = 0;  // characters written in the last cell where that scrolls
  std::string pen_;      // the attribute sequences sent since the last reset
};

std::string Describe(const ScreenCell& c) {
  return "'" + c.text + "' fg " + std::to_string(c.fg) + " bg " + std::to_string(c.bg) +
         (c.bold ? " bold" : "") + (c.blink ? " blink" : "") + (c.reverse ? " reverse" : "");
}

std::string Describe(const TermCell& c) {
  std::string text;
  host::AppendUtf8(text, c.ch);
  return "'" + text + "' fg " + std::to_string(c.style.fg) + " bg " + std::to_string(c.style.bg) +
         (c.style.bold ? " bold" : "") + (c.style.blink ? " blink" : "") +
         (c.style.reverse ? " reverse" : "");
}

// Whether the emulator shows the frame cell for cell, and the cursor where the frame has it.
testing::AssertionResult ShowsFrame(const Rig& rig) {
  const Frame& f = rig.frame;
  for (int r = 0; r < f.lines; ++r) {
    for (int c = 0; c < f.cols; ++c) {
      const TermCell& want = f.Row(r)[c];
      const ScreenCell got = rig.emulator.Cell(r + 1, c + 1);
      // A blank shows its background only, but under a block cursor its foreground as well.
      const bool underCursor = f.cursorVisible && r == f.cursorRow && c == f.cursorCol;
      const bool seenAlike = want.ch == U' ' && !want.style.reverse && !underCursor &&
                             got.ch == U' ' && !got.reverse && got.bg == want.style.bg &&
                             got.blink == want.style.blink;
      if (!seenAlike && (got.ch != want.ch || got.fg != want.style.fg || got.bg != want.style.bg ||
                         got.bold != want.style.bold || got.blink != want.style.blink ||
                         got.reverse != want.style.reverse))
        return testing::AssertionFailure() << "row " << r + 1 << ", column " << c + 1 << ": shows "
                                           << Describe(got) << ", the frame has " << Describe(want)
                                           << "\nthe row: " << rig.emulator.ScreenText(r + 1);
    }
  }
  if (rig.emulator.CursorVisible() != f.cursorVisible &&
      !(f.cursorVisible == false && rig.painter.Caps().civis.empty()))
    return testing::AssertionFailure()
           << "the cursor is " << (f.cursorVisible ? "hidden" : "shown");
  if (f.cursorVisible &&
      (rig.emulator.CursorRow() != f.cursorRow + 1 || rig.emulator.CursorCol() != f.cursorCol + 1))
    return testing::AssertionFailure()
           << "the cursor is at " << rig.emulator.CursorRow() << "," << rig.emulator.CursorCol()
           << ", the frame has it at " << f.cursorRow + 1 << "," << f.cursorCol + 1;
  return testing::AssertionSuccess();
}

struct TermCase {
  const char* term;
  bool colour;
};

class PainterOnTerminal : public testing::TestWithParam<TermCase> {};

// Hundreds of random changes, now and then in another terminal size (a larger one centres the
// screen in the border colour, a smaller one shows the notice): after each the terminal
// shows the frame exactly.
TEST_P(PainterOnTerminal, ShowsEveryFrameExactly) {
  Rig rig(host::TerminalCapsOf(GetParam().term, GetParam().colour));
  std::mt19937 random(17);
  Display d;
  const int sizes[][2] = {{25, 80}, {30, 100}, {25, 81}, {26, 80}, {20, 60}};
  for (int step = 0; step < 600; ++step) {
    if (step % 100 == 99) {
      const auto& size = sizes[(step / 100) % 5];
      rig.Resize(size[0], size[1]);
    }
    storm::Change(d, random);
    if (rig.lines < host::kRows || rig.cols < host::kCols) {
      host::BuildNotice(rig.lines, rig.cols, rig.frame);
      std::string out;
      rig.painter.Paint(rig.frame, out);
      rig.Feed(out);
    } else {
      rig.Show(d);
    }
    ASSERT_TRUE(ShowsFrame(rig)) << "after change " << step;
    ASSERT_EQ(rig.cornerWrites, 0) << "the terminal scrolled at change " << step;
  }
  // Handing the terminal to someone else leaves plain attributes and a normal cursor, and the
  // next frame is drawn whole.
  std::string out;
  rig.painter.Release(out);
  rig.emulator.Feed(out + "\x1b[2J");
  EXPECT_TRUE(rig.emulator.CursorVisible());
  rig.Resize(25, 80);
  rig.Show(d);
  EXPECT_TRUE(ShowsFrame(rig));
}

INSTANTIATE_TEST_SUITE_P(Terminals, PainterOnTerminal,
                         testing::Values(TermCase{"xterm-256color", true}, TermCase{"xterm", true},
                                         TermCase{"screen", true}, TermCase{"linux", true},
                                         TermCase{"tmux-256color", true}, TermCase{"vt100", true},
                                         TermCase{"ansi", true}, TermCase{"cons25", true},
                                         TermCase{"xterm-256color", false}),
                         [](const testing::TestParamInfo<TermCase>& info) {
                           std::string name = info.param.term;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name + (info.param.colour ? "" : "_no_colour");
                         });

// The reader's first page: 15 lines from the top.
Display ReaderPage(std::vector<std::string>& lines, std::mt19937& random) {
  Display d;
  d.SetColour(BrightWhite, Black);
  d.Clear();
  d.WriteAttr("F1 = Action Commands  F10 = Exit", 25, 1, Attribute{BrightWhite});
  d.WriteAttr("READING MSG.001", 25, 35, Attribute{Black, White});
  d.SetPrintWindow(1, 24);
  for (int i = 0; i < 15; ++i) {
    lines.push_back(storm::TextLine(random));
    d.Print(lines.back(), true);
  }
  return d;
}

// The painter passes over rows the same as in the frame before: a row changed and changed
// back, rows moved by a scroll and then changed, and the same frame after a redraw of a
// cleared terminal or a resize are each still shown exactly.
TEST_P(PainterOnTerminal, ShowsRowsThatChangeBackOrMoveOrAreRedrawn) {
  Rig rig(host::TerminalCapsOf(GetParam().term, GetParam().colour));
  std::mt19937 random(5);
  std::vector<std::string> lines;
  Display page = ReaderPage(lines, random);
  rig.Show(page);
  Display changed = page;
  changed.WriteAttr("a changed row", 7, 3, Attribute{Yellow, Blue});
  const Display steps[] = {changed, page, page, changed, changed, page};
  for (size_t i = 0; i < std::size(steps); ++i) {
    rig.Show(steps[i]);
    ASSERT_TRUE(ShowsFrame(rig)) << "at the change back and forth " << i;
  }
  // A line more scrolls the page; then a row that moved, and the row that came in, change.
  Display scrolled = page;
  for (int i = 0; i < 9; ++i) scrolled.Print(storm::TextLine(random), true);  // the window full
  rig.Show(scrolled);
  for (int i = 0; i < 3; ++i) {
    scrolled.Print(storm::TextLine(random), true);
    rig.Show(scrolled);
    ASSERT_TRUE(ShowsFrame(rig)) << "after the scroll " << i;
    Display after = scrolled;
    after.WriteAttr("moved and changed", 5 + i, 1, Attribute{BrightWhite, Red});
    after.WriteAttr("new and changed", 15, 10, Attribute{Black, White});
    rig.Show(after);
    ASSERT_TRUE(ShowsFrame(rig)) << "after the change of scrolled rows " << i;
    rig.Show(scrolled);
    ASSERT_TRUE(ShowsFrame(rig)) << "after the change back of scrolled rows " << i;
  }
  // The terminal cleared by someone else: the same frame is drawn whole.
  rig.painter.Forget();
  rig.emulator.Feed("\x1b[0m\x1b[2J");
  rig.Show(scrolled);
  ASSERT_TRUE(ShowsFrame(rig)) << "after a redraw";
  // Another size, and back: the same display, centred anew each time.
  for (const auto& size : {std::pair{30, 100}, std::pair{25, 80}}) {
    rig.Resize(size.first, size.second);
    rig.emulator.Feed("\x1b[0m\x1b[2J");
    rig.Show(scrolled);
    ASSERT_TRUE(ShowsFrame(rig)) << "after the resize to " << size.first << "x" << size.second;
    rig.Show(changed);
    ASSERT_TRUE(ShowsFrame(rig)) << "after a change at " << size.first << "x" << size.second;
  }
}

// A frame built again over the one before (rows that have not changed left as they are)
// equals one built anew, through random changes, the colour kinds, other sizes and the notice.
TEST(Frame, BuiltAgainOverTheLastEqualsOneBuiltAnew) {
  std::mt19937 random(11);
  Display d;
  Frame kept;
  const host::ColourKind kinds[] = {host::ColourKind::Sixteen, host::ColourKind::Eight,
                                    host::ColourKind::None};
  const int sizes[][2] = {{25, 80}, {30, 100}, {25, 80}, {20, 60}, {25, 80}};
  for (int step = 0; step < 500; ++step) {
    storm::Change(d, random);
    const auto& size = sizes[(step / 50) % 5];
    const host::ColourKind kind = kinds[(step / 30) % 3];
    if (size[0] < host::kRows) {
      host::BuildNotice(size[0], size[1], kept);
      continue;
    }
    host::BuildFrame(d, size[0], size[1], kind, kept);
    Frame fresh;
    host::BuildFrame(d, size[0], size[1], kind, fresh);
    ASSERT_TRUE(kept.cells == fresh.cells) << "at change " << step;
    ASSERT_EQ(kept.cursorRow, fresh.cursorRow);
    ASSERT_EQ(kept.cursorCol, fresh.cursorCol);
    ASSERT_EQ(kept.cursorVisible, fresh.cursorVisible);
  }
}

TEST(Painter, SendsNothingForAnUnchangedScreenAndOnlyTheCellThatChanged) {
  Rig rig(host::TerminalCapsOf("xterm-256color"));
  std::mt19937 random(3);
  std::vector<std::string> lines;
  Display d = ReaderPage(lines, random);
  rig.Show(d);
  EXPECT_EQ(rig.Show(d), "");
  d.At(10, 11) = Display::MakeCell('X', BrightWhite, Black);
  const std::string out = rig.Show(d);  // a move, the colours and the one character
  EXPECT_LE(out.size(), 20u) << out;
  EXPECT_EQ(out.back(), 'X');
  EXPECT_TRUE(ShowsFrame(rig));
}

TEST(Painter, ErasesBlankRunsWhereTheTerminalErasesInTheBackgroundColour) {
  for (const char* term : {"xterm-256color", "screen"}) {
    SCOPED_TRACE(term);
    Rig rig(host::TerminalCapsOf(term));
    Display d;
    d.SetColour(BrightWhite, Black);
    d.Clear();
    for (int r = 1; r <= 24; ++r) d.WriteAttr(std::string(80, 'x'), r, 1, Attribute{Yellow, Blue});
    rig.Show(d);
    // Row 5 becomes blank in black, row 6 in blue (the colour of its text): only a terminal
    // that erases in the current background ("bce", as xterm) may erase them; one that erases
    // in its default colours (screen) must write the blanks.
    d.FillRect(5, 1, 5, 80, White, Black);
    d.FillRect(6, 1, 6, 80, White, Blue);
    const std::string out = rig.Show(d);
    EXPECT_TRUE(ShowsFrame(rig));
    if (rig.painter.Caps().bce) {
      EXPECT_LT(out.size(), 40u) << out;
      EXPECT_NE(out.find(rig.painter.Caps().el), std::string::npos);
    } else {
      EXPECT_GE(out.size(), 160u);
      EXPECT_EQ(out.find(rig.painter.Caps().el), std::string::npos);
    }
  }
}

// Pages the reader 20 times; after each page the terminal shows the frame, and the page took
// at most `most(text, cells)` bytes, `text` being the UTF-8 bytes of the new lines' text and
// `cells` the cells it fills.
void ScrollTheReadersPages(TerminalCaps caps, const std::function<size_t(size_t, size_t)>& most) {
  Rig rig(std::move(caps));
  std::mt19937 random(5);
  std::vector<std::string> lines;
  Display d = ReaderPage(lines, random);
  rig.Show(d);
  for (int page = 0; page < 20; ++page) {
    // From the third page on, when rows 1-24 are full, each page scrolls them by 15.
    size_t text = 0, cells = 0;
    for (int i = 0; i < 15; ++i) {
      lines.push_back(storm::TextLine(random));
      std::string shown = lines.back();
      shown.erase(shown.find_last_not_of(' ') + 1);
      text += host::Cp437ToUtf8(shown).size();
      cells += shown.size();
      d.Print(lines.back(), true);
    }
    const std::string out = rig.Show(d);
    ASSERT_TRUE(ShowsFrame(rig)) << "page " << page;
    if (page == 0) continue;
    EXPECT_LE(out.size(), most(text, cells))
        << "page " << page << ": " << testing::PrintToString(out);
    EXPECT_EQ(out.find("\x1b[25;"), std::string::npos) << "the status line was drawn again";
  }
}

// A page turn of the reader scrolls rows 1-24 by 15 lines: the 8 lines that stay are moved by
// the terminal, each new line costs its text and a line feed and carriage return, and the
// status line below is not touched. With 8 colours the bright text is bold, and so are the
// blanks after it: erasing them in plain colours shows the same.
TEST(Painter, ScrollsTheReadersPageAndSendsLittleMoreThanTheNewText) {
  for (const char* term : {"xterm-256color", "xterm", "linux"}) {
    SCOPED_TRACE(term);
    ScrollTheReadersPages(host::TerminalCapsOf(term),
                          [](size_t text, size_t) { return text + 15 * 2 + 30; });
  }
}

// Where the terminal scrolls and erases in its own default colours ("bce" missing), the
// blanks after each line are written in the PC's black: a page costs no more than scrolling
// and writing the 15 new rows out whole.
TEST(Painter, PagesWithoutBackgroundEraseForNoMoreThanTheNewRowsInFull) {
  for (const char* term : {"screen", "tmux-256color"}) {
    SCOPED_TRACE(term);
    ScrollTheReadersPages(host::TerminalCapsOf(term), [](size_t text, size_t cells) {
      return text + (15 * 80 - cells) + 15 * 2 + 40;
    });
  }
}

TEST(Painter, HidesAndShowsTheCursorOnlyWhenItsStateChanges) {
  Rig rig(host::TerminalCapsOf("xterm-256color"));
  Display d;
  d.ShowCursor(true);
  d.Locate(7, 37);
  rig.Show(d);
  EXPECT_TRUE(rig.emulator.CursorVisible());
  EXPECT_EQ(rig.emulator.CursorRow(), 7);
  EXPECT_EQ(rig.emulator.CursorCol(), 37);
  d.At(7, 37) = Display::MakeCell('1', White, Black);
  d.Locate(7, 38);
  // The typed character moves the cursor on by itself: nothing else is sent.
  EXPECT_EQ(rig.Show(d), "1");
  d.ShowCursor(false);
  EXPECT_EQ(rig.Show(d), rig.painter.Caps().civis);
  EXPECT_FALSE(rig.emulator.CursorVisible());
}

}  // namespace
