// An answer that opens on the message answered when WPOST.PAR's quoting line says YES: the
// attribution line and the text after "> ", cut to the screen's width; without the line the
// answer is its envelope alone.
#include "messages_fixture.h"

namespace boxer_tests {
namespace {

class QuotedAnswers : public MessagesTest {
 protected:
  Lines AnswerWith(const std::string& quoting, const Lines& message) {
    state.params.SetLine(kit::param::kQuoteAnswers, quoting);
    Box("IN.BOX", {{"MSG1", message}});
    t.dosfs->SetFileTime("C:\\MAIL\\IN.BOX\\MSG1", 1797854400);  // 21 Dec 2026, noon UTC
    t.keys.Key(F(6)).Key(F(3));
    Read(1);
    return MessageLines("OUT.BOX", "OUT.007");
  }
};

const Lines kReceived = {"From:   Alice Green <alice@example.com>",
                         "To:     ME",
                         "CC:     ",
                         "Subj:   lunch",
                         "Text: ",
                         "Date:   Mon, 21 Dec 2026 09:00:00 +0100",
                         "",
                         "Shall we meet at noon?",
                         "",
                         "Alice"};

TEST_F(QuotedAnswers, YesQuotesTheTextUnderAnAttributionLine) {
  EXPECT_EQ(AnswerWith("YES", kReceived),
            (Lines{"From:   ME", "To:     Alice Green <alice@example.com>",
                   "CC:     ", "Subj:   RE: lunch", "Text: ", "On 12/21/26, Alice Green wrote:",
                   "> Shall we meet at noon?", ">", "> Alice"}));
}

TEST_F(QuotedAnswers, EmptyOrNoKeepsTheEnvelopeAlone) {
  for (const char* quoting : {"", "NO"}) {
    EXPECT_EQ(AnswerWith(quoting, kReceived),
              (Lines{"From:   ME", "To:     Alice Green <alice@example.com>",
                     "CC:     ", "Subj:   RE: lunch", "Text: "}))
        << quoting;
    std::filesystem::remove(t.Path("MAIL/OUT.BOX/OUT.007"));
  }
}

TEST_F(QuotedAnswers, ALongLineIsCutToTheScreensWidthInThePcSet) {
  const std::string longLine = "Caf\x82 " + std::string(100, 'x');
  Lines reply = AnswerWith("yes", {"From:   bob@example.com", "Subj:   s", "Text: ", longLine});
  ASSERT_EQ(reply.size(), 7u);
  EXPECT_EQ(reply[5], "On 12/21/26, bob@example.com wrote:");
  EXPECT_EQ(reply[6], ("> " + longLine).substr(0, 79));
}

}  // namespace
}  // namespace boxer_tests
