// A received mail's Reply-To and thread belong to that mail alone: a second mail alike in
// every envelope line and date (a forgery, or the next of an automated series) takes neither,
// wherever the two are filed, purged and restored.
#include <algorithm>

#include "mailstore/attachment_record.h"
#include "mailstore/filing_names.h"
#include "mailstore/purged_mail.h"
#include "mailstore/reply_addressing.h"
#include "mailstore/reply_scan.h"
#include "mailstore/thread_links.h"
#include "outside/wpost/format/rfc5322_builder.h"
#include "outside/wpost/session/transfer.h"
#include "wpost_fixture.h"

namespace wpost_testing {
namespace {

using ::testing::HasSubstr;

class ReceivedLinksTest : public WpostFixture {
 protected:
  ReceivedLinksTest() {
    maildir = MakeMaildir("home/Maildir");
    mail.incomingMaildir = maildir.string();
  }

  struct Answer {
    std::string to;         // the reply's "To:" line
    std::string recipient;  // the address the reply is sent to
    std::string inReplyTo;  // as the built mail carries it
  };

  // The reply to the message at a DOS path, as the filing program writes it and wpost sends it.
  Answer AnswerTo(const std::string& messagePath) {
    mailstore::ReplyScan scan(false);
    std::vector<std::string> lines = t.ReadLines(t.dosfs->HostPath(messagePath));
    for (const std::string& line : lines)
      if (!scan.Feed(line)) break;
    const auto received = mailstore::FindLinksOfMessage(*t.dosfs, dataPath, messagePath);
    const std::vector<std::string> envelope = mailstore::ReplyEnvelope(
        scan, "JSMITH", false, {received ? received->replyTo : "", {"jsmith"}});
    const auto links = received ? mailstore::LinksOfReplyTo(*received) : std::nullopt;
    const wpost::MailThread thread =
        links ? wpost::MailThread{links->inReplyTo, links->references} : wpost::MailThread{};
    const wpost::BuiltMail built = wpost::BuildRfc5322(mailstore::ReadMessageParts(envelope),
                                                       "jsmith@example.org", 0, "r@x", thread);
    Answer answer{envelope.at(1), built.recipients.empty() ? "" : built.recipients.front(), ""};
    const size_t header = built.bytes.find("\nIn-Reply-To: ");
    if (header != std::string::npos)
      answer.inReplyTo =
          built.bytes.substr(header + 14, built.bytes.find('\n', header + 1) - header - 14);
    return answer;
  }

  void ExpectOwnAnswer(const std::string& messagePath, const std::string& replyTo,
                       const std::string& messageId) {
    SCOPED_TRACE(messagePath);
    const Answer answer = AnswerTo(messagePath);
    EXPECT_EQ(answer.to, "To:     " + replyTo);
    EXPECT_EQ(answer.recipient, replyTo);
    EXPECT_EQ(answer.inReplyTo, messageId);
  }

