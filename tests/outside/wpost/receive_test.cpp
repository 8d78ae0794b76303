// Receiving a Maildir into IN.BOX: the kinds of mail, the bad ones, and what happens to each
// in the Maildir.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <set>

#include "kit/param_schema.h"
#include "mail_fixtures.h"
#include "mailstore/message_parts.h"
#include "mailstore/reply_scan.h"
#include "mailstore/thread_links.h"
#include "outside/wpost/format/rfc5322_builder.h"
#include "outside/wpost/session/transfer.h"
#include "outside/wpost/transport/maildir_source.h"
#include "wpost_fixture.h"

namespace wpost_testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
namespace fx = wpost_fixtures;

// Each test starts with a Maildir of its own, and the settings already point to it. A test that
// wants another path changes the setting before it calls MakeTransfer.
class ReceiveTest : public WpostFixture {
 protected:
  ReceiveTest() {
    maildir = MakeMaildir("home/Maildir");
    mail.incomingMaildir = maildir.string();
  }
  std::vector<std::string> InBox() const { return Files("MAIL/IN.BOX"); }
  fs::path maildir;
};

// What the filing program's answer takes from a message file: the reply's envelope lines.
std::vector<std::string> AnswerEnvelope(const std::vector<std::string>& lines) {
  // The lines go in one by one until Feed refuses one; nothing after that line is looked at. The
  // envelope is then built from what the scan has gathered, and the test below finds the To line
  // at index 1 of it.
  mailstore::ReplyScan scan(false);
  for (const std::string& line : lines)
    if (!scan.Feed(line)) break;
  return mailstore::ReplyEnvelope(scan, "JSMITH", false);
}

TEST_F(ReceiveTest, EachKindOfMailArrivesInTheBoxFormatAndIsMarkedSeen) {
  struct Kind {
    std::string raw, sender, subject;
  };
  // Senders and subjects are expected in the PC character set, where \x81 is a small u umlaut and
  // \x9A the capital. The literal after \x9A is split because "be" are hex digits too and would be
  // read as part of the escape.
  std::vector<Kind> kinds = {
      {fx::PlainAscii(), "Jane Doe <jane@example.com>", "Lunch on Friday"},
      {fx::QuotedPrintableUtf8(), "J\x81rgen M\x81ller <juergen@example.de>", "Gruss"},
      {fx::Base64Latin1(), "marie@example.fr", "Menu"},
      {fx::EncodedSubject(), "bob@example.com",
       "\x9A"
       "ber den Fr\x81hling"},
      {fx::MultipartWithAttachment(), "carol@example.com", "The report"},
      {fx::HtmlOnly(), "news@example.com", "News"},
      {fx::FiveMegabytes(), "big@example.com", "Big"},
  };
  // The names run from 1000000000 to 1000000006, so the order of delivery is the order of the
  // list. That is why names[i] can be compared with kinds[i] below.
  for (size_t i = 0; i < kinds.size(); ++i)
    PutMail(maildir, "100000000" + std::to_string(i) + ".M1P1.host", kinds[i].raw);

  wpost::Transfer transfer = MakeTransfer();
  wpost::StepCount count = wpost::ReceiveMail(transfer);
  EXPECT_EQ(count.total, 7);
  EXPECT_EQ(count.done, 7);
  EXPECT_EQ(progress.Problems(), 0) << progress.Text();

  std::vector<std::string> names = InBox();
  ASSERT_EQ(names.size(), 7u);
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(names[i], "IN011588.00" + std::to_string(i + 1));  // the fake clock's day
    std::vector<std::string> lines = t.ReadLines("MAIL/IN.BOX/" + names[i]);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "From:   " + kinds[i].sender) << names[i];
    EXPECT_EQ(lines[1].substr(0, 8), "To:     ");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Subj:   " + kinds[i].subject), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Text: "), lines.end());
    // Answerable: the answer goes to the sender, and sends to the sender's address.
    std::vector<std::string> answer = AnswerEnvelope(lines);
    ASSERT_GE(answer.size(), 2u);
    EXPECT_EQ(answer[1], "To:     " + kinds[i].sender);
    // The answer goes the whole way back: its lines are read as a message and built into an
    // outgoing mail, so a sender line that looks right but yields no usable address would fail
    // here.
    mailstore::MessageParts reply = mailstore::ReadMessageParts(answer);
    wpost::BuiltMail built = wpost::BuildRfc5322(reply, "jsmith@example.org", 0, "a@b");
    ASSERT_EQ(built.error, "") << names[i];
    std::string address = kinds[i].sender.substr(kinds[i].sender.find('<') + 1);
    EXPECT_EQ(built.recipients.at(0), address.substr(0, address.find('>')));
  }
  EXPECT_EQ(Count(maildir / "new"), 0u);
  EXPECT_EQ(Count(maildir / "cur"), 7u);
  // In a Maildir name the flags follow ":2,", and S means seen. These names came without flags, so
  // S is the only one.
  for (const auto& entry : fs::directory_iterator(maildir / "cur"))
    EXPECT_EQ(entry.path().string().substr(entry.path().string().size() - 4), ":2,S");
  std::vector<std::string> status = StatusLog();
  ASSERT_EQ(status.size(), 7u);
  // The subject field starts at offset 28 and is 26 wide: 15 characters of text and 11 blanks. The
  // message field fills the last 25 columns from offset 55.
  EXPECT_EQ(status[0].substr(28, 26), "Lunch on Friday" + std::string(11, ' '));
  EXPECT_EQ(status[0].substr(55), "IN011588.001 received    ");
  EXPECT_EQ(progress.working.back(), "Receiving 7 of 7");
}

