// Who a reply goes to: the Reply-To of the message answered instead of its sender, and, in an
// answer to all, none of the user's own addresses among the other recipients and the copies.
#include "mailstore/reply_addressing.h"

#include <gtest/gtest.h>

#include "mailstore/reply_scan.h"

namespace {

using Lines = std::vector<std::string>;

// Feeds the scan until it asks for no more lines, then has the envelope built for the user ME. The
// scan and the envelope must be given the same value of all.
Lines Reply(const Lines& message, bool all, const mailstore::ReplyAddressing& addressing) {
  mailstore::ReplyScan scan(all);
  for (const auto& line : message)
    if (!scan.Feed(line)) break;
  return mailstore::ReplyEnvelope(scan, "ME", all, addressing);
}

const mailstore::ReplyAddressing kOwn{"", {"me@example.org", "me"}};

TEST(ReplyAddressing, TheReplyToTakesTheSendersPlace) {
  const Lines message = {"From:   Poster <poster@example.com>", "To:     list@lists.example.org",
                         "CC:     ", "Subj:   news"};
  const mailstore::ReplyAddressing list{"The List <list@lists.example.org>", {"me@example.org"}};
  EXPECT_EQ(Reply(message, false, list),
            (Lines{"From:   ME", "To:     The List <list@lists.example.org>",
                   "CC:     ", "Subj:   RE: news", "Text: "}));
  // To all: the list is in To already, so it is not there twice.
  EXPECT_EQ(Reply(message, true, list),
            (Lines{"From:   ME", "To:     The List <list@lists.example.org>",
                   "CC:     ", "Subj:   RE: news", "Text: "}));
  // Index 1 is the To line. With default addressing there is no Reply-To and the poster is
  // answered.
  EXPECT_EQ(Reply(message, false, {})[1], "To:     Poster <poster@example.com>");
}

TEST(ReplyAddressing, AnAnswerToAllLeavesTheUsersOwnAddressesOut) {
  struct Case {
    const char* name;
    Lines message;   // From, To..., CC..., Subj
    Lines envelope;  // the reply's To and CC lines
  } cases[] = {
      {"own address among others on a line",
       {"From:   bob@x.org", "To:     jane@x.org, me@example.org,", "carl@x.org",
        "CC:     ", "Subj:   s"},
       {"To:     bob@x.org,", "jane@x.org,", "carl@x.org", "CC:     "}},
      {"own address alone: the To line loses its comma",
       {"From:   bob@x.org", "To:     Me Myself <ME@Example.ORG>", "CC:     ", "Subj:   s"},
       {"To:     bob@x.org", "CC:     "}},
      {"own address last: the line before it loses its comma",
       {"From:   bob@x.org", "To:     jane@x.org,", "me@example.org", "CC:     ", "Subj:   s"},
       {"To:     bob@x.org,", "jane@x.org", "CC:     "}},
      {"the user name in the copies",
       {"From:   BOB", "To:     JANE", "CC:     me, CARL,", "DAVE", "Subj:   s"},
       {"To:     BOB,", "JANE", "CC:     CARL,", "DAVE"}},
      {"the only copy",
       {"From:   BOB", "To:     JANE", "CC:     ME", "Subj:   s"},
       {"To:     BOB,", "JANE", "CC:     "}},
      {"a comma inside a quoted name is no separator",
       {"From:   bob@x.org", "To:     \"Smith, Me\" <me@example.org>, \"Doe, Jane\" <j@x.org>",
        "CC:     ", "Subj:   s"},
       {"To:     bob@x.org,", "\"Doe, Jane\" <j@x.org>", "CC:     "}},
      {"none of the user's: lines as they came",
       {"From:   BOB", "To:     JANE, ", "CARL, ", "DAVE", "CC:     EVE, ", "FRED", "Subj:   s"},
       {"To:     BOB,", "JANE, ", "CARL,", "DAVE", "CC:     EVE, ", "FRED"}},
      {"the user name bare, in brackets and as the name of an entry alike",
       {"From:   bob@x.org", "To:     ME,", "        MARY,",
        "ME <me@elsewhere.org>, \"me\" <m@y.org>, <Me>,", "        CARL", "CC:     ", "Subj:   s"},
       {"To:     bob@x.org,", "        MARY,", "        CARL", "CC:     "}},
      {"lines that lose nothing keep their indentation; one that loses an entry keeps its own",
       {"From:   BOB", "To:     JANE, ME,", "        MARY,", "        CARL, ME,", "    DAVE",
        "CC:     ", "Subj:   s"},
       {"To:     BOB,", "JANE,", "        MARY,", "        CARL,", "    DAVE", "CC:     "}},
      {"the user last: the indented line before it loses only its comma",
       {"From:   BOB", "To:     JANE,", "        MARY,", "        ME <me@example.org>",
        "CC:     ", "Subj:   s"},
       {"To:     BOB,", "JANE,", "        MARY", "CC:     "}},
      {"a name that only contains the user name is someone else's",
       {"From:   BOB", "To:     MEG <meg@x.org>, \"Me Too\" <t@x.org>", "CC:     ", "Subj:   s"},
       {"To:     BOB,", "MEG <meg@x.org>, \"Me Too\" <t@x.org>", "CC:     "}},
      {"an address that only contains the user's is someone else's",
       {"From:   BOB", "To:     notme@example.org", "CC:     me@example.org.uk", "Subj:   s"},
       {"To:     BOB,", "notme@example.org", "CC:     me@example.org.uk"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases list just the To and CC lines; the From, Subj and Text lines around them are the
    // same throughout and are added here, so the whole envelope is compared.
    Lines expected = {"From:   ME"};
    expected.insert(expected.end(), c.envelope.begin(), c.envelope.end());
    expected.push_back("Subj:   RE: s");
    expected.push_back("Text: ");
    EXPECT_EQ(Reply(c.message, true, kOwn), expected);
  }
}

TEST(ReplyAddressing, TheOwnAddressesAreTheMailAddressAndTheUserName) {
  // The address is taken out of its angle brackets, and both entries are put in lower case, the
  // mail address first.
  EXPECT_EQ(mailstore::OwnAddresses("Jane Smith <Jane@Example.ORG>", "JSMITH"),
            (std::vector<std::string>{"jane@example.org", "jsmith"}));
  // An empty mail address adds no entry, so the list holds the user name alone and no empty
  // string.
  EXPECT_EQ(mailstore::OwnAddresses("", "JSMITH"), (std::vector<std::string>{"jsmith"}));
}

}  // namespace
