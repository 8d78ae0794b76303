// Server URLs of WPOST.PAR lines 8 and 9: schemes, usual ports, hosts, and what is refused.
#include "mailnet/server_url.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace mailnet {
namespace {

using ::testing::HasSubstr;

struct UrlCase {
  const char* text;
  bool outgoing;
  MailProtocol protocol;
  bool implicitTls;
  const char* host;
  int port;
};

class ServerUrls : public ::testing::TestWithParam<UrlCase> {};

TEST_P(ServerUrls, AreRead) {
  const UrlCase& c = GetParam();
  ParsedUrl parsed = ParseServerUrl(c.text, c.outgoing);
  ASSERT_EQ(parsed.error, "") << c.text;
  EXPECT_EQ(parsed.url.protocol, c.protocol);
  EXPECT_EQ(parsed.url.implicitTls, c.implicitTls);
  EXPECT_EQ(parsed.url.host, c.host);
  EXPECT_EQ(parsed.url.port, c.port);
}

INSTANTIATE_TEST_SUITE_P(
    UsualPortsAndOwnOnes, ServerUrls,
    ::testing::Values(
        UrlCase{"smtp://mail.example.com", true, MailProtocol::Smtp, false, "mail.example.com",
                587},
        UrlCase{"smtps://mail.example.com", true, MailProtocol::Smtp, true, "mail.example.com",
                465},
        UrlCase{"imap://mail.example.com", false, MailProtocol::Imap, false, "mail.example.com",
                143},
        UrlCase{"imaps://mail.example.com", false, MailProtocol::Imap, true, "mail.example.com",
                993},
        UrlCase{"pop3://mail.example.com", false, MailProtocol::Pop3, false, "mail.example.com",
                110},
        UrlCase{"pop3s://mail.example.com", false, MailProtocol::Pop3, true, "mail.example.com",
                995},
        UrlCase{"SMTP://Mail.Example.COM:2525/", true, MailProtocol::Smtp, false,
                "mail.example.com", 2525},
        UrlCase{"imaps://127.0.0.1:10993", false, MailProtocol::Imap, true, "127.0.0.1", 10993},
        UrlCase{"pop3://[::1]:1110", false, MailProtocol::Pop3, false, "[::1]", 1110}));

TEST(ServerUrl, BaseAndAccountName) {
  ParsedUrl parsed = ParseServerUrl("IMAPS://Mail.Example.com", false);
  EXPECT_EQ(parsed.url.Base(), "imaps://mail.example.com:993");
  EXPECT_EQ(parsed.url.HostPort(), "mail.example.com:993");
}

struct Refusal {
  const char* text;
  bool outgoing;
  const char* why;
};

class RefusedUrls : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedUrls, SayWhy) {
  const Refusal& c = GetParam();
  EXPECT_THAT(ParseServerUrl(c.text, c.outgoing).error, HasSubstr(c.why)) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedUrls,
    ::testing::Values(
        Refusal{"mail.example.com", true, "does not begin with smtp:// or smtps://"},
        Refusal{"imap://mail.example.com", true, "does not begin with smtp:// or smtps://"},
        Refusal{"smtp://mail.example.com", false, "does not begin with imap(s):// or pop3(s)://"},
        Refusal{"http://mail.example.com", false, "does not begin with"},
        Refusal{"smtp://jane:secret@mail.example.com", true, "holds a login"},
        Refusal{"imaps://mail.example.com/INBOX", false, "only a host and a port"},
        Refusal{"imaps://mail.example.com?x", false, "only a host and a port"},
        Refusal{"smtp://", true, "names no host"}, Refusal{"smtp://:25", true, "names no host"},
        Refusal{"smtp://mail example.com", true, "character no host name has"},
        Refusal{"smtp://mail.example.com:", true, "port is not a number"},
        Refusal{"smtp://mail.example.com:0", true, "port is not a number"},
        Refusal{"smtp://mail.example.com:65536", true, "port is not a number"},
        Refusal{"smtp://mail.example.com:25a", true, "port is not a number"},
        Refusal{"pop3://[::1", false, "no closing bracket"},
        Refusal{"pop3://[zz]:110", false, "not an IPv6 address"}));

}  // namespace
}  // namespace mailnet