// With 001 and 002 taken, the new mail must get 003. The expected list has the lower-case name
// last because capitals sort before small letters in byte order.
TEST_F(ReceiveTest, NamesGoOnFromTheOnesTaken) {
  t.WriteLines("MAIL/IN.BOX/IN011588.001", {"From:   old"});
  t.WriteLines("MAIL/IN.BOX/in011588.002", {"From:   old"});  // any case counts
  PutMail(maildir, "1.a", fx::PlainAscii());
  wpost::Transfer transfer = MakeTransfer();
  ASSERT_EQ(wpost::ReceiveMail(transfer).done, 1);
  EXPECT_EQ(InBox(), (std::vector<std::string>{"IN011588.001", "IN011588.003", "in011588.002"}));
}

TEST_F(ReceiveTest, NothingIsDeletedAndNoTemporaryFileIsLeft) {
  PutMail(maildir, "1.a", fx::PlainAscii());
  PutMail(maildir, "2.b", fx::HtmlOnly());
  wpost::Transfer transfer = MakeTransfer();
  ASSERT_EQ(wpost::ReceiveMail(transfer).done, 2);
  EXPECT_EQ(InBox().size(), 2u);  // no temporary file (".WPOST.TMP")
  // The mails stay in the Maildir: each file has moved from new/ to cur/ under its old name, with
  // the seen flag added.
  EXPECT_EQ(Files("home/Maildir/cur"), (std::vector<std::string>{"1.a:2,S", "2.b:2,S"}));
}

// Maildir flags stand in ASCII order, so S goes behind the F that was there and F is kept.
TEST_F(ReceiveTest, AMaildirNameWithFlagsGetsTheSeenFlag) {
  PutMail(maildir, "1.a:2,F", fx::PlainAscii());
  wpost::Transfer transfer = MakeTransfer();
  ASSERT_EQ(wpost::ReceiveMail(transfer).done, 1);
  EXPECT_EQ(Files("home/Maildir/cur"), (std::vector<std::string>{"1.a:2,FS"}));
}

