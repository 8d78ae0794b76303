/*
 * Checks UTF-8 decoding, encoding and cutting, then the iconv wrapper that converts between
 * charsets. The UTF-8 cases are pure calls on short byte strings, with expected lengths counted in
 * bytes. The converter cases pass a view and an output string to Run, then look at what was
 * appended, what input is left and, after a failure, whether Incomplete tells a cut sequence from
 * an unconvertible one.
 */
#include "host/text/utf8.h"

#include <gtest/gtest.h>

#include "host/text/iconv_converter.h"

namespace host {
namespace {

TEST(Utf8, DecodesOneCharacterOrSpansABadOne) {
  const struct {
    std::string text;
    bool valid;
    char32_t code;
    // For a bad row this is how many bytes the decoder reports as one bad span.
    std::size_t length;
  } cases[] = {
      {"A", true, U'A', 1},
      {"\xC3\xA9x", true, U'\u00E9', 2},
      {"\xE2\x82\xAC", true, U'\u20AC', 3},
      {"\xF0\x9F\x98\x80", true, U'\U0001F600', 4},
      {"\xF4\x8F\xBF\xBF", true, U'\U0010FFFF', 4},
      {"\xC0\xAF", false, 0, 2},              // overlong, two bytes
      {"\xE0\x80\xAF", false, 0, 3},          // overlong, three bytes
      {"\xF0\x80\x80\xAF", false, 0, 4},      // overlong, four bytes
      {"\xED\xA0\x80", false, 0, 3},          // a surrogate
      {"\xF4\x90\x80\x80", false, 0, 4},      // past U+10FFFF
      {"\xE2\x82", false, 0, 2},              // cut short by the end
      {"\xE2\x82z", false, 0, 2},             // cut short by a character
      {"\x80\x80\x80\x80\x80", false, 0, 4},  // stray continuation bytes, at most 4 at once
      {"\xFF", false, 0, 1},
  };
  for (const auto& c : cases) {
    const Utf8Char d = DecodeUtf8(c.text);
    EXPECT_EQ(d.valid, c.valid) << c.text;
    EXPECT_EQ(d.length, c.length) << c.text;
    // Bad rows hold 0 only as a filler, so the code is compared for valid rows alone.
    if (c.valid) {
      EXPECT_EQ(d.code, c.code) << c.text;
    }
  }
}

TEST(Utf8, EncodedLengthIsWhatAppendWrites) {
  // These values sit on both sides of each change in length: 7F/80, 7FF/800 and FFFF/10000, plus
  // the two ends of the range.
  for (char32_t ch : {U'\0', U'\u007F', U'\u0080', U'\u07FF', U'\u0800', U'\uFFFF', U'\U00010000',
                      U'\U0010FFFF'}) {
    std::string out;
    AppendUtf8(out, ch);
    EXPECT_EQ(Utf8Length(ch), out.size()) << static_cast<unsigned>(ch);
    const Utf8Char back = DecodeUtf8(out);
    EXPECT_TRUE(back.valid);
    EXPECT_EQ(back.code, ch);
  }
}

TEST(Utf8, CutNeverEndsInsideACharacter) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC";  // a, é, €: 1 + 2 + 3 bytes
  EXPECT_EQ(CutUtf8(text, 10), text);
  EXPECT_EQ(CutUtf8(text, 6), text);
  // The euro sign fills bytes 3 to 5, so a limit of 5 would split it and the cut falls back to 3.
  EXPECT_EQ(CutUtf8(text, 5), "a\xC3\xA9");
  EXPECT_EQ(CutUtf8(text, 4), "a\xC3\xA9");
  EXPECT_EQ(CutUtf8(text, 2), "a");
  EXPECT_EQ(CutUtf8(text, 0), "");
}

TEST(Utf8, SafeCutKeepsASequenceCutShortForTheNextPiece) {
  EXPECT_EQ(Utf8SafeCut("abc"), 3u);
  // The result counts the bytes ready to use now; here the two bytes after "a" wait for more
  // input.
  EXPECT_EQ(Utf8SafeCut("a\xE2\x82"), 1u);
  EXPECT_EQ(Utf8SafeCut("a\xE2\x82\xAC"), 4u);
  EXPECT_EQ(Utf8SafeCut("a\xF0\x9F\x98"), 1u);
  EXPECT_EQ(Utf8SafeCut(""), 0u);
}

TEST(IconvConverter, StopsAtABadSequenceAndWaitsAtOneCutShort) {
  // The target charset comes first, the source second.
  IconvConverter latin("UTF-8", "ISO-8859-1");
  ASSERT_TRUE(latin.Ok());
  std::string_view in = "caf\xE9";
  std::string out;
  EXPECT_TRUE(latin.Run(in, out));
  EXPECT_EQ(out, "caf\xC3\xA9");
  EXPECT_TRUE(in.empty());

  IconvConverter fromUtf8("ISO-8859-1", "UTF-8");
  in = "a\xE2\x82\xAC"
       "b";  // the euro sign has no place in Latin-1
  out.clear();
  EXPECT_FALSE(fromUtf8.Run(in, out));
  EXPECT_FALSE(fromUtf8.Incomplete());
  EXPECT_EQ(out, "a");
  // The literal is split because b is a hex digit and would otherwise be read as part of the \xAC
  // escape.
  EXPECT_EQ(in,
            "\xE2\x82\xAC"
            "b");

  in = "z\xC3";  // é cut short by the end
  out.clear();
  EXPECT_FALSE(fromUtf8.Run(in, out));
  EXPECT_TRUE(fromUtf8.Incomplete());
  EXPECT_EQ(out, "z");
  EXPECT_EQ(in, "\xC3");

  EXPECT_FALSE(IconvConverter("UTF-8", "NO-SUCH-CHARSET").Ok());
}

TEST(IconvConverter, ConvertsTextLongerThanItsBuffer) {
  std::string latin(10000, '\xE9');
  std::string_view in(latin);
  std::string out;
  IconvConverter converter("UTF-8", "ISO-8859-1");
  EXPECT_TRUE(converter.Run(in, out));
  // Each E9 byte becomes two bytes, so 10000 give 20000 and the last character starts at 19998.
  EXPECT_EQ(out.size(), 20000u);
  EXPECT_EQ(out.substr(19998), "\xC3\xA9");
}

}  // namespace
}  // namespace host
