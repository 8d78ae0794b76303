/*
 * Checks the conversions between CP437, UTF-8 and charsets given by name, plus the UTF-8 validity
 * test. One parameterized test runs each pair through both directions, so its texts must survive
 * the round trip unchanged. The remaining tests cover what does not convert: characters CP437
 * lacks, malformed bytes and unknown charset names.
 */
#include "outside/wpost/format/charset.h"

#include <gtest/gtest.h>

namespace wpost {
namespace {

struct Pair {
  const char* cp437;
  const char* utf8;
};

class Cp437RoundTrip : public ::testing::TestWithParam<Pair> {};

TEST_P(Cp437RoundTrip, ConvertsBothWays) {
  EXPECT_EQ(Cp437ToUtf8(GetParam().cp437), GetParam().utf8);
  EXPECT_EQ(Utf8ToCp437(GetParam().utf8), GetParam().cp437);
}

// The literal is split before "e" because a hex escape takes every hex digit that follows: \xE1e
// would be read as one value too large for a char.
INSTANTIATE_TEST_SUITE_P(Characters, Cp437RoundTrip,
                         ::testing::Values(Pair{"plain text", "plain text"},
                                           Pair{"caf\x82 cr\x8Ame", "café crème"},
                                           Pair{"Gr\x81\xE1"
                                                "e",
                                                "Grüße"},
                                           Pair{"\xC9\xCD\xBB", "╔═╗"}, Pair{"\xE3r\xFD", "πr²"}));

TEST(Utf8ToCp437, MissingCharactersGetAVisibleReplacement) {
  EXPECT_EQ(Utf8ToCp437("5 €"), "5 EUR");            // iconv's transliteration
  EXPECT_EQ(Utf8ToCp437("“quoted”"), "\"quoted\"");  // curly quotes
  EXPECT_EQ(Utf8ToCp437("漢字 ok"), "?? ok");        // nothing to transliterate to
}

TEST(Utf8ToCp437, InvalidBytesBecomeOneQuestionMarkEach) {
  EXPECT_EQ(Utf8ToCp437("a\xFF"
                        "b"),
            "a?b");
  EXPECT_EQ(Utf8ToCp437("a\xC3"), "a?");            // cut short at the end
  // The three bytes encode U+D800 and together give a single mark, not three.
  EXPECT_EQ(Utf8ToCp437("a\xED\xA0\x80z"), "a?z");  // a surrogate is not UTF-8
}

TEST(CharsetToUtf8, KnownCharsetsConvert) {
  EXPECT_EQ(CharsetToUtf8("caf\xE9", "iso-8859-1").value(), "café");
  EXPECT_EQ(CharsetToUtf8("\x93hi\x94", "windows-1252").value(), "“hi”");
  EXPECT_EQ(CharsetToUtf8("caf\xE9", "latin1").value(), "café");  // an alias GMime knows
}

TEST(CharsetToUtf8, UnknownCharsetGivesNothing) {
  EXPECT_FALSE(CharsetToUtf8("abc", "x-no-such-charset").has_value());
}

TEST(CharsetToUtf8, InvalidSequencesBecomeReplacementCharacters) {
  // EF BF BD is U+FFFD in UTF-8, so the bad byte is marked and the text around it survives.
  EXPECT_EQ(CharsetToUtf8("a\xFF"
                          "b",
                          "utf-8")
                .value(),
            "a\xEF\xBF\xBD"
            "b");
}

TEST(IsValidUtf8, TellsValidFromInvalid) {
  EXPECT_TRUE(IsValidUtf8("Grüße €"));
  EXPECT_FALSE(IsValidUtf8("caf\xE9"));
  EXPECT_FALSE(IsValidUtf8("\xC0\x80"));  // overlong NUL
}

}  // namespace
}  // namespace wpost