// A mail in cur/ counts as waiting when it has neither S nor T. That leaves 1.a, 3.c and 7.g, and
// with 2.b from new/ four are received. The seen 4.d and the two trashed ones keep their names as
// they were.
TEST_F(ReceiveTest, MailAnotherProgramSawArriveButNobodyReadIsReceivedFromCur) {
  auto put = [&](const std::string& dir, const std::string& name, const std::string& subject) {
    // The stream is a temporary, so the file is written out and closed at the end of the
    // statement, before the transfer reads it.
    std::ofstream(maildir / dir / name, std::ios::binary)
        << "From: a@b.c\nSubject: " << subject << "\n\nx\n";
  };
  put("cur", "1.a:2,", "unflagged in cur");
  put("new", "2.b", "new");
  put("cur", "3.c:2,FR", "flagged and answered, not seen");
  put("cur", "4.d:2,S", "read already");
  put("cur", "5.e:2,ST", "read and trashed");
  put("cur", "6.f:2,T", "trashed unread");
  put("cur", "7.g", "no flags at all");
  wpost::Transfer transfer = MakeTransfer();
  ASSERT_EQ(wpost::ReceiveMail(transfer).done, 4) << progress.Text();
  std::vector<std::string> subjects;
  // For these mails the subject is the fourth line of the box file, hence index 3.
  for (const std::string& name : InBox()) subjects.push_back(t.ReadLines("MAIL/IN.BOX/" + name)[3]);
  EXPECT_EQ(subjects, (std::vector<std::string>{"Subj:   unflagged in cur", "Subj:   new",
                                                "Subj:   flagged and answered, not seen",
                                                "Subj:   no flags at all"}))
      << "in the order of delivery, wherever they lay";
  EXPECT_EQ(Files("home/Maildir/new"), std::vector<std::string>{});
  EXPECT_EQ(Files("home/Maildir/cur"),
            (std::vector<std::string>{"1.a:2,S", "2.b:2,S", "3.c:2,FRS", "4.d:2,S", "5.e:2,ST",
                                      "6.f:2,T", "7.g:2,S"}));
  // Received once: the next session finds nothing new.
  progress.results.clear();
  EXPECT_EQ(wpost::ReceiveMail(transfer).total, 0);
}

