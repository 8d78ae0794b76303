// The records kept beside the boxes for replies: a received message known by the key its
// record holds (or, received before there were keys, by its envelope and date line), the last
// record counting, and a reply's links found by its out-box name and subject.
#include "mailstore/thread_links.h"

#include <gtest/gtest.h>

#include <set>

#include "mailstore/attachment_record.h"
#include "support/support.h"

namespace {

using Lines = std::vector<std::string>;

const Lines kMessage = {
    "From:   Poster <poster@example.com>",     "To:     ME", "CC:     ", "Subj:   news", "Text: ",
    "Date:   Mon, 21 Dec 2026 09:00:00 +0100", "",           "Hello."};

TEST(MessageKey, IsMadeOfTheEnvelopeAndTheDateLineOnly) {
  const std::string key = mailstore::MessageKey(kMessage);
  EXPECT_EQ(key.size(), 16u);
  Lines otherText = kMessage;
  otherText.back() = "Hello, modified.";
  EXPECT_EQ(mailstore::MessageKey(otherText), key) << "the text below the date line is not in it";
  for (size_t i = 0; i <= 5; ++i) {
    SCOPED_TRACE(i);
    Lines changed = kMessage;
    changed[i] += "x";
    EXPECT_NE(mailstore::MessageKey(changed), key);
  }
  // Lines that only join differently are other messages.
  EXPECT_NE(mailstore::MessageKey({"ab", "c"}), mailstore::MessageKey({"a", "bc"}));
}

TEST(MessageKey, TheKeyLinesOfAFileAreThoseItIsMadeOf) {
  testing_support::TestHost t;
  t.WriteLines("MSG", kMessage);
  auto file = t.dosfs->Open("C:\\MSG", host::OpenMode::Input);
  EXPECT_EQ(mailstore::KeyLines(*file), Lines(kMessage.begin(), kMessage.begin() + 6));
}

TEST(ReceivedKey, EachIsNewAndNoDigestOfAnOlderMessage) {
  std::set<std::string> keys;
  for (int i = 0; i < 1000; ++i) {
    const std::string key = mailstore::NewReceivedKey();
    ASSERT_EQ(key.size(), 33u);
    EXPECT_EQ(key[0], 'R');
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef", 1), std::string::npos) << key;
    keys.insert(key);
  }
  EXPECT_EQ(keys.size(), 1000u);
}

// A message found by its record's key; one received before keys by its digest, as before; one
// whose record has a key never by its digest, even when a record matches it; one whose record
// cannot be read by neither.
TEST(ThreadLinks, AMessageIsFoundByItsKeyAndOnlyAnOldOneByItsDigest) {
  testing_support::TestHost t;
  auto& fs = *t.dosfs;
  t.WriteLines("MAIL/IN.BOX/NEW", kMessage);
  t.WriteLines("MAIL/IN.BOX/OLD", kMessage);
  mailstore::AppendReceivedLinks(fs, "C:\\MAIL", mailstore::MessageKey(kMessage),
                                 {"<old@x>", "", "old@x"});
  mailstore::WriteAttachments(fs, "C:\\MAIL", "C:\\MAIL\\IN.BOX\\NEW", {}, "Rnew");
  EXPECT_FALSE(mailstore::FindLinksOfMessage(fs, "C:\\MAIL", "C:\\MAIL\\IN.BOX\\NEW"))
      << "its own record is not there (a mail without links)";
  mailstore::AppendReceivedLinks(fs, "C:\\MAIL", "Rnew", {"<new@x>", "", "new@x"});
  EXPECT_EQ(mailstore::FindLinksOfMessage(fs, "C:\\MAIL", "C:\\MAIL\\IN.BOX\\NEW"),
            (mailstore::ReceivedLinks{"<new@x>", "", "new@x"}));
  EXPECT_EQ(mailstore::FindLinksOfMessage(fs, "C:\\MAIL", "C:\\MAIL\\IN.BOX\\OLD"),
            (mailstore::ReceivedLinks{"<old@x>", "", "old@x"}));
  EXPECT_FALSE(mailstore::FindLinksOfMessage(fs, "C:\\MAIL", "C:\\MAIL\\IN.BOX\\GONE"));

  std::filesystem::remove(t.Path("MAIL/ATTACHMENTS/IN.BOX/NEW"));
  std::filesystem::create_directories(t.Path("MAIL/ATTACHMENTS/IN.BOX/NEW"));  // unreadable
  EXPECT_FALSE(mailstore::FindLinksOfMessage(fs, "C:\\MAIL", "C:\\MAIL\\IN.BOX\\NEW"));
}

TEST(ThreadLinks, TheLastRecordOfAMessageCountsAndTabsCannotBreakOne) {
  testing_support::TestHost t;
  auto& fs = *t.dosfs;
  EXPECT_FALSE(mailstore::FindReceivedLinks(fs, "C:\\MAIL", "k1")) << "no file yet";
  std::filesystem::create_directories(t.Path("MAIL"));
  mailstore::AppendReceivedLinks(fs, "C:\\MAIL", "k1", {"<1@x>", "", "old@x"});
  mailstore::AppendReceivedLinks(fs, "C:\\MAIL", "k2", {"<2@x>", "<1@x>", ""});
  mailstore::AppendReceivedLinks(fs, "C:\\MAIL", "k1", {"<1@x>", "", "A\tB <new@x>"});
  EXPECT_EQ(mailstore::FindReceivedLinks(fs, "C:\\MAIL", "k1"),
            (mailstore::ReceivedLinks{"<1@x>", "", "A B <new@x>"}));
  EXPECT_EQ(mailstore::FindReceivedLinks(fs, "C:\\MAIL", "k2"),
            (mailstore::ReceivedLinks{"<2@x>", "<1@x>", ""}));
  EXPECT_FALSE(mailstore::FindReceivedLinks(fs, "C:\\MAIL", "k3"));

  mailstore::AppendReplyLinks(fs, "C:\\MAIL", "OUT.007", " RE: news ", {"<2@x>", "<1@x> <2@x>"});
  EXPECT_EQ(mailstore::FindReplyLinks(fs, "C:\\MAIL", "OUT.007", "RE: news"),
            (mailstore::ReplyLinks{"<2@x>", "<1@x> <2@x>"}));
  EXPECT_FALSE(mailstore::FindReplyLinks(fs, "C:\\MAIL", "OUT.007", "Lunch"))
      << "a later message under the same name";
  EXPECT_FALSE(mailstore::FindReplyLinks(fs, "C:\\MAIL", "OUT.008", "RE: news"));
}

TEST(ThreadLinks, AReplyRefersToTheMessageAfterItsOwnReferences) {
  struct Case {
    const char* name;
    mailstore::ReceivedLinks answered;
    std::optional<mailstore::ReplyLinks> reply;
  } cases[] = {
      {"first in its thread", {"<a@x>", "", ""}, mailstore::ReplyLinks{"<a@x>", "<a@x>"}},
      {"within a thread",
       {"<c@x>", "<a@x>\n <b@x>", ""},
       mailstore::ReplyLinks{"<c@x>", "<a@x> <b@x> <c@x>"}},
      {"no Message-ID", {"", "<a@x>", ""}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mailstore::LinksOfReplyTo(c.answered), c.reply);
  }
  // A long thread keeps its first id and the latest ones.
  std::string references;
  for (int i = 1; i <= 30; ++i) references += "<" + std::to_string(i) + "@x> ";
  auto links = mailstore::LinksOfReplyTo({"<31@x>", references, ""});
  ASSERT_TRUE(links);
  std::string expected = "<1@x>";
  for (int i = 13; i <= 31; ++i) expected += " <" + std::to_string(i) + "@x>";
  EXPECT_EQ(links->references, expected);
}

}  // namespace
