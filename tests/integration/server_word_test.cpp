// A server's word is checked before anything is marked: against a scripted TLS server that
// misleads, wpost flags seen or deletes exactly the mails it wrote into IN.BOX, and a session
// that stops early says how many stay on the server.
#include <gmock/gmock.h>

#include <filesystem>
#include <set>

#include "integration/integration_support.h"
#include "integration/scripted_server.h"
#include "integration/test_certificates.h"
#include "outside/wpost/transport/net_imap.h"

namespace integration {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;
using Protocol = ScriptedServer::Protocol;

const char* const kWords[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot"};

// Mail i of a scripted mailbox: UIDL and UID of its own unless given, its word in the subject.
ScriptedMail Mail(size_t i, std::string uidl = "") {
  return {uidl.empty() ? "uidl-" + std::to_string(i) : uidl, 101 + i,
          "From: bob@example.test\r\nTo: alice@example.test\r\nSubject: mail " +
              std::string(kWords[i]) + "\r\nMessage-ID: <" + kWords[i] +
              "@example.test>\r\n\r\nThe text of " + kWords[i] + ".\r\n"};
}

std::vector<ScriptedMail> Mailbox(size_t n) {
  std::vector<ScriptedMail> mails;
  for (size_t i = 0; i < n; ++i) mails.push_back(Mail(i));
  return mails;
}

class ServerWord : public ::testing::Test {
 protected:
  ServerWord() {
    const std::string dir = (drives.t.root / "tls").string();
    std::filesystem::create_directories(dir);
    tls = MakeTestCertificates(dir);
  }

  SessionEnd Receive(const ScriptedServer& server, Protocol protocol) {
    drives.WriteParameters('C',
                           {"", Url(protocol == Protocol::Imaps ? "imaps" : "pop3s", server.Port()),
                            "alice", tls.caFile, /*pop3Delete=*/true},
                           NewPassword());
    return drives.Run('C', "AUTO2", 5);
  }

  // The mails of the mailbox (by index) whose text is in IN.BOX, each once; a mail there twice
  // fails the test.
  std::set<size_t> Stored(size_t mailbox) {
    std::set<size_t> stored;
    for (const std::string& name : drives.Box('C', "IN.BOX")) {
      std::string text;
      for (const std::string& line : drives.Lines('C', "IN.BOX/" + name)) text += line + "\n";
      for (size_t i = 0; i < mailbox; ++i)
        if (text.find("The text of " + std::string(kWords[i]) + ".") != std::string::npos) {
          EXPECT_TRUE(stored.insert(i).second) << kWords[i] << " is in IN.BOX twice";
        }
    }
    return stored;
  }

  SuiteDrives drives;
  TestCertificates tls;
};

TEST_F(ServerWord, Pop3MailsSharingAUidlAreEachReceivedAndDeletedByTheirOwnNumber) {
  ScriptedServer server(Protocol::Pop3s, tls, {Mail(0, "same"), Mail(1, "same"), Mail(2, "other")});
  SessionEnd end = Receive(server, Protocol::Pop3s);
  EXPECT_EQ(Stored(3), (std::set<size_t>{0, 1, 2})) << end.results;
  EXPECT_EQ(server.Deleted(), Stored(3));
  EXPECT_THAT(server.Commands(), HasSubstr("RETR 1\nNOOP\nRETR 2\nNOOP\nRETR 3\n"));
  // A shared UIDL is not remembered: it would stand for a mail not received.
  EXPECT_THAT(FileText(drives.MailFolder('C') + "/WPOSTNET.UID"), Not(HasSubstr("same")));
}

TEST_F(ServerWord, Pop3SharedUidlIsNotDeletedWhenOnlyOneOfItsMailsCameIn) {
  // The second mail of the shared UIDL is cut short: only the first is in IN.BOX, and only it
  // is deleted (in the next session, which finds the rest whole).
  ServerFaults faults;
  faults.closeInFetch = 2;
  ScriptedServer server(Protocol::Pop3s, tls, {Mail(0, "same"), Mail(1, "same"), Mail(2)}, faults);
  SessionEnd first = Receive(server, Protocol::Pop3s);
  EXPECT_EQ(Stored(3), (std::set<size_t>{0})) << first.results;
  EXPECT_THAT(server.Deleted(), IsEmpty());
  EXPECT_THAT(first.results, HasSubstr("2 mails not received stay on the server"));

  SessionEnd second = Receive(server, Protocol::Pop3s);
  EXPECT_EQ(Stored(3), (std::set<size_t>{0, 1, 2})) << second.results;
  EXPECT_EQ(server.Deleted(), Stored(3));
  EXPECT_THAT(second.results, HasSubstr("in IN.BOX already"));  // the first, by its Message-ID
}

// Cut in the middle of a line, after one, or after the empty line that ends the header (which
// libcurl passes on as a message that ends with its line end, the empty line lost).
TEST_F(ServerWord, Pop3MessageWithoutItsFinalLineIsNotReceived) {
  for (const char* cut : {"From: x", "From: x\r\n", "From: x\r\n\r\n"}) {
    ServerFaults faults;
    faults.cutRetr = 1;  // "+OK 300 octets", the cut text, and the connection closed
    faults.cutText = cut;
    ScriptedServer server(Protocol::Pop3s, tls, Mailbox(2), faults);
    SessionEnd end = Receive(server, Protocol::Pop3s);
    EXPECT_THAT(drives.Box('C', "IN.BOX"), IsEmpty()) << end.results;
    EXPECT_THAT(server.Deleted(), IsEmpty());
    EXPECT_THAT(FileText(drives.MailFolder('C') + "/WPOSTNET.UID"), Not(HasSubstr("uidl-0")));
    EXPECT_THAT(end.results,
                HasSubstr("Mail 1 not received: the connection to 127.0.0.1:" +
                          std::to_string(server.Port()) + " broke off before the message's end"));
    EXPECT_THAT(end.results, HasSubstr("2 mails not received stay on the server"));
    EXPECT_TRUE(LogHas(drives.StatusLog('C'), "2 stay on the server"));
    EXPECT_THAT(drives.StatusLog('C'), Not(::testing::Contains(HasSubstr(" received "))));
  }
}

TEST_F(ServerWord, ImapAnswerForAnotherUidIsRefusedAndTheMailLeftUnseen) {
  ServerFaults faults;
  faults.wrongUidFor = 101;  // UID FETCH 101 answered with * 2 FETCH (UID 102 ...)
  ScriptedServer server(Protocol::Imaps, tls, Mailbox(3), faults);
  SessionEnd end = Receive(server, Protocol::Imaps);
  EXPECT_THAT(drives.Box('C', "IN.BOX"), IsEmpty()) << end.results;
  EXPECT_EQ(server.Seen(), Stored(3));
  EXPECT_THAT(server.Commands(), HasSubstr("UID STORE 101 -FLAGS.SILENT (\\Seen)"));
  EXPECT_THAT(end.results, HasSubstr("answered with another message than the one asked for"));
  EXPECT_THAT(end.results, HasSubstr("3 mails not received stay on the server"));
}

// The connection closes half-way through the third message: the first two are received and
// flagged (or deleted), the rest said to stay, and the next session takes only the rest.
class ClosedInTheMiddle : public ServerWord, public ::testing::WithParamInterface<Protocol> {};

TEST_P(ClosedInTheMiddle, WhatCameWholeStaysReceivedAndTheRestComesNextTime) {
  const Protocol protocol = GetParam();
  ServerFaults faults;
  faults.closeInFetch = 3;
  ScriptedServer server(protocol, tls, Mailbox(6), faults);
  SessionEnd first = Receive(server, protocol);
  EXPECT_EQ(Stored(6), (std::set<size_t>{0, 1})) << first.results;
  EXPECT_THAT(first.screen, HasSubstr("Received 2 of 6, 4 not received."));
  EXPECT_THAT(first.results, HasSubstr("4 mails not received stay on the server"));
  EXPECT_TRUE(LogHas(drives.StatusLog('C'), "4 stay on the server"));
  if (protocol == Protocol::Imaps)
    EXPECT_EQ(server.Seen(), Stored(6));
  else
    EXPECT_THAT(server.Deleted(), IsEmpty());  // the step stopped before deleting

  SessionEnd second = Receive(server, protocol);
  EXPECT_EQ(Stored(6), (std::set<size_t>{0, 1, 2, 3, 4, 5})) << second.results;
  EXPECT_THAT(second.screen, HasSubstr("Received 4 of 4."));
  EXPECT_EQ(protocol == Protocol::Imaps ? server.Seen() : server.Deleted(), Stored(6));
}

INSTANTIATE_TEST_SUITE_P(Protocols, ClosedInTheMiddle,
                         ::testing::Values(Protocol::Imaps, Protocol::Pop3s), [](const auto& info) {
                           return info.param == Protocol::Imaps ? "Imaps" : "Pop3s";
                         });

// Asked for the unseen mail among message numbers 1 to 500, the server names far more: an
// answer short enough for libcurl to pass on whole is seen to be wrong; one of 100,000 UIDs
// (600 KB on one line) libcurl itself does not pass on. Either way nothing is taken for the list.
TEST_F(ServerWord, ImapSearchAnswerOfMoreUidsThanAskedForIsNotTakenForTheList) {
  struct Case {
    unsigned long uids;
    std::string said;
  };
  for (const Case& c :
       {Case{2000, "gave a list of unseen mail that cannot be right"}, Case{100000, ""}}) {
    ServerFaults faults;
    faults.searchAnswers = c.uids;
    ScriptedServer server(Protocol::Imaps, tls, Mailbox(3), faults);
    SessionEnd end = Receive(server, Protocol::Imaps);
    EXPECT_THAT(drives.Box('C', "IN.BOX"), IsEmpty()) << end.results;
    EXPECT_THAT(server.Seen(), IsEmpty());
    EXPECT_THAT(server.Commands(), Not(HasSubstr("FETCH")));
    EXPECT_THAT(end.results, HasSubstr("Nothing received: ")) << c.uids;
    EXPECT_THAT(end.results, HasSubstr(c.said)) << c.uids;
    EXPECT_THAT(end.screen, Not(HasSubstr("Received"))) << c.uids;
  }
}

// A mailbox of 100,000 unseen mails is listed whole: two hundred searches of 500 message
// numbers each, every answer short enough for libcurl to pass on whole.
TEST_F(ServerWord, ImapMailboxOfAHundredThousandUnseenIsListedWhole) {
  std::vector<ScriptedMail> mails(100000);
  for (size_t i = 0; i < mails.size(); ++i) mails[i].uid = 1000000000ul + 3 * i;  // ten digits
  ScriptedServer server(Protocol::Imaps, tls, mails);
  wpost::Secret password("secret");
  wpost::ServerAccess access{wpost::ParseServerUrl(Url("imaps", server.Port()), false).url, "alice",
                             &password, tls.caFile, 20};
  wpost::ImapSource source(access);
  std::vector<unsigned long> uids;
  unsigned long validity = 0;
  ASSERT_FALSE(source.Unseen(uids, validity).Failed());
  EXPECT_EQ(validity, 7ul);
  ASSERT_EQ(uids.size(), mails.size());
  for (size_t i = 0; i < mails.size(); ++i) ASSERT_EQ(uids[i], mails[i].uid) << i;
  const std::string commands = server.Commands();
  size_t searches = 0;
  for (size_t at = commands.find("UID SEARCH"); at != std::string::npos;
       at = commands.find("UID SEARCH", at + 1))
    ++searches;
  EXPECT_EQ(searches, mails.size() / wpost::kSearchWindow);
  EXPECT_THAT(commands, HasSubstr("UID SEARCH UNSEEN 99501:100000\n"));
}

}  // namespace
}  // namespace integration