TEST_F(ReceiveTest, TheFileCarriesTheMailsDateAndTheScanKeepsTheOrderOfArrival) {
  // The time is taken before and after the session because the day may change while it runs; a
  // mail dated by its arrival may then carry either day.
  const std::time_t before = std::time(nullptr);
  // The date argument brings its own line end. With an empty one the "\n" after it still makes the
  // blank line that ends the headers, so 4.d is a well-formed mail without a date.
  auto put = [&](const std::string& name, const std::string& date) {
    PutMail(maildir, name, "From: a@b.c\nSubject: " + name + "\n" + date + "\nx\n");
  };
  put("1.a", "Date: Mon, 21 Dec 2026 09:00:00 +0000\n");
  put("2.b", "Date: Fri, 1 Jan 1999 12:00:00 +0000\n");  // written before the first
  put("3.c", "Date: Sat, 1 Jan 2078 12:00:00 +0000\n");  // a sender's clock ahead: arrival
  put("4.d", "");                                        // no date: arrival
  wpost::Transfer transfer = MakeTransfer();
  ASSERT_EQ(wpost::ReceiveMail(transfer).done, 4);
  const std::time_t after = std::time(nullptr);

  // The directory search, as the scan reads the box.
  std::vector<host::DirFields> scan;
  // Each record is decoded before FindNext asks for the next one, and a status other than 0 ends
  // the search. The names are compared in the order the search gives them, without sorting, since
  // that order is what is tested.
  for (host::FindResult r = t.dosfs->FindFirst("C:\\MAIL\\IN.BOX\\*.*"); r.status == 0;
       r = t.dosfs->FindNext()) {
    host::DirFields fields = host::DecodeDirRecord(r.record);
    // The search also returns the directory's own entries "." and "..", which are no messages.
    if (fields.name[0] != '.') scan.push_back(fields);
  }
  ASSERT_EQ(scan.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(scan[i].name, "IN011588.00" + std::to_string(i + 1));
  auto date = [](const host::DirFields& f) {
    return std::to_string(f.month) + "/" + std::to_string(f.day) + "/" + std::to_string(f.year);
  };
  // The year counts from 1900, as tm_year does: 2026 is 126 and 1999 is 99.
  EXPECT_EQ(date(scan[0]), "12/21/126");
  EXPECT_EQ(date(scan[1]), "1/1/99");
  for (int i : {2, 3}) {
    SCOPED_TRACE(i);
    std::set<std::string> arrival;
    // The set holds one date, or two if midnight passed between the two readings. The local date
    // is used, to match the dates in the directory.
    for (std::time_t when : {before, after}) {
      std::tm local{};
      localtime_r(&when, &local);
      arrival.insert(std::to_string(local.tm_mon + 1) + "/" + std::to_string(local.tm_mday) + "/" +
                     std::to_string(local.tm_year));
    }
    EXPECT_TRUE(arrival.count(date(scan[i]))) << date(scan[i]);
  }
}

TEST_F(ReceiveTest, TheThreadAndReplyToOfAMailAreKeptBesideTheBoxes) {
  PutMail(maildir, "1.a",
          "From: Poster <poster@example.com>\nReply-To: The List <list@x.org>\n"
          "Message-ID: <3@x.org>\nReferences: <1@x.org> <2@x.org>\nSubject: news\n\nHi.\n");
  PutMail(maildir, "2.b", "From: a@b.c\nSubject: plain\n\nx\n");  // nothing to keep: no record
  wpost::Transfer transfer = MakeTransfer();
  ASSERT_EQ(wpost::ReceiveMail(transfer).done, 2);
  // Found as the filing program finds it, from the message file.
  auto links = [&](const std::string& name) {
    return mailstore::FindLinksOfMessage(*t.dosfs, "C:\\MAIL", "C:\\MAIL\\IN.BOX\\" + name);
  };
  // The three fields are the mail's own Message-ID, its References as one text, and its Reply-To
  // with the display name.
  EXPECT_EQ(links("IN011588.001"), (mailstore::ReceivedLinks{"<3@x.org>", "<1@x.org> <2@x.org>",
                                                             "The List <list@x.org>"}));
  EXPECT_FALSE(links("IN011588.002"));
  // One line for two mails: 2.b has no Message-ID, References or Reply-To, so nothing is written
  // for it.
  EXPECT_EQ(t.ReadLines("MAIL/MAILIDS.DAT").size(), 1u);
  // The key of the first is in the box's file of arrived keys, which says the second has none;
  // neither has a record file.
  const std::vector<std::string> keys = t.ReadLines("MAIL/ATTACHMENTS/IN.BOX/ARRIVED.KEYS");
  ASSERT_EQ(keys.size(), 2u);
  // A line is the file name, a tab and the key. The name takes 12 characters and the tab one, so
  // the 14th is the first of the key; for the second mail nothing follows the tab.
  EXPECT_EQ(keys[0].substr(0, 14), "IN011588.001\tR");
  EXPECT_EQ(keys[1], "IN011588.002\t");
  EXPECT_FALSE(t.Exists("MAIL/ATTACHMENTS/IN.BOX/IN011588.001"));
  EXPECT_FALSE(t.Exists("MAIL/ATTACHMENTS/IN.BOX/IN011588.002"));
}

// A Maildir that is missing stops the step and the screen names the setting to look at, while an
// empty one, in the next test, only gives the line that there is no new mail.
TEST_F(ReceiveTest, AMissingMaildirIsReportedAndNothingChanges) {
  mail.incomingMaildir = (t.root / "no-such-maildir").string();
  wpost::Transfer transfer = MakeTransfer();
  EXPECT_TRUE(wpost::ReceiveMail(transfer).stopped);
  EXPECT_THAT(progress.Text(), HasSubstr("is not there (WPOST.PAR line 5)"));
  EXPECT_TRUE(InBox().empty());
}

TEST_F(ReceiveTest, NoNewMail) {
  wpost::Transfer transfer = MakeTransfer();
  EXPECT_EQ(wpost::ReceiveMail(transfer).total, 0);
  EXPECT_THAT(progress.Text(), HasSubstr("There is no new mail."));
}

// Bad mail is received all the same, with a status record and a screen line that say what
// was odd about it.
struct BadMail {
  // The name becomes the last part of the test's name, so it may hold only letters and digits.
  std::string name;
  std::string raw;
  // At most 12 characters: the field has 25, and the file name with its blank takes 13. Longer
  // words would make the padding length in the test wrap below zero.
  std::string statusWords;
  std::string screenText;
};

class ReceiveBadMailTest : public ReceiveTest, public ::testing::WithParamInterface<BadMail> {};

// The mail counts as done and moves to cur/ like a good one. What differs is the status text and
// the screen line, which is flagged as a problem and carries the note; there is just one line, not
// a second one for the note.
TEST_P(ReceiveBadMailTest, IsReceivedWithANote) {
  PutMail(maildir, "1.bad", GetParam().raw);
  wpost::Transfer transfer = MakeTransfer();
  wpost::StepCount count = wpost::ReceiveMail(transfer);
  EXPECT_EQ(count.done, 1);
  ASSERT_EQ(InBox().size(), 1u);
  EXPECT_EQ(Count(maildir / "cur"), 1u);
  std::vector<std::string> status = StatusLog();
  ASSERT_EQ(status.size(), 1u);
  EXPECT_EQ(status[0].size(), 80u);
  std::string words = "IN011588.001 " + GetParam().statusWords;
  EXPECT_EQ(status[0].substr(55), words + std::string(25 - words.size(), ' '));
  ASSERT_EQ(progress.results.size(), 1u);
  EXPECT_TRUE(progress.results[0].second);
  EXPECT_THAT(progress.results[0].first, HasSubstr(GetParam().screenText));
  std::vector<std::string> lines = t.ReadLines("MAIL/IN.BOX/" + InBox()[0]);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Text: "), lines.end());
}

// The sizes lie far past the limits they are to meet: the header line has 1,048,576 characters
// where 998 are allowed.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ReceiveBadMailTest,
    ::testing::Values(BadMail{"NoHeaders", fx::NoHeaders(), "no headers", "it had no headers"},
                      BadMail{"HundredThousandRecipients", fx::ManyRecipients(100000), "many rcpts",
                              "too many recipients"},
                      BadMail{"MegabyteHeaderLine", fx::LongHeaderLine(1024 * 1024), "long header",
                              "a header line was over 998 characters"},
                      BadMail{"NulBytes", fx::NulBytes(), "NUL bytes", "it held NUL bytes"},
                      BadMail{"BrokenBoundary", fx::BrokenBoundary(), "broken MIME",
                              "MIME parts are broken"},
                      BadMail{"UnknownCharset", fx::UnknownCharset(), "bad charset",
                              "charset \"x-no-such-charset\" is unknown"}),
    [](const auto& info) { return info.param.name; });

