// The quote under an answer: who wrote it and when, the text after "> " without the lines wpost
// put first, and every line at most the screen's width.
#include "mailstore/quoted_reply.h"

#include <gtest/gtest.h>

namespace mailstore {
namespace {

using Lines = std::vector<std::string>;

// The quotation marks around a display name are dropped but the comma inside them stays. Without a
// display name the address is used, freed of its angle brackets.
TEST(SenderName, IsTheDisplayNameElseTheAddress) {
  const std::pair<const char*, const char*> cases[] = {
      {"Alice Green <alice@example.com>", "Alice Green"},
      {"\"Green, Alice\" <alice@example.com>", "Green, Alice"},
      {"<alice@example.com>", "alice@example.com"},
      {"alice@example.com", "alice@example.com"},
      {"BOB", "BOB"}};
  for (const auto& [sender, name] : cases) EXPECT_EQ(SenderName(sender), name) << sender;
}

TEST(QuotedReply, LeavesOutWhatWpostPutFirstAndQuotesTheRest) {
  // The wrapped second line of the subject goes with the Subject: line, as does the blank line
  // after it. Blank lines at the end are dropped too, while one inside the text becomes a bare
  // ">". A line that was already quoted gets a second mark.
  const Lines message = {"From:   A <a@x>",
                         "Subj:   s",
                         "Text: ",
                         "Date:   Mon, 21 Dec 2026 09:00:00 +0100",
                         "Subject: a subject long",
                         "enough to be wrapped",
                         "",
                         "Hi,",
                         "",
                         "> earlier",
                         "",
                         ""};
  EXPECT_EQ(QuotedReply(message, "A <a@x>", "12/21/26"),
            (Lines{"On 12/21/26, A wrote:", "> Hi,", ">", "> > earlier"}));
}

TEST(QuotedReply, TheListOfThePartsKeptIsNoPartOfTheQuote) {
  // The list is left out because it ends the text; the blank line before it and the indented line
  // with the path go too.
  const Lines message = {"From:   A <a@x>",
                         "Text: ",
                         "The files.",
                         "",
                         "[Attachment: report.pdf, application/pdf, 5,129 bytes]",
                         "  saved as C:\\MAIL\\PARTS\\IN011588.001\\REPORT.PDF"};
  EXPECT_EQ(QuotedReply(message, "A <a@x>", "12/21/26"),
            (Lines{"On 12/21/26, A wrote:", "> The files."}));
  // Written by the sender, in the middle of the text, it stays.
  EXPECT_EQ(QuotedReply({"Text: ", "[Attachment: mine]", "more"}, "A", "12/21/26"),
            (Lines{"On 12/21/26, A wrote:", "> [Attachment: mine]", "> more"}));
}

TEST(QuotedReply, AMessageWrittenHereIsQuotedFromItsFirstLine) {
  EXPECT_EQ(QuotedReply({"From:   ME", "Subj:   x", "Text: ", "Date:   is my first word"}, "ME",
                        "01/02/27"),
            (Lines{"On 01/02/27, ME wrote:"}));
  EXPECT_EQ(QuotedReply({"From:   ME", "Text: ", "Dear Bob,"}, "ME", "01/02/27"),
            (Lines{"On 01/02/27, ME wrote:", "> Dear Bob,"}));
  // Without a Text: line there is nothing to quote, and the opening line stands alone.
  EXPECT_EQ(QuotedReply({"From:   ME", "Subj:   no text"}, "ME", "01/02/27"),
            (Lines{"On 01/02/27, ME wrote:"}));
}

TEST(QuotedReply, CutsEveryLineToTheWidth) {
  // "On 12/21/26, " takes 13 characters, so the 100 letters of the name pass the width of 40 and
  // are cut. The "> " counts towards the width, which leaves 38 of the 200 x. The remainder is
  // dropped, not wrapped, hence two lines.
  const std::string name(100, 'N');
  Lines quoted = QuotedReply({"Text: ", std::string(200, 'x')}, name, "12/21/26", 40);
  ASSERT_EQ(quoted.size(), 2u);
  EXPECT_EQ(quoted[0].size(), 40u);
  EXPECT_EQ(quoted[1], "> " + std::string(38, 'x'));
}

}  // namespace
}  // namespace mailstore
