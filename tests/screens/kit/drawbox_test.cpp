/*
 * Draws boxes, key caps, text and prompts on a test display and reads the cells back. For growing
 * boxes a hook receives a snapshot after each drawing, FrameOf turns it into the interior's
 * corners, and the test compares the series of rectangles. DrawBox changes the request it is
 * given: the flags for shadow and growth are cleared after use, so a request drawn twice behaves
 * differently the second time. The save and restore test depends on the saved area covering the
 * frame, which lies one cell outside the box's coordinates.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kit/screen.h"
#include "support/support.h"

namespace {

using testing_support::TestHost;

// Holds the interior of a box with both ends included, in the same terms as BoxRequest, so a final
// step can be compared directly with the request.
struct Rect {
  int left, top, right, bottom;
  bool operator==(const Rect&) const = default;
};

// The frame's extent in a snapshot: the top-left corner and bottom-right corner of style 2.
Rect FrameOf(const host::Display& d) {
  // Stays all zero when the snapshot holds no double frame, which matches none of the expected
  // boxes.
  Rect r{0, 0, 0, 0};
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      // 0xC9 is ╔ and 0xBC is ╝ in the PC set. The interior starts one cell inside them: a corner
      // at row 5, column 10 gives top 6 and left 11. If several frames are on the screen the last
      // corner found wins, so callers wipe the display between steps.
      if (d.At(row, col).ch == 0xC9) r.left = col + 1, r.top = row + 1;
      if (d.At(row, col).ch == 0xBC) r.right = col - 1, r.bottom = row - 1;
    }
  return r;
}

TEST(DrawBox, GrowsFromTheCentreInTenDrawings) {
  TestHost t;
  std::vector<Rect> steps;
  t.screen.onAnimationStep = [&](const host::Display& d) {
    steps.push_back(FrameOf(d));
    t.display.FillRect(1, 1, 25, 80, kit::White,
                       kit::Black);  // each snapshot shows only its own frame
  };
  kit::BoxRequest box{.left = 11, .top = 6, .right = 69, .bottom = 17, .grow = true};
  kit::DrawBox(*t.host, box, kit::Program::Boxer);
  ASSERT_EQ(steps.size(), 10u);
  // The centre is column 40 and rows 11 to 12. Each step adds three columns and one row on every
  // side, so the first gives 37..43 by 10..13.
  EXPECT_EQ(steps[0], (Rect{37, 10, 43, 13}));  // interior one step larger than the centre
  // The rows reach full height at the fifth drawing, 11 - 5 = 6, while the columns need all ten:
  // 40 - 27 = 13 after nine, and the tenth would give 10 but is held at 11.
  EXPECT_EQ(steps[4].top, 6);
  EXPECT_EQ(steps[4].bottom, 17);
  EXPECT_NE(steps[3].top, 6);
  EXPECT_EQ(steps[9], (Rect{11, 6, 69, 17}));
  EXPECT_NE(steps[8].left, 11);
  EXPECT_FALSE(box.grow);
}

TEST(DrawBox, OddAndEvenWidthsStartFromTheirCentreAndClampTheLastStep) {
  // For 10..21 the centre 15..16 grows by three to 12..19; the next step would be 9..22 and is cut
  // back to 10..21. For 10..20 the centre 15 gives 12..18, then 9..21 is cut back in the same way.
  struct Case {
    int left, right, firstLeft, firstRight;
  } cases[] = {
      {10, 21, 12, 19},  // odd width (11): a centre two columns wide, 15..16
      {10, 20, 12, 18},  // even width (10): a single centre column, 15
  };
  for (const auto& c : cases) {
    TestHost t;
    std::vector<Rect> steps;
    t.screen.onAnimationStep = [&](const host::Display& d) {
      steps.push_back(FrameOf(d));
      t.display.FillRect(1, 1, 25, 80, kit::White, kit::Black);
    };
    kit::BoxRequest box{.left = c.left, .top = 5, .right = c.right, .bottom = 8, .grow = true};
    kit::DrawBox(*t.host, box, kit::Program::Boxer);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front().left, c.firstLeft);
    EXPECT_EQ(steps.front().right, c.firstRight);
    EXPECT_EQ(steps.back(), (Rect{c.left, 5, c.right, 8}));
  }
}

TEST(DrawBox, OneShotFlagsAreClearedSoTheNextRequestDrawsPlain) {
  TestHost t;
  kit::BoxRequest box{
      .left = 20, .top = 5, .right = 40, .bottom = 10, .fg = kit::LightCyan, .shadow = true};
  kit::DrawBox(*t.host, box, kit::Program::Boxer);
  EXPECT_FALSE(box.shadow);
  // The shadow: a black band two columns wide left of the frame and one row below it.
  EXPECT_EQ(t.CellAt(6, 17).bg, kit::Black);
  // The foreground is black too, so text that was under the shadow cannot be read through it.
  EXPECT_EQ(t.CellAt(6, 17).fg, kit::Black);
  // A blue screen makes the difference visible: a second shadow would turn this cell black again.
  t.display.FillRect(1, 1, 25, 80, kit::White, kit::Blue);
  kit::DrawBox(*t.host, box, kit::Program::Boxer);
  EXPECT_EQ(t.CellAt(6, 17).bg, kit::Blue) << "no shadow the second time";
  EXPECT_EQ(t.screen.animationSteps, 0);
}

TEST(DrawBox, StylesAndTheMainProgramsDifferences) {
  TestHost t;
  // The frame is drawn around the given coordinates: its corners are at row 4, column 4 and row 7,
  // column 11 for an interior of 5..10 by 5..6.
  kit::BoxRequest single{.left = 5, .top = 5, .right = 10, .bottom = 6, .style = 1};
  kit::DrawBox(*t.host, single, kit::Program::Boxer);
  EXPECT_EQ(t.CellAt(4, 4).ch, 0xDA);
  EXPECT_EQ(t.CellAt(7, 11).ch, 0xD9);
  // The main program has only the double frame, and a growing box there has no shadow.
  t.display.FillRect(1, 1, 25, 80, kit::White, kit::Blue);
  // Style 1 and the shadow are both asked for, and both are ignored by this program. The shadow
  // flag is still cleared, so it cannot turn up in a later drawing of the same request.
  kit::BoxRequest grow{.left = 30,
                       .top = 10,
                       .right = 40,
                       .bottom = 12,
                       .fg = kit::Yellow,
                       .style = 1,
                       .shadow = true,
                       .grow = true};
  kit::DrawBox(*t.host, grow, kit::Program::Wirepost);
  EXPECT_EQ(t.CellAt(9, 29).ch, 0xC9);
  EXPECT_EQ(t.CellAt(11, 27).bg, kit::Blue) << "no shadow band";
  EXPECT_EQ(t.CellAt(11, 27).ch, ' ');
  EXPECT_FALSE(grow.shadow);
  // Interior and frame carry the box's attribute.
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 10, 29, 13, kit::Yellow, kit::Black));
}

TEST(ScreenRect, RestoreAfterSaveGivesTheScreenBackExactly) {
  TestHost t;
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      // Neighbouring cells get different characters and colours, so a restore that is shifted by a
      // row or column, or drops the blink, cannot pass.
      const int fg = (r + c) % 32;  // every colour, steady and blinking
      t.display.At(r, c) = host::Display::MakeCell(static_cast<unsigned char>(r * 7 + c),
                                                   kit::Ink(host::ColourNumber(fg), fg >= 16),
                                                   host::ColourNumber(r % 8));
    }
  }
  host::Display before = t.display;
  // The saved area is exactly the box with its frame: columns 38..79 and rows 4..14 grow by one on
  // each side to 37..80 and 3..15. The comparison below covers the whole screen, so it also
  // catches cells changed outside that area.
  kit::SaveScreenRect(*t.host, 1, 37, 15, 80);
  kit::BoxRequest box{
      .left = 38, .top = 4, .right = 79, .bottom = 14, .fg = kit::LightGreen, .grow = true};
  kit::DrawBox(*t.host, box, kit::Program::Boxer);
  kit::RestoreScreenRect(*t.host, 1, 37, 15, 80);
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(t.CellAt(r, c), before.At(r, c)) << r << "," << c;
}

TEST(WriteTextAt, RunsOnIntoTheNextRowAndLeavesTheCursor) {
  TestHost t;
  t.display.Locate(3, 3);
  // Only columns 79 and 80 are left in row 1, so "CD" goes on at column 1 of row 2. The text has
  // its own position and colours, and the cursor stays at row 3.
  kit::WriteTextAt(*t.host, "ABCD", 1, 79, kit::Attribute{kit::Yellow, kit::Blue});
  EXPECT_EQ(t.Text(1, 79, 2), "AB");
  EXPECT_EQ(t.Text(2, 1, 2), "CD");
  EXPECT_EQ(t.CellAt(2, 2).fg, kit::Yellow);
  EXPECT_EQ(t.CellAt(2, 2).bg, kit::Blue);
  EXPECT_EQ(t.display.CursorRow(), 3);
  // An empty text must not colour even one cell.
  kit::WriteTextAt(*t.host, "", 5, 5, kit::Attribute{kit::Black, kit::White});
  EXPECT_EQ(t.CellAt(5, 5).bg, kit::Black);
}

TEST(KeyCap, DrawsThreeRowsAndTheLabel) {
  TestHost t;
  // The row given is the middle one, so the cap also needs the rows above and below. "F1" is
  // padded to three characters, which makes its cap as wide as that of "F10" and lines up the
  // labels.
  kit::DrawKeyCap(*t.host, 6, 12, "F1", "Help");
  EXPECT_TRUE(t.Shows(5, 12, "┌───┐"));
  EXPECT_TRUE(t.Shows(6, 12, "│F1 │ Help"));
  EXPECT_TRUE(t.Shows(7, 12, "└───┘"));
  kit::DrawKeyCap(*t.host, 10, 12, "F10", "Exit");
  EXPECT_TRUE(t.Shows(10, 12, "│F10│ Exit"));
}

TEST(Waits, SpaceBarPromptIgnoresOtherKeysAndPauseCountsClockChanges) {
  TestHost t;
  // The wait reads and drops a, x and F1, takes the blank and stops there. The z must still be in
  // the queue for the next reader.
  t.keys.Type("ax").Key(host::keys::F(1)).Key(" ").Key("z");
  kit::WaitForSpaceBar(*t.host);
  EXPECT_TRUE(t.Shows(25, 1, "PRESS SPACE BAR TO CONTINUE."));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 25, 7, 9, kit::Black, kit::White));
  EXPECT_EQ(t.host->ReadKey(), "z");
  long before = t.clock.Ticks();
  kit::Pause(*t.host, 4);
  EXPECT_EQ(t.clock.Ticks() - before, 4);
}

}  // namespace