// A mail that cannot be received blocks none after it and is never lost: it stays in the
// Maildir, the screen and the status log say which and why, and the next session passes it
// over instead of failing on it again.
TEST_F(ReceiveTest, AMailThatCannotBeReceivedIsSetAsideAndBlocksNoOther) {
  PutMail(maildir, "1.big", "");
  // The file has a size of 65 MB but takes up hardly any disk space, so the size check can be
  // tested without writing that much.
  fs::resize_file(maildir / "new" / "1.big", 65 * 1024 * 1024);  // past the limit (sparse)
  // A link may be made before its target exists. The target is then written as a proper mail, so
  // it is the link itself that is refused and not what it leads to.
  fs::create_symlink(t.root / "elsewhere", maildir / "new" / "2.link");
  std::ofstream(t.root / "elsewhere") << "From: x@y.z\nSubject: linked\n\nx\n";
  PutMail(maildir, "3.ok", fx::PlainAscii());
  wpost::Transfer transfer = MakeTransfer();
  wpost::StepCount count = wpost::ReceiveMail(transfer);
  EXPECT_EQ(count.done, 1);
  EXPECT_EQ(count.kept, 2);
  EXPECT_FALSE(count.stopped);
  // The two mails before it use up no number: 3.ok still gets 001.
  EXPECT_EQ(InBox(), (std::vector<std::string>{"IN011588.001"}));
  EXPECT_EQ(Files("home/Maildir/new"), (std::vector<std::string>{"1.big", "2.link"}));
  EXPECT_THAT(progress.Text(),
              HasSubstr("! Mail 1 is 65 MB, more than wpost takes (64 MB); it is set aside in the "
                        "Maildir. It is not fetched again."));
  EXPECT_THAT(progress.Text(),
              HasSubstr("! Mail 2 is no plain file (a link or a device); it is set aside in the "
                        "Maildir. It is not fetched again."));
  std::vector<std::string> status = StatusLog();
  // One record for each mail tried: two set aside and, last, the one received.
  ASSERT_EQ(status.size(), 3u);
  EXPECT_EQ(status[0].substr(55), "set aside: too large     ");
  EXPECT_EQ(status[1].substr(55), "set aside: not a file    ");

  progress.results.clear();
  // The new Transfer stands for the next session. What was set aside must therefore be known from
  // the disk; the checks at the end find the names in WPOSTNET.UID.
  wpost::Transfer again = MakeTransfer();
  wpost::StepCount next = wpost::ReceiveMail(again);
  EXPECT_EQ(next.total, 0);
  EXPECT_THAT(progress.Text(), HasSubstr("2 mails set aside earlier stay in the Maildir."));
  // A second try would have added records for 1.big and 2.link, so the count must still be 3.
  EXPECT_EQ(StatusLog().size(), 3u) << "tried again";
  // Once it has gone from new/, it is forgotten.
  fs::remove(maildir / "new" / "1.big");
  wpost::Transfer third = MakeTransfer();
  // This session only has to drop the entry for the file that is gone. 2.link still lies in new/,
  // so its entry must stay, or it would be tried again.
  wpost::ReceiveMail(third);
  EXPECT_THAT(t.ReadBytes("MAIL/WPOSTNET.UID"), Not(HasSubstr("1.big")));
  EXPECT_THAT(t.ReadBytes("MAIL/WPOSTNET.UID"), HasSubstr("2.link"));
}

