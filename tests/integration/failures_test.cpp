// What goes wrong with servers: a wrong password, a server that refuses the connection, one
// that stops answering half-way, a certificate that does not verify, a server without
// STARTTLS, a refused recipient. Each gives a clear message on the session screen and a
// status-log record, and no message is lost or sent twice.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "integration/fake_servers.h"
#include "integration/integration_support.h"

namespace integration {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::SizeIs;

// The expected messages spell this out as "nothing came for 2 seconds", so a change here needs the
// same change there.
constexpr int kShortTimeout = 2;  // seconds each network step may take in these tests

// The server's address in the form in which the session's messages name it.
std::string Port(int port) {
  return "127.0.0.1:" + std::to_string(port);
}

// A mail for alice as it lies in a Maildir.
std::string Mail(const std::string& subject, size_t bodyLines = 2) {
  std::string raw =
      "From: Bob <bob@example.test>\r\nTo: alice@example.test\r\nSubject: " + subject +
      "\r\nMessage-ID: <" + subject + "@example.test>\r\n\r\n";
  for (size_t i = 0; i < bodyLines; ++i)
    raw += "Line " + std::to_string(i) + " of a long message, to make it a big one.\r\n";
  return raw;
}

// Dovecot makes each login from an address that has just given a wrong password wait (two
// seconds, longer with each further wrong one), a right login too. So each part below has servers
// of its own, and they run in parallel, rather than one part's waits adding to the next one's.

// The mail servers with one mail for alice waiting, and drive C: set up to send OUT.001 over
// SMTP and receive over IMAP with the given password.
void WaitingMailAndAMessageToSend(MailServers& servers, SuiteDrives& drives,
                                  const std::string& password) {
  servers.Put(Mail("Waiting"), "1.waiting");
  drives.WriteParameters(
      'C',
      {Url("smtp", servers.smtpPort), Url("imap", servers.imapPort), "alice", servers.tls.caFile},
      password);
  drives.Compose('C', "OUT.001", "alice@example.test", "Not with that password", {"Hello."});
}

TEST(ServerFailures, WrongPasswordKeepsTheMessageAndSaysWhy) {
  REQUIRE_MAIL_SERVERS();
  const std::string password = NewPassword(), wrong = NewPassword();
  MailServers servers(password);
  SuiteDrives drives;
  WaitingMailAndAMessageToSend(servers, drives, wrong);

  SessionEnd end = drives.Run('C', "AUTO3");
  EXPECT_THAT(end.results, HasSubstr("OUT.001 not sent: " + Port(servers.smtpPort) +
                                     " refused the login name or password"));
  EXPECT_THAT(end.results, HasSubstr("Nothing received: " + Port(servers.imapPort) +
                                     " refused the login name or password"));
  EXPECT_THAT(drives.Box('C', "OUT.BOX"), ElementsAre("OUT.001"));
  EXPECT_THAT(drives.Box('C', "SENT.BOX"), SizeIs(0));
  EXPECT_THAT(drives.Box('C', "IN.BOX"), SizeIs(0));
  std::vector<std::string> status = drives.StatusLog('C');
  EXPECT_TRUE(AllRecords80(status));
  EXPECT_TRUE(LogHas(status, "OUT.001 kept: bad login"));
  EXPECT_TRUE(LogHas(status, "not received: bad login"));
  EXPECT_TRUE(LogHas(drives.ActivityLog('C'), "RECEIVE: bad login"));
  EXPECT_THAT(servers.Messages(), SizeIs(1));  // only the one that was waiting
  EXPECT_TRUE(PasswordNowhere(drives, 'C', end, wrong));
}

TEST(ServerFailures, WrongPasswordOverPop3SaysWhy) {
  REQUIRE_DOVECOT();
  const std::string password = NewPassword(), wrong = NewPassword();
  MailServers servers(password, Servers::kDovecotOnly);
  servers.Put(Mail("Waiting"), "1.waiting");
  SuiteDrives drives;
  drives.WriteParameters('D', {"", Url("pop3s", servers.pop3sPort), "alice", servers.tls.caFile},
                         wrong);
  SessionEnd pop3 = drives.Run('D', "AUTO2");
  EXPECT_THAT(pop3.results, HasSubstr("refused the login name or password"));
  EXPECT_TRUE(LogHas(drives.StatusLog('D'), "not received: bad login"));
  EXPECT_THAT(drives.Box('D', "IN.BOX"), SizeIs(0));
}

TEST(ServerFailures, TheRightPasswordAfterAWrongOneSendsTheMessageOnce) {
  REQUIRE_MAIL_SERVERS();
  const std::string password = NewPassword(), wrong = NewPassword();
  MailServers servers(password);
  SuiteDrives drives;
  WaitingMailAndAMessageToSend(servers, drives, wrong);
  SessionEnd refused = drives.Run('C', "AUTO1");  // sending alone: one wrong login to wait for
  ASSERT_THAT(drives.Box('C', "OUT.BOX"), ElementsAre("OUT.001")) << refused.results;

  // With the right password the message goes, once, and then both mails come.
  drives.WriteParameters(
      'C',
      {Url("smtp", servers.smtpPort), Url("imap", servers.imapPort), "alice", servers.tls.caFile},
      password);
  SessionEnd sent = drives.Run('C', "AUTO1");
  EXPECT_THAT(drives.Box('C', "OUT.BOX"), SizeIs(0)) << sent.results;
  EXPECT_THAT(drives.Box('C', "SENT.BOX"), ElementsAre("OUT.001"));
  ASSERT_TRUE(servers.WaitForMessages(2));
  EXPECT_THAT(servers.Messages(), SizeIs(2));
  SessionEnd received = drives.Run('C', "AUTO2");
  EXPECT_THAT(drives.Box('C', "IN.BOX"), ElementsAre("IN011588.001", "IN011588.002"))
      << received.results;
}

TEST(ServerFailures, RefusedConnectionKeepsTheMessageAndSaysWhy) {
  // Nothing listens on these ports, and no other test is given them meanwhile.
  PortLease lease(2);
  // A reference into the lease, which must live to the end of the test to keep the ports reserved.
  const std::vector<int>& ports = lease.Ports();
  SuiteDrives drives;
  // ports[0] stands for the outgoing server and ports[1] for the incoming one, so each message can
  // be tied to its own step.
  drives.WriteParameters('C', {Url("smtp", ports[0]), Url("imaps", ports[1]), "alice", ""},
                         NewPassword());
  drives.Compose('C', "OUT.001", "alice@example.test", "Nowhere to go", {"Hello."});
  drives.Compose('C', "OUT.002", "alice@example.test", "Nor this", {"Hello."});

  SessionEnd end = drives.Run('C', "AUTO3", kShortTimeout);
  // Even a session in which both steps failed must hand back to the main program.
  EXPECT_EQ(end.started, "WIREPOST");
  EXPECT_THAT(end.results,
              HasSubstr("OUT.001 not sent: " + Port(ports[0]) + " refused the connection"));
  EXPECT_THAT(end.results,
              HasSubstr("Nothing received: " + Port(ports[1]) + " refused the connection"));
  // The first refusal stops the step: the second message is not tried in vain.
  EXPECT_THAT(end.results, Not(HasSubstr("OUT.002")));
  EXPECT_THAT(drives.Box('C', "OUT.BOX"), ElementsAre("OUT.001", "OUT.002"));
  EXPECT_THAT(drives.Box('C', "SENT.BOX"), SizeIs(0));
  std::vector<std::string> status = drives.StatusLog('C');
  EXPECT_TRUE(AllRecords80(status));
  EXPECT_TRUE(LogHas(status, "OUT.001 kept: refused"));
  EXPECT_TRUE(LogHas(status, "not received: refused"));
  // The total counts both messages in OUT.BOX, although only the first was tried.
  EXPECT_TRUE(LogHas(drives.ActivityLog('C'), "SENT 0 OF 2"));
}

TEST(ServerFailures, SmtpServerThatStopsAnsweringIsATimeOut) {
  // It greets, answers EHLO, and says nothing to STARTTLS.
  SilentServer silent("220 fake.example.test ESMTP\r\n",
                      {"250-fake.example.test\r\n250-AUTH PLAIN\r\n250 STARTTLS\r\n"});
  SuiteDrives drives;
  const std::string password = NewPassword();
  // No CA file is needed, since the conversation stops before any certificate is shown.
  drives.WriteParameters('C', {Url("smtp", silent.Port()), "", "alice", ""}, password);
  drives.Compose('C', "OUT.001", "alice@example.test", "Into the silence", {"Hello."});

  SessionEnd end = drives.Run('C', "AUTO1", kShortTimeout);
  EXPECT_EQ(end.started, "WIREPOST");
  // The 2 in the text is kShortTimeout as given to Run().
  EXPECT_THAT(end.results, HasSubstr("OUT.001 not sent: " + Port(silent.Port()) +
                                     " stopped answering: nothing came for 2 seconds"));
  EXPECT_THAT(drives.Box('C', "OUT.BOX"), ElementsAre("OUT.001"));
  EXPECT_TRUE(LogHas(drives.StatusLog('C'), "OUT.001 kept: time-out"));
  EXPECT_THAT(silent.Received(), HasSubstr("STARTTLS"));
  // The EHLO reply offers AUTH PLAIN next to STARTTLS, so a client that did not insist on TLS
  // would have tried it.
  EXPECT_FALSE(Holds(silent.Received(), "AUTH")) << "a login was tried before TLS";
}

TEST(ServerFailures, ServerThatStopsInTheTlsHandshakeIsATimeOut) {
  // STARTTLS is agreed to, and then no TLS comes.
  SilentServer silent("220 fake.example.test ESMTP\r\n",
                      {"250-fake.example.test\r\n250 STARTTLS\r\n", "220 2.0.0 Ready\r\n"});
  SuiteDrives drives;
  drives.WriteParameters('C', {Url("smtp", silent.Port()), "", "alice", ""}, NewPassword());
  drives.Compose('C', "OUT.001", "alice@example.test", "Handshake", {"Hello."});

  SessionEnd end = drives.Run('C', "AUTO1", kShortTimeout);
  // The same words as for silence before TLS: the time limit has to cover the handshake too, not
  // just the replies to commands.
  EXPECT_THAT(end.results, HasSubstr("OUT.001 not sent: " + Port(silent.Port()) +
                                     " stopped answering: nothing came for 2 seconds"));
  EXPECT_THAT(drives.Box('C', "OUT.BOX"), ElementsAre("OUT.001"));
  EXPECT_TRUE(LogHas(drives.StatusLog('C'), "OUT.001 kept: time-out"));
}

TEST(ServerFailures, ImapAndPop3ServersThatStopAnsweringAreTimeOuts) {
  // The reply is fixed text, so it fits only a client whose first command carries the tag A001.
  // The STARTTLS that follows gets no answer.
  SilentServer imap("* OK [CAPABILITY IMAP4rev1 STARTTLS] fake ready\r\n",
                    {"* CAPABILITY IMAP4rev1 STARTTLS\r\nA001 OK done\r\n"});
  // The only reply is a capability list ended by a line with a single dot. It offers STLS, and the
  // silence begins when the client asks for it.
  SilentServer pop3("+OK fake ready\r\n", {"+OK\r\nSTLS\r\nUIDL\r\n.\r\n"});
  SuiteDrives drives;
  drives.WriteParameters('C', {"", Url("imap", imap.Port()), "alice", ""}, NewPassword());
  drives.WriteParameters('D', {"", Url("pop3", pop3.Port()), "alice", ""}, NewPassword());

  SessionEnd imapEnd = drives.Run('C', "AUTO2", kShortTimeout);
  EXPECT_THAT(imapEnd.results, HasSubstr("Nothing received: " + Port(imap.Port()) +
                                         " stopped answering: nothing came for 2 seconds"));
  EXPECT_TRUE(LogHas(drives.StatusLog('C'), "not received: time-out"));
  SessionEnd pop3End = drives.Run('D', "AUTO2", kShortTimeout);
  EXPECT_THAT(pop3End.results, HasSubstr("Nothing received: " + Port(pop3.Port()) +
                                         " stopped answering: nothing came for 2 seconds"));
  EXPECT_TRUE(LogHas(drives.StatusLog('D'), "not received: time-out"));
  EXPECT_EQ(imapEnd.started, "WIREPOST");
  EXPECT_EQ(pop3End.started, "WIREPOST");
}

// The server stops in the middle of sending a message: the session ends with a time-out,
// nothing half-received is in IN.BOX, and the next session receives the message whole, once.
class StalledFetch : public ::testing::TestWithParam<const char*> {};

// Three sessions run through the same proxy: the first stalls, the second must fetch everything
// and the third must find nothing. This counts on the proxy stalling only once.
TEST_P(StalledFetch, TheNextSessionReceivesTheMessageOnce) {
  REQUIRE_DOVECOT();
  const std::string scheme = GetParam(), password = NewPassword();
  MailServers servers(password, kDovecotOnly);
  std::string big = Mail("Big", 8000);  // about 450 KB
  servers.Put(big, "1.big");
  servers.Put(Mail("Small"), "2.small");
  // The limit is 153,600 bytes. Big has 8000 lines of about 50 bytes each, so the stall falls
  // inside its body, well after the login and before Small.
  StallingProxy proxy(scheme == "imaps" ? servers.imapsPort : servers.pop3sPort, 150 * 1024);
  SuiteDrives drives;
  drives.WriteParameters('C', {"", Url(scheme.c_str(), proxy.Port()), "alice", servers.tls.caFile},
                         password);

  SessionEnd stalled = drives.Run('C', "AUTO2", kShortTimeout);
  // Without a real stall the checks below would prove nothing about recovery.
  ASSERT_TRUE(proxy.Stalled()) << servers.Logs();
  EXPECT_THAT(stalled.results, HasSubstr("Mail 1 not received: " + Port(proxy.Port()) +
                                         " stopped answering: nothing came for 2 seconds"));
  // Neither a part of Big nor Small, which comes after it, may be there.
  EXPECT_THAT(drives.Box('C', "IN.BOX"), SizeIs(0));
  EXPECT_TRUE(LogHas(drives.StatusLog('C'), "not received: time-out"));
  // IMAP: the server flags a message seen as it starts sending it, so wpost owes itself the
  // unfinished one, to fetch it again although it is no longer unseen.
  if (scheme == "imaps") {
    EXPECT_THAT(FileText(drives.MailFolder('C') + "/WPOSTNET.UID"),
                HasSubstr("IMAP\talice@127.0.0.1\t"));  // the account: login and host
  }

  SessionEnd next = drives.Run('C', "AUTO2", kShortTimeout);
  // Runs before the box is listed, so that a message fetched a second time would show up as a
  // third file.
  SessionEnd again = drives.Run('C', "AUTO2", kShortTimeout);
  std::vector<std::string> inBox = drives.Box('C', "IN.BOX");
  ASSERT_THAT(inBox, ElementsAre("IN011588.001", "IN011588.002")) << next.results;
  EXPECT_THAT(drives.Lines('C', "IN.BOX/IN011588.001"), ::testing::Contains("Subj:   Big"));
  // The last body line, which shows that Big arrived whole and was not cut at the point of the
  // stall.
  EXPECT_THAT(drives.Lines('C', "IN.BOX/IN011588.001"),
              ::testing::Contains("Line 7999 of a long message, to make it a big one."));
  EXPECT_THAT(drives.Lines('C', "IN.BOX/IN011588.002"), ::testing::Contains("Subj:   Small"));
  EXPECT_THAT(again.results, HasSubstr("There is no new mail"));
  // Receiving leaves the mails on the server, so a missing new mail in the third session is not
  // due to an emptied mailbox.
  EXPECT_THAT(servers.Messages(), SizeIs(2));
  // Nothing owed any more.
  EXPECT_FALSE(Holds(FileText(drives.MailFolder('C') + "/WPOSTNET.UID"), "IMAP\t"));
}

// The value picks both the server's port and the scheme of the URL, so each protocol runs the
// whole test on servers of its own.
INSTANTIATE_TEST_SUITE_P(Protocols, StalledFetch, ::testing::Values("imaps", "pop3s"));

// Covers TLS from the first byte (smtps, imaps) as well as TLS begun inside a plain connection
// (pop3), and both a wrong CA file and none.
TEST(ServerFailures, CertificateThatDoesNotVerifyStopsBeforeTheLogin) {
  REQUIRE_MAIL_SERVERS();
  const std::string password = NewPassword();
  MailServers servers(password);
  servers.Put(Mail("Waiting"), "1.waiting");
  SuiteDrives drives;
  // A CA that signed nothing of the servers'.
  drives.WriteParameters('C',
                         {Url("smtps", servers.smtpsPort), Url("imaps", servers.imapsPort), "alice",
                          servers.tls.otherCaFile},
                         password);
  drives.Compose('C', "OUT.001", "alice@example.test", "Unverified", {"Hello."});
  // And no CA file at all: the system's authorities know nothing of the test CA either.
  drives.WriteParameters('D', {"", Url("pop3", servers.pop3Port), "alice", ""}, password);

  // Sending and receiving run apart, so that each result holds the message of one server only.
  SessionEnd sent = drives.Run('C', "AUTO1", kShortTimeout);
  SessionEnd imap = drives.Run('C', "AUTO2", kShortTimeout);
  SessionEnd pop3 = drives.Run('D', "AUTO2", kShortTimeout);
  EXPECT_THAT(sent.results, HasSubstr("OUT.001 not sent: the certificate of " +
                                      Port(servers.smtpsPort) + " could not be verified"));
  EXPECT_THAT(imap.results, HasSubstr("Nothing received: the certificate of " +
                                      Port(servers.imapsPort) + " could not be verified"));
  EXPECT_THAT(pop3.results, HasSubstr("Nothing received: the certificate of " +
                                      Port(servers.pop3Port) + " could not be verified"));
  EXPECT_TRUE(LogHas(drives.StatusLog('C'), "OUT.001 kept: bad cert"));
  EXPECT_TRUE(LogHas(drives.StatusLog('C'), "not received: bad cert"));
  EXPECT_TRUE(LogHas(drives.StatusLog('D'), "not received: bad cert"));
  EXPECT_THAT(drives.Box('C', "OUT.BOX"), ElementsAre("OUT.001"));
  EXPECT_THAT(drives.Box('C', "IN.BOX"), SizeIs(0));
  EXPECT_THAT(drives.Box('D', "IN.BOX"), SizeIs(0));
  // Only the mail put there at the start: OUT.001 was not delivered.
  EXPECT_THAT(servers.Messages(), SizeIs(1));
  // No login reached the servers.
  EXPECT_FALSE(Holds(servers.Logs(), "sasl_username=alice"));
  // Postfix logs the login name as sasl_username and Dovecot logs a login in this form, so the two
  // checks cover sending and receiving.
  EXPECT_FALSE(Holds(servers.Logs(), "Login: user=<alice>"));
}

TEST(ServerFailures, ServerWithoutStartTlsNeverSeesThePassword) {
  // The EHLO reply offers logins but no STARTTLS. The second reply is there for the QUIT of a
  // client that gives up politely.
  SilentServer plain("220 plain.example.test ESMTP\r\n",
                     {"250-plain.example.test\r\n250 AUTH PLAIN LOGIN\r\n", "221 bye\r\n"});
  SuiteDrives drives;
  const std::string password = NewPassword();
  drives.WriteParameters('C', {Url("smtp", plain.Port()), "", "alice", ""}, password);
  drives.Compose('C', "OUT.001", "alice@example.test", "Not in the clear", {"Hello."});

  SessionEnd end = drives.Run('C', "AUTO1", kShortTimeout);
  EXPECT_THAT(end.results, HasSubstr("OUT.001 not sent: " + Port(plain.Port()) +
                                     " offers no STARTTLS, and the password never goes"));
  EXPECT_TRUE(LogHas(drives.StatusLog('C'), "OUT.001 kept: no STARTTLS"));
  EXPECT_THAT(drives.Box('C', "OUT.BOX"), ElementsAre("OUT.001"));
  // Shows that the conversation took place; otherwise the two checks below would also hold for a
  // client that never connected.
  EXPECT_THAT(plain.Received(), HasSubstr("EHLO"));
  EXPECT_FALSE(Holds(plain.Received(), "AUTH")) << "a login was tried in the clear";
  // AUTH PLAIN and AUTH LOGIN send the password in base64, which this search would not find, so
  // the check for AUTH above is needed as well.
  EXPECT_FALSE(Holds(plain.Received(), password));
}

// One refused recipient holds back the whole message, but not the messages after it.
TEST(ServerFailures, RefusedRecipientKeepsTheMessageNamingTheReply) {
  REQUIRE_MAIL_SERVERS();
  const std::string password = NewPassword();
  MailServers servers(password);
  SuiteDrives drives;
  drives.WriteParameters('C', {Url("smtp", servers.smtpPort), "", "alice", servers.tls.caFile},
                         password);
  // alice is known, nobody is not: the second recipient is refused, so neither gets it.
  drives.Compose('C', "OUT.001", "alice@example.test, nobody@example.test", "Half known",
                 {"Hello."});
  // Sent in the same session after the refusal. Unlike a refused connection, a refused recipient
  // must not stop the step.
  drives.Compose('C', "OUT.002", "alice@example.test", "Known", {"Hello."});

  SessionEnd end = drives.Run('C', "AUTO1");
  EXPECT_THAT(end.results, HasSubstr("OUT.001 not sent: " + Port(servers.smtpPort) +
                                     " refused it: \"550 5.1.1 <nobody@example.test>"));
  EXPECT_THAT(end.results, HasSubstr("OUT.002 sent to alice@example.test"));
  EXPECT_THAT(drives.Box('C', "OUT.BOX"), ElementsAre("OUT.001"));
  EXPECT_THAT(drives.Box('C', "SENT.BOX"), ElementsAre("OUT.002"));
  // The status record keeps just the codes of the reply, while the session screen quotes its text.
  EXPECT_TRUE(LogHas(drives.StatusLog('C'), "OUT.001 kept: 550 5.1.1"));
  EXPECT_TRUE(LogHas(drives.StatusLog('C'), "OUT.002 sent"));
  // Delivery may finish after the session does, so the mailbox is counted only once a mail has
  // arrived.
  ASSERT_TRUE(servers.WaitForMessages(1));
  std::vector<fs::path> delivered = servers.Messages();
  // A second mail would mean that alice had got OUT.001 although it is still in OUT.BOX, and would
  // get it again on the next try. It also guards the index below.
  ASSERT_THAT(delivered, SizeIs(1));
  EXPECT_THAT(FileText(delivered[0].string()), HasSubstr("Subject: Known"));
}

}  // namespace
}  // namespace integration