  fs::path maildir;
};

// Equal in From, To, Subject, Date and text; only Reply-To and Message-ID differ. The forgery
// comes second, as a later record used to win.
const std::string kHead =
    "From: Alice <alice@example.com>\nTo: jsmith@example.org\nSubject: invoice\n"
    "Date: Mon, 21 Dec 2026 09:00:00 +0100\n";
const std::string kGenuine =
    kHead + "Reply-To: alice@example.com\nMessage-ID: <genuine@example.com>\n\nPay here.\n";
const std::string kForged =
    kHead + "Reply-To: mallory@evil.example\nMessage-ID: <forged@evil.example>\n\nPay here.\n";

TEST_F(ReceivedLinksTest, EachOfTwoMailsAlikeIsAnsweredAndThreadedAsItselfWhereverItGoes) {
  PutMail(maildir, "1.a", kGenuine);
  PutMail(maildir, "2.b", kForged);
  wpost::Transfer transfer = MakeTransfer();
  ASSERT_EQ(wpost::ReceiveMail(transfer).done, 2) << progress.Text();
  const std::string genuine = "C:\\MAIL\\IN.BOX\\IN011588.001",
                    forged = "C:\\MAIL\\IN.BOX\\IN011588.002";
  ASSERT_EQ(t.ReadLines("MAIL/IN.BOX/IN011588.001"), t.ReadLines("MAIL/IN.BOX/IN011588.002"))
      << "the two message files are the same, line for line";
  ExpectOwnAnswer(genuine, "alice@example.com", "<genuine@example.com>");
  ExpectOwnAnswer(forged, "mallory@evil.example", "<forged@evil.example>");

  // Filed into another box whose names are taken, so that both are renumbered; the message
  // that had a name before keeps nothing of theirs.
  fs::create_directories(t.Path("MAIL/KEEP.BOX"));
  t.WriteLines("MAIL/KEEP.BOX/IN011588.001", {"From:   BOB", "Subj:   hello", "Text: "});
  int retries = 0;
  const auto file = [&](const std::string& from) {
    const std::string name = from.substr(from.rfind('\\') + 1);
    mailstore::Filing filing =
        mailstore::FileInto(*t.dosfs, dataPath, from, "C:\\MAIL\\KEEP.BOX\\", name, retries, [] {});
    EXPECT_TRUE(filing.filed) << from;
    return "C:\\MAIL\\KEEP.BOX\\" + filing.name;
  };
  const std::string genuineFiled = file(genuine), forgedFiled = file(forged);
  EXPECT_EQ(genuineFiled, "C:\\MAIL\\KEEP.BOX\\IN011588.002");
  EXPECT_EQ(forgedFiled, "C:\\MAIL\\KEEP.BOX\\IN011588.003");
  ExpectOwnAnswer(genuineFiled, "alice@example.com", "<genuine@example.com>");
  ExpectOwnAnswer(forgedFiled, "mallory@evil.example", "<forged@evil.example>");
  EXPECT_EQ(AnswerTo("C:\\MAIL\\KEEP.BOX\\IN011588.001").to, "To:     BOB");
  EXPECT_EQ(AnswerTo("C:\\MAIL\\KEEP.BOX\\IN011588.001").inReplyTo, "");

  // Purged together, and restored: the genuine one first under a name another message took
  // meanwhile, so that it comes back renumbered.
  mailstore::PurgeKeeper keeper(*t.dosfs, dataPath, "01-15-1988", "10:30:00");
  keeper.Keep("KEEP.BOX", "IN011588.002");
  keeper.Keep("KEEP.BOX", "IN011588.003");
  std::vector<mailstore::PurgedMessage> purged = mailstore::ListPurged(*t.dosfs, dataPath);
  ASSERT_EQ(purged.size(), 2u);
  ExpectOwnAnswer(mailstore::KeptPath(dataPath, purged[0]), "alice@example.com",
                  "<genuine@example.com>");
  ExpectOwnAnswer(mailstore::KeptPath(dataPath, purged[1]), "mallory@evil.example",
                  "<forged@evil.example>");
  t.WriteLines("MAIL/KEEP.BOX/IN011588.002", {"From:   CAROL", "Subj:   later", "Text: "});
  EXPECT_EQ(mailstore::RestorePurged(*t.dosfs, dataPath, purged[0]), "IN011588.003");
  EXPECT_EQ(mailstore::RestorePurged(*t.dosfs, dataPath, purged[1]), "IN011588.004");
  ExpectOwnAnswer("C:\\MAIL\\KEEP.BOX\\IN011588.003", "alice@example.com", "<genuine@example.com>");
  ExpectOwnAnswer("C:\\MAIL\\KEEP.BOX\\IN011588.004", "mallory@evil.example",
                  "<forged@evil.example>");
  EXPECT_EQ(AnswerTo("C:\\MAIL\\KEEP.BOX\\IN011588.002").to, "To:     CAROL");
}

// A message received before messages had keys is found by the digest of its lines, as then;
// a later mail alike in every line comes with a key of its own and takes nothing from it.
TEST_F(ReceivedLinksTest, AMessageOfBeforeKeysKeepsItsOldRecordAgainstALaterMailAlike) {
  PutMail(maildir, "1.a", kGenuine);
  wpost::Transfer transfer = MakeTransfer();
  ASSERT_EQ(wpost::ReceiveMail(transfer).done, 1) << progress.Text();
  // Made into a message of before: no key in a record, its links under its digest.
  const std::string old = "C:\\MAIL\\IN.BOX\\IN011588.001";
  mailstore::ForgetAttachments(*t.dosfs, dataPath, old);
  fs::remove(t.Path("MAIL/MAILIDS.DAT"));
  auto file = t.dosfs->Open(old, host::OpenMode::Input);
  const std::string digest = mailstore::MessageKey(mailstore::KeyLines(*file));
  file->Close();
  mailstore::AppendReceivedLinks(*t.dosfs, dataPath, digest,
                                 {"<genuine@example.com>", "", "alice@example.com"});
  ExpectOwnAnswer(old, "alice@example.com", "<genuine@example.com>");

  PutMail(maildir, "2.b", kForged);
  wpost::Transfer again = MakeTransfer();
  ASSERT_EQ(wpost::ReceiveMail(again).done, 1) << progress.Text();
  ExpectOwnAnswer(old, "alice@example.com", "<genuine@example.com>");
  ExpectOwnAnswer("C:\\MAIL\\IN.BOX\\IN011588.002", "mallory@evil.example",
                  "<forged@evil.example>");
}

}  // namespace
}  // namespace wpost_testing