TEST_F(ReceiveTest, PartsAreKeptBeforeTheMailIsMarkedSeen) {
  PutMail(maildir, "1.parts", fx::MultipartWithAttachment());
  // The hook runs in the middle of the session, which lets the test look at the disk at that
  // moment. The order matters: a mail marked seen is passed over by the next session, so if
  // marking came first, a failure before the files were written would lose the mail.
  progress.onStep = [&](wpost::Step step) {
    if (step != wpost::Step::MarkedSeen) return;
    // By now the attachment and the message are on the disk under their names.
    EXPECT_TRUE(fs::exists(t.Path("MAIL/PARTS/IN011588.001/REPORT.PDF")));
    EXPECT_TRUE(fs::exists(t.Path("MAIL/IN.BOX/IN011588.001")));
  };
  wpost::Transfer transfer = MakeTransfer();
  ASSERT_EQ(wpost::ReceiveMail(transfer).done, 1);
  EXPECT_THAT(progress.Text(),
              HasSubstr("IN011588.001 received from carol@example.com; 1 part kept in "
                        "C:\\MAIL\\PARTS\\IN011588.001."));
}

// The filing program lists a box's newest 9,999 entries: a fuller IN.BOX is said so.
TEST_F(ReceiveTest, ABoxPastTheFilingProgramsListIsSaidSo) {
  // 9,998 old messages and the 3 new ones make 10,001, two more than the list shows. The old names
  // are not of the IN form but count all the same.
  for (int i = 1; i <= 9998; ++i)
    t.WriteLines("MAIL/IN.BOX/OLD" + std::to_string(i), {"From:   old"});
  PutMail(maildir, "1.a", fx::PlainAscii());
  PutMail(maildir, "2.b", fx::PlainAscii());
  PutMail(maildir, "3.c", fx::PlainAscii());
  wpost::Transfer transfer = MakeTransfer();
  ASSERT_EQ(wpost::ReceiveMail(transfer).done, 3);
  EXPECT_THAT(
      progress.Text(),
      HasSubstr("! IN.BOX now holds 10,001 messages; the filing program shows the newest 9,999."));
  std::vector<std::string> status = StatusLog();
  // Three records for the mails and, after them, one for the box. That one has its count of
  // messages where the others have the subject, and the limit from offset 55 on.
  ASSERT_EQ(status.size(), 4u);
  EXPECT_EQ(status[3].substr(28), "IN.BOX: 10,001 messages    filing shows newest 9,999");
}

