// The test support's screen text: glyphs in, PC characters on the display, and a failing
// Shows that tells what the screen held.
#include "support/screen_text.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/support.h"

namespace {

using testing_support::Glyphs;
using testing_support::PcText;
using testing_support::TestHost;

TEST(ScreenText, EveryCharacterButTheBlankOfZeroComesBackFromItsGlyph) {
  for (int byte = 1; byte < 256; ++byte) {
    const std::string pc(1, static_cast<char>(byte));
    EXPECT_EQ(PcText(Glyphs(pc)), pc) << "byte " << byte << " shown as " << Glyphs(pc);
  }
  EXPECT_EQ(PcText("╔═╗ │F1 │ ▓ é ☺ ⌂"),
            "\xC9\xCD\xBB \xB3"
            "F1 \xB3 \xB2 \x82 \x01 \x7F");
}

TEST(ScreenText, TextThatIsNoGlyphsIsRefused) {
  for (const std::string bad : {"\xB3", "\xC9\xCD", "\xE2\x95", "\xC0\xAF", "日本"})
    EXPECT_THROW(PcText(bad), std::invalid_argument) << Glyphs(bad);
}

TEST(ScreenText, ShowsComparesGlyphsAndGivesTheScreenWhenItFails) {
  TestHost t;
  t.display.Locate(3, 5);
  t.display.Print("\xC9\xCD\xBB Help");
  EXPECT_TRUE(t.Shows(3, 5, "╔═╗ Help"));
  EXPECT_EQ(t.Text(3, 5, 3), "╔═╗");
  const ::testing::AssertionResult wrong = t.Shows(3, 5, "╔═╗ Hint");
  ASSERT_FALSE(wrong);
  const std::string message = wrong.message();
  EXPECT_NE(message.find("shows \"╔═╗ Help\""), std::string::npos) << message;
  EXPECT_NE(message.find(" 3|    ╔═╗ Help"), std::string::npos) << message;
  EXPECT_NE(message.find("25|"), std::string::npos) << message;
  // PC characters written as bytes are no glyphs: the check refuses them loudly.
  EXPECT_THROW(t.Shows(3, 5, "\xC9\xCD\xBB"), std::invalid_argument);
}

}  // namespace
