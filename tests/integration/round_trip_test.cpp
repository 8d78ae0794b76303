// A message composed in the suite goes out over SMTP (STARTTLS, logged in), Postfix delivers
// it into the Maildir Dovecot serves, and it comes back over IMAP into IN.BOX and over POP3
// into a second drive, each exactly once, with both logs right.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "integration/integration_support.h"
#include "outside/wpost/session/session_screen.h"

namespace integration {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;

const std::vector<std::string> kText = {
    "Gr\x81\xe1"
    "e from the suite.",
    "Second line."};

// The last lines of a box file, where the message's text ends.
std::vector<std::string> Last(const std::vector<std::string>& lines, size_t n) {
  return lines.size() < n ? lines : std::vector<std::string>(lines.end() - n, lines.end());
}

TEST(RoundTrip, OutOverSmtpBackOverImapAndPop3EachExactlyOnce) {
  REQUIRE_MAIL_SERVERS();
  const std::string password = NewPassword();
  MailServers servers(password);
  SuiteDrives drives;
  drives.WriteParameters(
      'C',
      {Url("smtp", servers.smtpPort), Url("imaps", servers.imapsPort), "alice", servers.tls.caFile},
      password);
  drives.Compose('C', "OUT.001", "alice@example.test", "Round trip", kText);

  // Send.
  SessionEnd sent = drives.Run('C', "AUTO1");
  EXPECT_EQ(sent.started, "WIREPOST");
  EXPECT_EQ(sent.commonPar.substr(0, 4), "ON\r\n");
  EXPECT_THAT(drives.Box('C', "OUT.BOX"), SizeIs(0));
  EXPECT_THAT(drives.Box('C', "SENT.BOX"), ElementsAre("OUT.001"));
  ASSERT_TRUE(servers.WaitForMessages(1)) << servers.Logs();
  ASSERT_THAT(servers.Messages(), SizeIs(1));
  std::string delivered = FileText(servers.Messages()[0].string());
  EXPECT_THAT(delivered, HasSubstr("Subject: Round trip"));
  EXPECT_THAT(delivered, HasSubstr("To: alice@example.test"));
  // The envelope's sender (MAIL FROM) is the address of line 6, where bounces go.
  EXPECT_THAT(delivered, HasSubstr("Return-Path: <alice@example.test>")) << delivered;

  // Receive over IMAP, twice: the second time there is nothing new.
  SessionEnd imap = drives.Run('C', "AUTO2");
  SessionEnd imapAgain = drives.Run('C', "AUTO2");
  std::vector<std::string> inBox = drives.Box('C', "IN.BOX");
  ASSERT_THAT(inBox, ElementsAre("IN011588.001")) << imap.screen;
  std::vector<std::string> received = drives.Lines('C', "IN.BOX/IN011588.001");
  EXPECT_THAT(received, ::testing::Contains("From:   Alice <alice@example.test>"));
  EXPECT_THAT(received, ::testing::Contains("Subj:   Round trip"));
  EXPECT_THAT(received, ::testing::Contains("Text: "));
  EXPECT_EQ(Last(received, kText.size()), kText);
  // On the server: still there (nothing expunged), and flagged seen.
  ASSERT_THAT(servers.Messages(), SizeIs(1));
  EXPECT_THAT(servers.Messages()[0].filename().string(), HasSubstr(":2,S"));

  // And over POP3 (STARTTLS) into drive D:, twice.
  drives.WriteParameters('D', {"", Url("pop3", servers.pop3Port), "alice", servers.tls.caFile},
                         password);
  SessionEnd pop3 = drives.Run('D', "AUTO2");
  SessionEnd pop3Again = drives.Run('D', "AUTO2");
  ASSERT_THAT(drives.Box('D', "IN.BOX"), ElementsAre("IN011588.001")) << pop3.screen;
  EXPECT_EQ(drives.Lines('D', "IN.BOX/IN011588.001"), received);
  EXPECT_THAT(servers.Messages(), SizeIs(1));  // POP3 deletes nothing without line 14
  EXPECT_THAT(FileText(drives.MailFolder('D') + "/WPOSTNET.UID"),
              HasSubstr("POP3\talice@127.0.0.1\t"));

  // The logs: one status record per message, activity records for each session.
  std::vector<std::string> status = drives.StatusLog('C');
  EXPECT_TRUE(AllRecords80(status));
  ASSERT_THAT(status, SizeIs(2));
  EXPECT_EQ(status[0].substr(0, 8), "1       ");
  EXPECT_EQ(status[0].substr(28, 10), "Round trip");
  EXPECT_EQ(status[0].substr(55, 12), "OUT.001 sent");
  EXPECT_EQ(status[1].substr(55, 21), "IN011588.001 received");
  std::vector<std::string> activity = drives.ActivityLog('C');
  EXPECT_TRUE(AllRecords80(activity));
  std::vector<std::string> activities;
  for (const std::string& record : activity) activities.push_back(record.substr(59, 20));
  EXPECT_THAT(activities,
              ElementsAre("CONNECT AUTO SEND   ", "SENT 1 OF 1         ", "DISCONNECT          ",
                          "CONNECT AUTO RECEIVE", "RECEIVED 1 OF 1     ", "DISCONNECT          ",
                          "CONNECT AUTO RECEIVE", "RECEIVED 0 OF 0     ", "DISCONNECT          "));
  std::vector<std::string> statusD = drives.StatusLog('D');
  EXPECT_TRUE(AllRecords80(statusD));
  ASSERT_THAT(statusD, SizeIs(1));
  EXPECT_EQ(statusD[0].substr(55, 21), "IN011588.001 received");
  EXPECT_TRUE(LogHas(drives.ActivityLog('D'), "RECEIVED 0 OF 0"));

  // The progress line showed message n of N and the bytes.
  auto progressRow = [](const SessionEnd& end) {
    std::istringstream rows(end.screen);
    std::string row;
    for (int n = 1; n <= wpost::SessionScreen::kProgressRow; ++n) std::getline(rows, row);
    return row;
  };
  EXPECT_THAT(progressRow(sent), HasSubstr("Sending message 1 of 1"));
  EXPECT_THAT(progressRow(sent), HasSubstr(" 1 KB of 1 KB "));
  EXPECT_THAT(progressRow(imap), HasSubstr("Receiving message 1 of 1"));
  EXPECT_THAT(progressRow(imap), HasSubstr(" 1 KB of 1 KB "));
  EXPECT_THAT(progressRow(pop3), HasSubstr("Receiving message 1 of 1"));
  EXPECT_THAT(progressRow(pop3), HasSubstr(" 1 KB of 1 KB "));

  // The screens said so, and the password is nowhere.
  EXPECT_THAT(sent.screen, HasSubstr("OUT.001 sent to alice@example.test"));
  EXPECT_THAT(imap.screen, HasSubstr("IN011588.001 received from Alice"));
  EXPECT_THAT(imapAgain.screen, HasSubstr("There is no new mail on 127.0.0.1:"));
  EXPECT_THAT(pop3Again.screen, HasSubstr("There is no new mail on 127.0.0.1:"));
  for (const SessionEnd* end : {&sent, &imap, &imapAgain})
    EXPECT_TRUE(PasswordNowhere(drives, 'C', *end, password));
  for (const SessionEnd* end : {&pop3, &pop3Again})
    EXPECT_TRUE(PasswordNowhere(drives, 'D', *end, password));
}

}  // namespace
}  // namespace integration