// A Maildir is listed a part at a time: every mail still comes once, in the order of
// delivery wherever it lies, a mail set aside is passed over in whichever part it falls, and
// mail delivered during the session waits for the next one.
TEST_F(ReceiveTest, ALongMaildirIsReceivedWholeAPartAtATime) {
  auto put = [&](const std::string& dir, const std::string& name) {
    std::ofstream(maildir / dir / name, std::ios::binary)
        << "From: a@b.c\nSubject: " << name.substr(0, 2) << "\n\nx\n";
  };
  // Nine mails wait: these five, 02, 05 and 08 in cur/, and the large 05.e added to new/ below.
  // 07.g is seen already and does not count.
  for (const char* name : {"01.a", "03.c", "04.d", "06.f", "09.i"}) put("new", name);
  for (const char* name : {"02.b:2,", "05.e:2,F", "07.g:2,S", "08.h"}) put("cur", name);
  PutMail(maildir, "05.e", "");  // "05.e" in new/ and in cur/: both come
  fs::resize_file(maildir / "new" / "05.e", 65 * 1024 * 1024);  // set aside (sparse)
  // With two listed at once, nine mails take several parts. Each call makes a new source over the
  // same data path, so the second session starts afresh but still knows what the first one set
  // aside.
  auto source = [&] {
    return wpost::MaildirSource(t.host->fs, dataPath, wpost::Maildir(maildir.string()), "",
                                kit::param::kIncomingMaildir, /*listedAtOnce=*/2);
  };
  wpost::Transfer transfer = MakeTransfer();
  auto first = source();
  // The new mail is delivered once, when the first message is in IN.BOX. Its name sorts after
  // 09.i, so a later part could pick it up; the total of 9 shows that it does not.
  progress.onStep = [&](wpost::Step step) {
    if (step == wpost::Step::MarkedSeen && InBox().size() == 1) put("new", "10.j");
  };
  wpost::StepCount count = wpost::ReceiveFrom(transfer, first);
  EXPECT_EQ(count.total, 9) << progress.Text();
  EXPECT_EQ(count.done, 8);
  EXPECT_EQ(count.kept, 1);
  std::vector<std::string> subjects;
  for (const std::string& name : InBox()) subjects.push_back(t.ReadLines("MAIL/IN.BOX/" + name)[3]);
  // 05 appears once: the one from cur/ is received, while the one in new/ is past the size limit.
  // 07 is missing because it was read already.
  EXPECT_EQ(subjects,
            (std::vector<std::string>{"Subj:   01", "Subj:   02", "Subj:   03", "Subj:   04",
                                      "Subj:   05", "Subj:   06", "Subj:   08", "Subj:   09"}));
  EXPECT_EQ(Files("home/Maildir/new"), (std::vector<std::string>{"05.e", "10.j"}));

  progress.results.clear();
  progress.onStep = nullptr;
  auto second = source();
  count = wpost::ReceiveFrom(transfer, second);
  // Only 10.j counts now. 05.e is passed over before the count and is mentioned on the screen
  // instead.
  EXPECT_EQ(count.total, 1) << progress.Text();
  EXPECT_EQ(count.done, 1);
  EXPECT_THAT(progress.Text(), HasSubstr("1 mail set aside earlier stays in the Maildir."));
  EXPECT_EQ(Files("home/Maildir/new"), (std::vector<std::string>{"05.e"}));
}

}  // namespace
}  // namespace wpost_testing
