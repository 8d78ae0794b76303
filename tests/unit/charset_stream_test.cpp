// Text moved between two charsets a piece at a time, and the copy of a kept text that a viewer
// gets in the user's character set: a character cut between pieces is joined again, a bad
// byte sequence or a character the target lacks is replaced, and the file read stays as it is.
#include <gtest/gtest.h>

#include "host/files/file_copy.h"
#include "host/files/view_copy.h"
#include "host/text/user_charset.h"
#include "support/support.h"

namespace {

using testing_support::TestHost;

std::string Convert(const std::string& bytes, const char* from, const char* to, size_t piece,
                    size_t* replaced = nullptr) {
  host::CharsetStream stream(from, to);
  EXPECT_TRUE(stream.Known());
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += piece) out += stream.Feed(bytes.substr(i, piece));
  out += stream.Finish();
  if (replaced) *replaced = stream.Replaced();
  return out;
}

TEST(CharsetStream, ConvertsTheSameWhereverThePiecesAreCut) {
  struct Case {
    std::string bytes;
    const char* from;
    const char* to;
    std::string expected;
  };
  const Case cases[] = {
      {"Gr\xFC\xDF"
       "e\n",
       "ISO-8859-1", "UTF-8", "Grüße\n"},
      {"Grüße\n", "UTF-8", "ISO-8859-1",
       "Gr\xFC\xDF"
       "e\n"},
      {"\xF0\xD2\xC9\xD7\xC5\xD4", "KOI8-R", "UTF-8", "Привет"},
      {"\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD", "SHIFT_JIS", "UTF-8", "こんにちは"},
      {"\x1B$B$3$s$K$A$O\x1B(B!", "ISO-2022-JP", "UTF-8", "こんにちは!"},
      {"Привет 🎉", "UTF-8", "UTF-8", "Привет 🎉"},
  };
  for (const Case& c : cases)
    for (size_t piece : {1, 2, 3, 4096}) {
      size_t replaced = 99;
      EXPECT_EQ(Convert(c.bytes, c.from, c.to, piece, &replaced), c.expected)
          << c.from << " to " << c.to << " in pieces of " << piece;
      EXPECT_EQ(replaced, 0u);
    }
}

TEST(CharsetStream, ABadSequenceOrACharacterTheTargetLacksIsReplaced) {
  size_t replaced = 0;
  // Latin-1 bytes read as UTF-8: each bad byte is one U+FFFD, the rest goes through.
  EXPECT_EQ(Convert("caf\xE9 ok", "UTF-8", "UTF-8", 2, &replaced), "caf\xEF\xBF\xBD ok");
  EXPECT_EQ(replaced, 1u);
  // In a target that lacks the character, one "?" each.
  EXPECT_EQ(Convert("Привет €", "UTF-8", "ISO-8859-1", 3, &replaced), "?????? ?");
  EXPECT_EQ(replaced, 7u);
  EXPECT_EQ(Convert("caf\xE9", "UTF-8", "ISO-8859-1", 1, &replaced), "caf?");
  EXPECT_EQ(replaced, 1u);
  // A sequence cut short by the end of the text.
  EXPECT_EQ(Convert("ab\xD0", "UTF-8", "UTF-8", 1, &replaced), "ab\xEF\xBF\xBD");
  EXPECT_EQ(replaced, 1u);
}

TEST(CharsetStream, ACharsetIconvDoesNotKnowIsSaid) {
  EXPECT_FALSE(host::CharsetStream("x-no-such-charset", "UTF-8").Known());
  EXPECT_FALSE(host::CharsetStream("UTF-8", "x-no-such-charset").Known());
}

TEST(ViewCopy, ATextGoesToTheViewerInTheUsersCharsetAndTheKeptFileStays) {
  TestHost t;
  std::string latin1;
  for (int i = 0; i < 20000; ++i)
    latin1 +=
        "Gr\xFC\xDF"
        "e ";  // more than one block
  t.WriteBytes("KEPT.TXT", latin1);
  const std::string view = t.Path("view").string();
  const host::CopyNamer name = [](int, std::size_t) { return std::string("attachment.txt"); };
  const std::string copy =
      host::MakeViewCopy(view, t.Path("KEPT.TXT").string(), name, "iso-8859-1", "UTF-8");
  EXPECT_EQ(copy, view + "/attachment.txt");
  std::string utf8;
  for (int i = 0; i < 20000; ++i) utf8 += "Grüße ";
  EXPECT_EQ(t.ReadBytes("view/attachment.txt"), utf8);
  EXPECT_EQ(t.ReadBytes("KEPT.TXT"), latin1);
  // A charset iconv does not know: the bytes as they are.
  host::MakeViewCopy(view, t.Path("KEPT.TXT").string(), name, "x-no-such-charset", "UTF-8");
  EXPECT_EQ(t.ReadBytes("view/attachment.txt"), latin1);
}

}  // namespace
