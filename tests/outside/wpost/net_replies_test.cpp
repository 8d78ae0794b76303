// Reading servers' answers: IMAP searches and UIDVALIDITY, POP3 listings, the line that says
// why a command was refused, and line ends for SMTP.
#include "outside/wpost/transport/net_replies.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace wpost {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives the reply parsers fixed server lines and compares what they read from them: UIDs, counts,
// literal sizes, listing items and refusals. Lines that look alike but mean something else stand
// among them, since a parser must take a value only from the right kind of line. Where nothing
// fits, the answer is an empty list, nullopt or an empty string, so that it cannot be taken for a
// real value.
TEST(ImapReplies, SearchGivesTheUidsOfItsLinesOnly) {
  EXPECT_THAT(ParseImapSearch("* 4 EXISTS\r\n* SEARCH 3 5 12\r\n"), ElementsAre(3, 5, 12));
  // Case does not matter, the UIDs of several SEARCH lines are joined, and the last line may lack
  // its line end.
  EXPECT_THAT(ParseImapSearch("* search 7\r\n* SEARCH 9"), ElementsAre(7, 9));
  EXPECT_THAT(ParseImapSearch("* SEARCH\r\n"), IsEmpty());
  // A UID is a nonzero 32-bit number, so 0 and 12345678901 (above 4294967295) are skipped like the
  // "x", and reading goes on to the 4.
  EXPECT_THAT(ParseImapSearch("* SEARCH 0 x 12345678901 4\r\n"), ElementsAre(4));
  EXPECT_THAT(ParseImapSearch("* 1 FETCH (UID 3)\r\n"), IsEmpty());
}

TEST(ImapReplies, ASearchAnswerOfAHundredThousandUidsIsReadWhole) {
  std::string answer = "* SEARCH";
  // The UIDs run from 7 to 700000 and make an answer of some 684,000 bytes; size, front and back
  // together show that no end was lost.
  for (unsigned long uid = 1; uid <= 100000; ++uid) answer += " " + std::to_string(uid * 7);
  std::vector<unsigned long> uids = ParseImapSearch(answer + "\r\n");
  ASSERT_EQ(uids.size(), 100000u);
  EXPECT_EQ(uids.front(), 7u);
  EXPECT_EQ(uids.back(), 700000u);
}

TEST(ImapReplies, ExistsIsTheLastCountGiven) {
  EXPECT_EQ(ParseImapExists({"* 5000 EXISTS", "* OK [UIDVALIDITY 3] x", "* 5002 exists"}), 5002ul);
  EXPECT_EQ(ParseImapExists({"* 0 EXISTS"}), 0ul);
  // RECENT is another count, and a tagged line does not give one whatever its text says. No count
  // is nullopt, unlike the 0 of an empty mailbox.
  EXPECT_EQ(ParseImapExists({"* 12 RECENT", "A003 OK 5 EXISTS"}), std::nullopt);
}

TEST(ImapReplies, FetchAnswerGivesItsUidAndLiteralSize) {
  struct Case {
    std::vector<std::string> lines;
    std::optional<unsigned long> uid;
    std::optional<unsigned long long> size;
  };
  // A size counts only where {n} ends the line, for only then do the bytes of a literal follow.
  // When several FETCH answers come, the one with the literal gives the UID: flags for 7 before it
  // or a later line without a literal do not replace its 8 and 5.
  const Case cases[] = {
      {{"* 2 FETCH (UID 7 BODY[] {1234}"}, 7ul, 1234ull},
      {{"* 2 FETCH (BODY[] {12} UID 9)"}, 9ul, std::nullopt},  // no literal at the line's end
      {{"* 2 FETCH (FLAGS (\\Seen) UID 7)", "* 3 FETCH (UID 8 BODY[] {5}", ")", "A5 OK"},
       8ul,
       5ull},
      {{"* 2 FETCH (BODY[] {5}", " UID 7)", "A5 OK"}, 7ul, 5ull},  // the UID after the literal
      {{"* 2 FETCH (BODY[] {5}", ")", "A5 OK UID 7"},
       std::nullopt,
       5ull},  // none: not the one asked for
      {{"* SEARCH 7", "A5 OK UID 7 {5}"}, std::nullopt, std::nullopt},
      // A change of flags told after the message does not stand for it.
      {{"* 3 FETCH (UID 8 BODY[] {5}", ")", "* 3 FETCH (FLAGS (\\Seen) UID 8)", "A5 OK"},
       8ul,
       5ull},
      {{"* 3 FETCH (FLAGS (\\Seen) UID 8)"}, 8ul, std::nullopt},
  };
  for (const Case& c : cases) {
    ImapFetchAnswer answer = ParseImapFetchAnswer(c.lines);
    EXPECT_EQ(answer.uid, c.uid) << c.lines[0];
    EXPECT_EQ(answer.literalSize, c.size) << c.lines[0];
  }
}

