// wpost's server settings from WPOST.PAR, the password decoded as the sign-on decodes it,
// and a server made ready from them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kit/params.h"
#include "kit/server_password.h"
#include "outside/wpost/session/mail_settings.h"
#include "outside/wpost/session/net_access.h"
#include "outside/wpost/transport/smtp_sink.h"
#include "wpost_fixture.h"

namespace wpost_testing {
namespace {

using ::testing::HasSubstr;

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
  EXPECT_EQ(wpost::EnvelopeSender("\"Smith, Jane\" < jane@example.com >"), "jane@example.com");
  EXPECT_EQ(wpost::EnvelopeSender(" jane@example.com "), "jane@example.com");
  EXPECT_EQ(wpost::EnvelopeSender("JSMITH"), "JSMITH");
}

class PreparedServerTest : public WpostFixture {};

TEST_F(PreparedServerTest, ThePasswordIsDecodedAsTheSignOnDecodesIt) {
  mail.net.storedPassword = kit::EncodePassword("OPEN-SESAME", t.settings.passwordOffset);
  wpost::Transfer transfer = MakeTransfer();
  wpost::Secret password = wpost::ServicePassword(transfer);
  EXPECT_STREQ(password.Reveal(), "OPEN-SESAME");
  t.settings.passwordOffset += 1;  // another installation's offset gives another password
  EXPECT_STRNE(wpost::ServicePassword(transfer).Reveal(), "OPEN-SESAME");
}

TEST_F(PreparedServerTest, TheServersOwnPasswordGoesBeforeTheSignOnOne) {
  const int offset = t.settings.passwordOffset;
  mail.net.storedPassword = kit::EncodePassword("OPEN-SESAME", offset);
  struct Case {
    std::string line20;
    const char* sent;
  } cases[] = {
      {kit::ScrambleServerPassword("Generated-Long-Mixed-Case-Password-1234", offset),
       "Generated-Long-Mixed-Case-Password-1234"},
      {"", "OPEN-SESAME"},
      {"not hex", "OPEN-SESAME"},  // a line written by hand that is none
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line20);
    mail.net.storedServerPassword = c.line20;
    wpost::Transfer transfer = MakeTransfer();
    EXPECT_STREQ(wpost::ServicePassword(transfer).Reveal(), c.sent);
  }
}

TEST_F(PreparedServerTest, APasswordCommandGoesBeforeEveryStoredPassword) {
  const int offset = t.settings.passwordOffset;
  mail.net.storedPassword = kit::EncodePassword("OPEN-SESAME", offset);
  mail.net.storedServerPassword = kit::ScrambleServerPassword("stored-one", offset);
  mail.net.incomingUrl = "imaps://mail.example.com";
  // The script's arguments arrive as they are: no shell reads them.
  const std::string manager =
      "'" +
      Script("manager",
             "case \"$1\" in\n"
             "  show) printf 'Mixed-Case-From-The-Manager\\nsecond line\\n' ;;\n"
             "  crlf) printf 'With-CRLF\\r\\n' ;;\n"
             "  args) printf '%s\\n' \"$2\" ;;\n"
             "  nothing) ;;\n"
             "  locked) echo 'the vault is locked' >&2; exit 2 ;;\n"
             "  slow) sleep 30 ;;\n"
             "esac\n") +
      "' ";
  struct Case {
    std::string command;
    const char* sent;     // the password given to the server
    const char* problem;  // else what the screen says
  } cases[] = {
      {manager + "show", "Mixed-Case-From-The-Manager", ""},
      {manager + "crlf", "With-CRLF", ""},
      {manager + "args '$(id) ; x'", "$(id) ; x", ""},
      {manager + "nothing", "", "wrote no password"},
      {manager + "locked", "", "ended with status 2"},
      {manager + "slow", "", "did not finish within 1 seconds and was stopped"},
      {"/nonexistent/pass show mail", "",
       "the password command \"/nonexistent/pass\" was not found"},
      {"pass 'show", "", "the password command (WPOST.PAR line 21) cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    mail.net.passwordCommand = c.command;
    // Time enough for a script on a loaded machine; the slow one is stopped after a second.
    const bool slow = c.command.ends_with("slow");
    wpost::Transfer transfer = MakeTransfer(slow ? 1 : 60);
    wpost::Secret password = wpost::ServicePassword(transfer);
    EXPECT_STREQ(password.Reveal(), c.sent);
    EXPECT_THAT(password.Problem(), HasSubstr(c.problem));
    wpost::PreparedServer server = wpost::PrepareServer(transfer, false, password);
    if (*c.problem) {
      EXPECT_THAT(server.error, HasSubstr(c.problem));
      EXPECT_THAT(server.error, ::testing::Not(HasSubstr("vault"))) << "its errors are dropped";
      EXPECT_EQ(server.words, "no password");
    } else {
      EXPECT_EQ(server.error, "");
    }
  }
}

TEST_F(PreparedServerTest, LoginCaFileAndTimeOutGoWithTheServer) {
  mail.net.incomingUrl = "pop3s://mail.example.com:1995";
  mail.net.login = "jane";
  mail.net.caFile = "C:\\CERTS\\CA.PEM";
  wpost::Transfer transfer = MakeTransfer(7);
  wpost::Secret password("x");
  wpost::PreparedServer server = wpost::PrepareServer(transfer, false, password);
  ASSERT_EQ(server.error, "");
  EXPECT_EQ(server.access.url.Base(), "pop3s://mail.example.com:1995");
  EXPECT_EQ(server.access.login, "jane");
  EXPECT_EQ(server.access.caFile, (t.root / "CERTS" / "CA.PEM").string());
  EXPECT_EQ(server.access.timeoutSeconds, 7);
  EXPECT_EQ(server.access.password, &password);
}

TEST_F(PreparedServerTest, AnUnusableUrlNamesItsLine) {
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
  EXPECT_EQ(StatusLog()[0].size(), 80u);
}

}  // namespace
}  // namespace wpost_testing
