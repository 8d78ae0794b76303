// The other ways of reaching the servers: TLS at once (smtps, pop3s), POP3 deleting what is in
// IN.BOX when line 14 says so, the interactive session, and an unfinished IMAP fetch whose
// message has gone from the server meanwhile.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "host/testing/memory_console.h"
#include "integration/integration_support.h"

namespace integration {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;

TEST(ServerOptions, ImplicitTlsAndPop3DeletingWhatIsInTheInBox) {
  REQUIRE_MAIL_SERVERS();
  const std::string password = NewPassword();
  MailServers servers(password);
  SuiteDrives drives;
  ServerLines lines{Url("smtps", servers.smtpsPort), Url("pop3s", servers.pop3sPort), "alice",
                    servers.tls.caFile};
  lines.pop3Delete = true;
  drives.WriteParameters('C', lines, password);
  drives.Compose('C', "OUT.001", "alice@example.test", "Gone after reading", {"Hello."});

  SessionEnd sent = drives.Run('C', "AUTO1");
  EXPECT_THAT(drives.Box('C', "SENT.BOX"), ElementsAre("OUT.001")) << sent.results;
  ASSERT_TRUE(servers.WaitForMessages(1));

  SessionEnd received = drives.Run('C', "AUTO2");
  EXPECT_THAT(drives.Box('C', "IN.BOX"), ElementsAre("IN011588.001")) << received.results;
  EXPECT_THAT(received.results,
              HasSubstr("1 message already in IN.BOX deleted on the server (WPOST.PAR line 14)."));
  EXPECT_THAT(servers.Messages(), SizeIs(0));
  // Gone from the server, it is forgotten too, and nothing comes again.
  SessionEnd again = drives.Run('C', "AUTO2");
  EXPECT_THAT(again.results, HasSubstr("There is no new mail"));
  EXPECT_THAT(drives.Box('C', "IN.BOX"), ElementsAre("IN011588.001"));
  EXPECT_FALSE(Holds(FileText(drives.MailFolder('C') + "/WPOSTNET.UID"), "POP3"));
}

TEST(ServerOptions, InteractiveSessionSendsAndReceives) {
  REQUIRE_MAIL_SERVERS();
  const std::string password = NewPassword();
  MailServers servers(password);
  SuiteDrives drives;
  drives.WriteParameters(
      'C',
      {Url("smtp", servers.smtpPort), Url("imap", servers.imapPort), "alice", servers.tls.caFile},
      password);
  drives.Compose('C', "OUT.001", "alice@example.test", "By hand", {"Hello."});

  // F2 sends, F10 returns to the main menu; then, once it is delivered, F3 receives.
  SessionEnd sent = drives.Run('C', "ON", 20, {host::keys::F(2), host::keys::F(10)});
  EXPECT_EQ(sent.started, "WIREPOST");
  EXPECT_THAT(sent.screen,
              HasSubstr("imap://127.0.0.1:" + std::to_string(servers.imapPort) + " as alice"));
  EXPECT_THAT(sent.results, HasSubstr("OUT.001 sent to alice@example.test"));
  ASSERT_TRUE(servers.WaitForMessages(1));
  SessionEnd received = drives.Run('C', "ON", 20, {host::keys::F(3), host::keys::F(10)});
  EXPECT_THAT(received.results, HasSubstr("IN011588.001 received from Alice"));
  EXPECT_THAT(drives.Box('C', "IN.BOX"), ElementsAre("IN011588.001"));
  std::vector<std::string> activity = drives.ActivityLog('C');
  EXPECT_TRUE(AllRecords80(activity));
  EXPECT_TRUE(LogHas(activity, "CONNECT INTERACTIVE"));
  EXPECT_TRUE(LogHas(activity, "SENT 1 OF 1"));
  EXPECT_TRUE(LogHas(activity, "RECEIVED 1 OF 1"));
}

TEST(ServerOptions, UnfinishedImapFetchOfAMessageThatHasGone) {
  REQUIRE_DOVECOT();
  const std::string password = NewPassword();
  MailServers servers(password, kDovecotOnly);
  servers.Put("From: bob@example.test\r\nSubject: Here\r\n\r\nStill here.\r\n", "1.here");
  SuiteDrives drives;
  const std::string url = Url("imaps", servers.imapsPort);
  drives.WriteParameters('C', {"", url, "alice", servers.tls.caFile}, password);
  SessionEnd first = drives.Run('C', "AUTO2");
  ASSERT_THAT(drives.Box('C', "IN.BOX"), SizeIs(1)) << first.results;

  // As if a fetch of UID 99 had begun and been killed: the memory still owes it.
  std::string memory = drives.MailFolder('C') + "/WPOSTNET.UID";
  std::string account = "alice@127.0.0.1:" + std::to_string(servers.imapsPort);
  std::string validity;
  {
    // The UIDVALIDITY Dovecot gave the mailbox.
    std::string uidList = FileText((servers.dir / "mail/alice/Maildir/dovecot-uidlist").string());
    size_t v = uidList.find('V');
    ASSERT_NE(v, std::string::npos);
    validity = uidList.substr(v + 1, uidList.find(' ', v) - v - 1);
  }
  std::ofstream(memory, std::ios::binary) << "IMAP\t" << account << "\t" << validity << "/99\r\n";
  SessionEnd second = drives.Run('C', "AUTO2");
  EXPECT_THAT(second.results, HasSubstr("Mail 1 is no longer on 127.0.0.1:"));
  EXPECT_THAT(drives.Box('C', "IN.BOX"), SizeIs(1));
  EXPECT_FALSE(Holds(FileText(memory), "/99"));
  EXPECT_TRUE(LogHas(drives.ActivityLog('C'), "RECEIVED 0 OF 1"));
}

}  // namespace
}  // namespace integration
