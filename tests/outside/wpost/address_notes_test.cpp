// The address book a session fills: the senders of the mail it receives (their names decoded)
// and the recipients of the mail it sends, never the user's own address, and never at the cost
// of a mail when the book cannot be written.
#include "mailstore/address_book.h"
#include "mailstore/attachment_record.h"
#include "outside/wpost/session/transfer.h"
#include "wpost_fixture.h"

namespace wpost_testing {
namespace {

using ::testing::HasSubstr;
using Book = std::vector<mailstore::BookEntry>;

// A whole mail with CRLF line ends in which only the From value varies. It goes in as given, so a
// name outside ASCII must be passed already encoded. Subject and Date are the same in every mail,
// so neither can tell two mails apart or put them in order.
std::string MailFrom(const std::string& from) {
  return "From: " + from +
         "\r\nTo: jsmith@example.org\r\nSubject: hi\r\nDate: Mon, 21 Dec 2026 09:00:00 +0000\r\n"
         "\r\nhello\r\n";
}

class AddressNotesTest : public WpostFixture {
 protected:
  // Set with a display name, while the mails below give the address bare, under another name or in
  // other capitals: it has to be known by the address alone.
  AddressNotesTest() { mail.ownAddress = "John Smith <jsmith@example.org>"; }
  // Read back from the data directory on each call, so the tests compare what was really stored;
  // the newest entry comes first.
  Book TheBook() { return mailstore::ReadAddressBook(t.host->fs, dataPath); }
};

TEST_F(AddressNotesTest, TheSendersOfTheMailReceivedGoIntoTheBookTheLastNewest) {
  fs::path maildir = MakeMaildir("home/Maildir");
  mail.incomingMaildir = maildir.string();
  // Jane is there beforehand, without a surname and in capitals, so her mail below must replace an
  // entry and not add a second one.
  mailstore::AddToAddressBook(t.host->fs, dataPath, {{"Jane", "JANE@example.com"}});
  // In this encoded word =C3=BC is the two UTF-8 bytes of "ü" and "_" is a blank, which gives
  // "Jürgen Müller".
  PutMail(maildir, "1000000001.M1P1.host",
          MailFrom("=?utf-8?q?J=C3=BCrgen_M=C3=BCller?= <juergen@example.de>"));
  PutMail(maildir, "1000000002.M1P1.host", MailFrom("Me Myself <JSmith@Example.org>"));
  PutMail(maildir, "1000000003.M1P1.host", MailFrom("Jane Doe <jane@example.com>"));
  PutMail(maildir, "1000000004.M1P1.host", MailFrom("not an address at all"));

  wpost::Transfer transfer = MakeTransfer();
  // Counts mails, not entries: the user's own mail and the one without an address are received
  // too, though neither adds to the book.
  EXPECT_EQ(wpost::ReceiveMail(transfer).done, 4);
  EXPECT_EQ(TheBook(),
            (Book{{"Jane Doe", "jane@example.com"}, {"Jürgen Müller", "juergen@example.de"}}))
      << "Jane once, with the name of her last mail; the user's own address is no entry";
}

// A backlog from few senders: each is one entry, placed and named by its last mail, however
// often (and in whatever spelling) it came before.
TEST_F(AddressNotesTest, ASenderOfManyMailsIsPlacedAndNamedByTheLastOfThem) {
  fs::path maildir = MakeMaildir("home/Maildir");
  mail.incomingMaildir = maildir.string();
  const char* froms[] = {"Ann <ann@example.com>", "Bob <bob@example.com>", "Cy <cy@example.com>"};
  int n = 0;
  // 40 rounds of 3 senders make mails 1 to 120, the last round being Ann 118, Bob 119, Cy 120. The
  // two mails after the loop are 121 and 122, so the book must read Cy, Ann, Bob.
  for (int round = 0; round < 40; ++round)
    for (const char* from : froms)
      PutMail(maildir, std::to_string(1000000000 + ++n) + ".M1P1.host", MailFrom(from));
  PutMail(maildir, std::to_string(1000000000 + ++n) + ".M1P1.host",
          MailFrom("Ann Other <ANN@Example.com>"));
  PutMail(maildir, std::to_string(1000000000 + ++n) + ".M1P1.host",
          MailFrom("Cy Last <cy@example.com>"));
  wpost::Transfer transfer = MakeTransfer();
  EXPECT_EQ(wpost::ReceiveMail(transfer).done, n);
  EXPECT_EQ(TheBook(), (Book{{"Cy Last", "cy@example.com"},
                             {"Ann Other", "ANN@Example.com"},
                             {"Bob", "bob@example.com"}}));
}

TEST_F(AddressNotesTest, TheRecipientsOfTheMailSentGoIntoTheBookAndOfMailKeptNone) {
  fs::path into = t.root / "sent-mail";
  mail.outgoingCommand = RecordingCommand(into);
  // The To list runs on to a second line, the quotes keep the comma inside "Stone, Carl" from
  // splitting the name, and the semicolon parts addresses as a comma does. The last recipient ends
  // up newest, and jsmith is left out as the user's own.
  t.WriteLines("MAIL/OUT.BOX/OUT.001",
               {"From:   JSMITH", "To:     Ann Lee <ann@example.org>,", "bob@example.org",
                "CC:     \"Stone, Carl\" <carl@example.net>; jsmith@example.org", "Subj:   Lunch",
                "Text: ", "hello"});
  PutOutMessage("OUT.002", {"Kept Back <kept@example.org>"}, "Not sent", {"x"});
  // The record names a part that this test never makes, so OUT.002 is kept back and its recipient
  // must not reach the book.
  mailstore::WriteAttachments(t.host->fs, dataPath, "C:\\MAIL\\OUT.BOX\\OUT.002",
                              {{"PARTS\\ATT00001\\GONE.PDF", "application/pdf", "gone.pdf", ""}});

  wpost::Transfer transfer = MakeTransfer();
  EXPECT_EQ(wpost::SendOutBox(transfer).done, 1) << progress.Text();
  EXPECT_EQ(TheBook(), (Book{{"Stone, Carl", "carl@example.net"},
                             {"", "bob@example.org"},
                             {"Ann Lee", "ann@example.org"}}));
}

TEST_F(AddressNotesTest, ABookThatCannotBeWrittenIsSaidAndTheMailIsReceivedAllTheSame) {
  fs::path maildir = MakeMaildir("home/Maildir");
  mail.incomingMaildir = maildir.string();
  fs::create_directories(t.Path("MAIL/ADDRESS.DAT"));  // no file can take its place
  PutMail(maildir, "1000000001.M1P1.host", MailFrom("Jane Doe <jane@example.com>"));

  wpost::Transfer transfer = MakeTransfer();
  EXPECT_EQ(wpost::ReceiveMail(transfer).done, 1);
  EXPECT_EQ(Files("MAIL/IN.BOX").size(), 1u);
  // The failed book is reported as one problem, yet the mail still counts as done and lies in
  // IN.BOX.
  EXPECT_EQ(progress.Problems(), 1) << progress.Text();
  EXPECT_THAT(progress.Text(), HasSubstr("! The address book ADDRESS.DAT could not be written: "));
  EXPECT_TRUE(fs::is_directory(t.Path("MAIL/ADDRESS.DAT")));
}

}  // namespace
}  // namespace wpost_testing
