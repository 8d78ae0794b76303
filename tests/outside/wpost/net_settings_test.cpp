// wpost's server settings from WPOST.PAR, the password decoded as the sign-on decodes it,
// and a server made ready from them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kit/params.h"
#include "outside/wpost/session/mail_settings.h"
#include "outside/wpost/session/net_access.h"
#include "outside/wpost/transport/smtp_sink.h"
#include "wpost_fixture.h"

namespace wpost_testing {
namespace {

using ::testing::HasSubstr;

// Sets just the lines named, by their number in WPOST.PAR. The others stay unset, which is how the
// tests below reach the defaults.
kit::ParameterList Lines(std::initializer_list<std::pair<int, const char*>> lines) {
  kit::ParameterList list;
  for (const auto& [n, text] : lines) list.SetLine(n, text);
  return list;
}

TEST(NetSettings, ReadFromTheirLines) {
  wpost::NetSettings net = wpost::ReadMailSettings(Lines({{8, " smtps://mail.example.com "},
                                                          {9, "imaps://mail.example.com"},
                                                          {10, "jane.smith"},
                                                          {11, "/etc/ca.pem"},
                                                          {12, "JSMITH"},
                                                          {13, " XYZ"},
                                                          {14, "YES"}}))
                               .net;
  EXPECT_EQ(net.outgoingUrl, "smtps://mail.example.com");
  EXPECT_EQ(net.incomingUrl, "imaps://mail.example.com");
  EXPECT_EQ(net.login, "jane.smith");
  EXPECT_EQ(net.caFile, "/etc/ca.pem");
  // The URLs above lose the blanks around them, but the encoded password must keep its leading
  // one: with a character gone it would decode to something else.
  EXPECT_EQ(net.storedPassword, " XYZ");  // every character of it counts
  EXPECT_TRUE(net.pop3Delete);
}

TEST(NetSettings, TheLoginIsTheUserNameUnlessSetAndDeletingNeedsExactlyYes) {
  wpost::NetSettings net = wpost::ReadNetSettings(Lines({{12, "JSMITH"}, {14, "yes"}}));
  EXPECT_EQ(net.login, "JSMITH");
  EXPECT_FALSE(net.pop3Delete);
  EXPECT_EQ(net.outgoingUrl, "");
  EXPECT_EQ(net.incomingUrl, "");
}

TEST(NetSettings, ServerTextNamesUrlAndLogin) {
  EXPECT_EQ(wpost::ServerText("imaps://mail.example.com", "jane"),
            "imaps://mail.example.com as jane");
}

TEST(EnvelopeSender, IsTheAddressWithoutItsName) {
  EXPECT_EQ(wpost::EnvelopeSender("Jane Smith <jane@example.com>"), "jane@example.com");
  // Neither the quoted comma nor the blanks inside the angle brackets reach the address.
  EXPECT_EQ(wpost::EnvelopeSender("\"Smith, Jane\" < jane@example.com >"), "jane@example.com");
  EXPECT_EQ(wpost::EnvelopeSender(" jane@example.com "), "jane@example.com");
  // Without angle brackets the whole trimmed text is the sender, even when it has no @.
  EXPECT_EQ(wpost::EnvelopeSender("JSMITH"), "JSMITH");
}

class PreparedServerTest : public WpostFixture {};

TEST_F(PreparedServerTest, ThePasswordIsDecodedAsTheSignOnDecodesIt) {
  // Encoded with the installation's own offset, the one ServicePassword must use again to get the
  // clear text back.
  mail.net.storedPassword = kit::EncodePassword("OPEN-SESAME", t.settings.passwordOffset);
  wpost::Transfer transfer = MakeTransfer();
  wpost::Secret password = wpost::ServicePassword(transfer);
  EXPECT_STREQ(password.Reveal(), "OPEN-SESAME");
  // The transfer made above sees this change, so the offset is read when the password is asked
  // for, not when the transfer is made.
  t.settings.passwordOffset += 1;  // another installation's offset gives another password
  EXPECT_STRNE(wpost::ServicePassword(transfer).Reveal(), "OPEN-SESAME");
}

TEST_F(PreparedServerTest, LoginCaFileAndTimeOutGoWithTheServer) {
  mail.net.incomingUrl = "pop3s://mail.example.com:1995";
  mail.net.login = "jane";
  mail.net.caFile = "C:\\CERTS\\CA.PEM";
  wpost::Transfer transfer = MakeTransfer(7);
  wpost::Secret password("x");
  // The flag chooses the server: false prepares the incoming one, true, as in the next test, the
  // outgoing one.
  wpost::PreparedServer server = wpost::PrepareServer(transfer, false, password);
  // Stops the test on an error, as the access data checked below mean something only when there is
  // none.
  ASSERT_EQ(server.error, "");
  EXPECT_EQ(server.access.url.Base(), "pop3s://mail.example.com:1995");
  EXPECT_EQ(server.access.login, "jane");
  EXPECT_EQ(server.access.caFile, (t.root / "CERTS" / "CA.PEM").string());
  EXPECT_EQ(server.access.timeoutSeconds, 7);
  // The server points to the caller's Secret instead of holding its own, so the password must
  // outlive the server.
  EXPECT_EQ(server.access.password, &password);
}

TEST_F(PreparedServerTest, AnUnusableUrlNamesItsLine) {
  // An IMAP address is well formed but no use for sending, so the scheme is checked against the
  // direction.
  mail.net.outgoingUrl = "imap://mail.example.com";
  wpost::Transfer transfer = MakeTransfer();
  wpost::Secret password("x");
  wpost::PreparedServer server = wpost::PrepareServer(transfer, true, password);
  EXPECT_THAT(server.error, HasSubstr("the outgoing server URL \"imap://mail.example.com\" "
                                      "(WPOST.PAR line 8) cannot be used: it does not begin with"));
  EXPECT_EQ(server.words, "bad URL");
}

TEST_F(PreparedServerTest, AnUnusableIncomingUrlEndsTheReceiveStepWithRecords) {
  mail.net.incomingUrl = "imaps://jane:pw@mail.example.com";
  wpost::Transfer transfer = MakeTransfer();
  wpost::StepCount count = wpost::ReceiveMail(transfer);
  EXPECT_TRUE(count.stopped);
  EXPECT_EQ(count.done, 0);
  EXPECT_THAT(progress.Text(), HasSubstr("(WPOST.PAR line 9) cannot be used: it holds a login"));
  ASSERT_EQ(StatusLog().size(), 1u);
  EXPECT_THAT(StatusLog()[0], HasSubstr("not received: bad URL"));
  // The record keeps its fixed width of 80 although no message belongs to it.
  EXPECT_EQ(StatusLog()[0].size(), 80u);
}

}  // namespace
}  // namespace wpost_testing
