#include "host/text/cp437.h"

#include <gtest/gtest.h>

#include <set>

#include "host/text/iconv_converter.h"

namespace host {
namespace {

TEST(Cp437, GlyphsOfSelectedBytes) {
  struct Case {
    unsigned char byte;
    char32_t shown;
  };
  // The samples take in both ends of the table, the codes below 32 that have pictures, accented
  // letters and the box-drawing pieces.
  const Case cases[] = {
      {0, U' '},        {1, U'\u263A'},   {3, U'\u2665'},   {7, U'\u2022'},   {8, U'\u25D8'},
      {10, U'\u25D9'},  {13, U'\u266A'},  {27, U'\u2190'},  {31, U'\u25BC'},  {' ', U' '},
      {'A', U'A'},      {'~', U'~'},      {127, U'\u2302'}, {128, U'\u00C7'}, {130, U'\u00E9'},
      {158, U'\u20A7'}, {176, U'\u2591'}, {177, U'\u2592'}, {178, U'\u2593'}, {179, U'\u2502'},
      {186, U'\u2551'}, {187, U'\u2557'}, {188, U'\u255D'}, {191, U'\u2510'}, {192, U'\u2514'},
      {195, U'\u251C'}, {180, U'\u2524'}, {196, U'\u2500'}, {200, U'\u255A'}, {201, U'\u2554'},
      {205, U'\u2550'}, {211, U'\u2559'}, {212, U'\u2558'}, {213, U'\u2552'}, {214, U'\u2553'},
      {217, U'\u2518'}, {218, U'\u250C'}, {219, U'\u2588'}, {225, U'\u00DF'}, {227, U'\u03C0'},
      {254, U'\u25A0'}, {255, U'\u00A0'}, {183, U'\u2556'}, {184, U'\u2555'}, {189, U'\u255C'},
      {190, U'\u255B'},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp437ToUnicode(c.byte), c.shown) << "byte " << int(c.byte);
}

// The upper half is the code page as iconv knows it, byte for byte.
TEST(Cp437, UpperHalfIsIconvsIbm437) {
  IconvConverter ibm437("UTF-8", "IBM437");
  ASSERT_TRUE(ibm437.Ok());
  for (int b = 128; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    std::string_view in(byte);
    std::string expected;
    ASSERT_TRUE(ibm437.Run(in, expected)) << "byte " << b;
    EXPECT_EQ(Cp437ToUtf8(byte), expected) << "byte " << b;
  }
}

// The two ranges are 00 to 1F and 7F to 9F. Byte 255 shows as U+00A0, the first value past the
// second range, and so passes.
TEST(Cp437, NoByteShowsAsAControlCharacter) {
  // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
  // loop.
  for (int b = 0; b < 256; ++b) {
    char32_t ch = Cp437ToUnicode(static_cast<unsigned char>(b));
    EXPECT_FALSE(ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) << "byte " << b;
  }
}

// Byte 0 is left out because it shows as a blank, as byte 32 does, and would count as a repeat.
TEST(Cp437, EveryByteButZeroHasItsOwnGlyphAndMapsBack) {
  std::set<char32_t> seen;
  for (int b = 1; b < 256; ++b) {
    char32_t ch = Cp437ToUnicode(static_cast<unsigned char>(b));
    EXPECT_TRUE(seen.insert(ch).second) << "byte " << b << " repeats a glyph";
    // The way back is checked here from 32 up; for the picture codes below that, TypedCharacters
    // checks one sample.
    if (b >= 32) {
      // ASSERT stops the test here, so the next line never dereferences an empty result.
      ASSERT_TRUE(UnicodeToCp437(ch).has_value()) << "byte " << b;
      EXPECT_EQ(*UnicodeToCp437(ch), b);
    }
  }
}

// The way back accepts more than the table's own glyphs: β and μ are look-alikes that map to the
// bytes of ß and µ. Characters with no counterpart give no value rather than a substitute.
TEST(Cp437, TypedCharacters) {
  EXPECT_EQ(UnicodeToCp437(U'a'), 'a');
  EXPECT_EQ(UnicodeToCp437(U'\u00E9'), 130);                // é
  EXPECT_EQ(UnicodeToCp437(U'\u00FC'), 129);                // ü
  EXPECT_EQ(UnicodeToCp437(U'\u00A3'), 156);                // £
  EXPECT_EQ(UnicodeToCp437(U'\u263A'), 1);                  // ☺ stands for its code
  EXPECT_EQ(UnicodeToCp437(U'\u03B2'), 225);                // β typed for ß
  EXPECT_EQ(UnicodeToCp437(U'\u03BC'), 230);                // μ typed for µ
  EXPECT_FALSE(UnicodeToCp437(U'\u20AC').has_value());      // €
  EXPECT_FALSE(UnicodeToCp437(U'\u4E2D').has_value());      // 中
  EXPECT_FALSE(UnicodeToCp437(U'\U0001F600').has_value());  // an emoji
  EXPECT_FALSE(UnicodeToCp437(U'\u0085').has_value());      // a C1 control
}

TEST(Cp437, Utf8OfBytes) {
  EXPECT_EQ(Cp437ToUtf8("AB"), "AB");
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB"), "\u2554\u2550\u2557");
  // The length is given because the text starts with a zero byte, at which a plain literal would
  // end.
  EXPECT_EQ(Cp437ToUtf8(std::string("\x00\x01\x7F", 3)), " \u263A\u2302");
  EXPECT_EQ(Cp437ToUtf8("\x82"), "\u00E9");
  EXPECT_EQ(Cp437ToUtf8(""), "");
}

// A sequence that is no character shows as one '?' per byte, never as what a lax reading makes
// of it (C0 AF would be a '/', C0 8A a line feed).
TEST(Cp437, BytesOfNoWholeCharacterShowAsQuestionMarks) {
  const struct {
    std::string utf8;
    std::string shown;
  } cases[] = {
      {"caf\xC3\xA9", "caf\x82"},
      {"\xC0\xAF", "??"},            // overlong '/'
      {"a\xC0\x8A", "a??"},          // overlong line feed
      {"\xED\xA0\x80", "???"},       // a surrogate
      {"\xF4\x90\x80\x80", "????"},  // past U+10FFFF
      {"\xE2\x95", "??"},            // cut short
      {"\x80z", "?z"},               // a stray continuation byte
      {"\xE2\x82\xAC", "?"},         // a whole character CP437 lacks
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToCp437(c.utf8), c.shown) << c.utf8;
}

// The inputs sit on both sides of each change in length: 7F takes one byte, 80 and 7FF two, 800
// and FFFF three, 10000 four. For 7FF, the top five bits give C0 | 1F = DF and the low six give 80
// | 3F = BF.
TEST(Cp437, Utf8EncodingLengths) {
  std::string out;
  AppendUtf8(out, U'\u007F');
  AppendUtf8(out, U'\u0080');
  AppendUtf8(out, U'\u07FF');
  AppendUtf8(out, U'\u0800');
  AppendUtf8(out, U'\uFFFF');
  AppendUtf8(out, U'\U00010000');
  EXPECT_EQ(out, "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80");
}

}  // namespace
}  // namespace host