TEST(ImapReplies, UidValidityFromTheSelectAnswer) {
  EXPECT_EQ(ParseUidValidity({"* 1 EXISTS", "* OK [UIDVALIDITY 1797949186] UIDs valid",
                              "A003 OK [READ-WRITE] Select completed"}),
            1797949186ul);
  EXPECT_EQ(ParseUidValidity({"* OK [UIDNEXT 2] Predicted next UID"}), std::nullopt);
  // UIDVALIDITY counts in an untagged OK only, not in a refusal.
  EXPECT_EQ(ParseUidValidity({"A003 NO [UIDVALIDITY 5]"}), std::nullopt);
}

TEST(Pop3Replies, ListingLinesAreNumberAndValue) {
  // Three lines are left out: "broken" has no value, 0 is no message number, and "3 a b" has a
  // word too many. One bad line does not end the reading.
  std::vector<Pop3Item> items =
      ParsePop3Listing("1 000a8c2e\r\n2 00ff\r\nbroken\r\n0 x\r\n3 a b\r\n");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].number, 1);
  EXPECT_EQ(items[0].value, "000a8c2e");
  EXPECT_EQ(items[1].number, 2);
  EXPECT_EQ(items[1].value, "00ff");
  EXPECT_THAT(ParsePop3Listing(""), IsEmpty());
}

TEST(Refusals, TheLastRefusingLineOfEachProtocol) {
  // The 550 is chosen though the 221 is the last line, because 221 refuses nothing.
  EXPECT_EQ(RefusalLine(MailProtocol::Smtp,
                        {"250 2.1.0 Ok", "550 5.1.1 <x@example.test>: Recipient address rejected",
                         "221 2.0.0 Bye"}),
            "550 5.1.1 <x@example.test>: Recipient address rejected");
  EXPECT_EQ(RefusalLine(MailProtocol::Smtp, {"250 Ok", "221 Bye"}), "");
  // A reply code has exactly three digits, so "5000" is not a 500 with more text.
  EXPECT_EQ(RefusalLine(MailProtocol::Smtp, {"5000 not a reply"}), "");
  // An untagged NO is a warning, so the tagged line is the one that answers the command.
  EXPECT_EQ(RefusalLine(MailProtocol::Imap, {"* NO untagged warning",
                                             "A002 NO [AUTHENTICATIONFAILED] Failed.", "* BYE"}),
            "A002 NO [AUTHENTICATIONFAILED] Failed.");
  EXPECT_EQ(RefusalLine(MailProtocol::Imap, {"A004 bad command"}), "A004 bad command");
  EXPECT_EQ(RefusalLine(MailProtocol::Imap, {"A001 OK done"}), "");
  EXPECT_EQ(RefusalLine(MailProtocol::Pop3, {"+OK", "-ERR [AUTH] Authentication failed.\r\n"}),
            "-ERR [AUTH] Authentication failed.");
}

TEST(Refusals, ShortCodesForTheStatusLog) {
  EXPECT_EQ(RefusalCode(MailProtocol::Smtp, "550 5.1.1 <x@example.test>: rejected"), "550 5.1.1");
  // The hyphen marks a reply of several lines; it becomes a blank, so first and last lines give
  // the same code.
  EXPECT_EQ(RefusalCode(MailProtocol::Smtp, "550-5.7.1 Relaying denied"), "550 5.7.1");
  EXPECT_EQ(RefusalCode(MailProtocol::Smtp, "554 Transaction failed"), "554");
  EXPECT_EQ(RefusalCode(MailProtocol::Smtp, "452 4.5.3 Too many recipients"), "452 4.5.3");
  EXPECT_EQ(RefusalCode(MailProtocol::Imap, "A004 NO [OVERQUOTA] Quota"), "NO");
  EXPECT_EQ(RefusalCode(MailProtocol::Pop3, "-ERR no such message"), "-ERR");
}

TEST(SmtpText, EveryLineEndsWithCrLf) {
  EXPECT_EQ(WithCrLf("a\nb"), "a\r\nb\r\n");
  // A line end that is CR LF already must not become CR CR LF.
  EXPECT_EQ(WithCrLf("a\r\nb\r\n"), "a\r\nb\r\n");
  EXPECT_EQ(WithCrLf("\n\n"), "\r\n\r\n");
  // Even empty text gives one line end.
  EXPECT_EQ(WithCrLf(""), "\r\n");
}

}  // namespace
}  // namespace wpost
