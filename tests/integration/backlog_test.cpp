// A backlog of 5,000 mails on real Dovecot comes in whole in one session, over IMAP and over
// POP3; and the account's mail comes in once across a change of protocol or host spelling on
// WPOST.PAR line 9, known by its Message-ID.
#include <gmock/gmock.h>

#include <set>

#include "integration/integration_support.h"

namespace integration {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

constexpr int kBacklog = 5000;

std::string Numbered(int n, bool withId = true) {
  return "From: bob@example.test\nTo: alice@example.test\nSubject: backlog " + std::to_string(n) +
         (withId ? "\nMessage-ID: <" + std::to_string(n) + ".backlog@example.test>" : "") +
         "\n\nMail number " + std::to_string(n) + ".\n";
}

// Which numbered mails IN.BOX holds; one there twice fails the test.
std::set<int> Numbers(SuiteDrives& drives) {
  std::set<int> numbers;
  for (const std::string& name : drives.Box('C', "IN.BOX"))
    for (const std::string& line : drives.Lines('C', "IN.BOX/" + name))
      if (line.rfind("Mail number ", 0) == 0) {
        EXPECT_TRUE(numbers.insert(std::stoi(line.substr(12))).second) << line << " twice";
      }
  return numbers;
}

class Backlog : public ::testing::TestWithParam<const char*> {};

TEST_P(Backlog, FiveThousandMailsComeInWholeInOneSession) {
  REQUIRE_DOVECOT();
  const std::string scheme = GetParam();
  const bool pop3 = scheme == "pop3s";
  const std::string password = NewPassword();
  MailServers servers(password, kDovecotOnly);
  for (int n = 1; n <= kBacklog; ++n) servers.Put(Numbered(n), std::to_string(n) + ".backlog");
  SuiteDrives drives;
  drives.WriteParameters('C',
                         {"", Url(scheme.c_str(), pop3 ? servers.pop3sPort : servers.imapsPort),
                          "alice", servers.tls.caFile, /*pop3Delete=*/pop3},
                         password);

  SessionEnd end = drives.Run('C', "AUTO2", 60);
  EXPECT_THAT(end.screen, HasSubstr("Received 5000 of 5000."));
  std::set<int> numbers = Numbers(drives);
  EXPECT_EQ(numbers.size(), static_cast<size_t>(kBacklog));
  EXPECT_EQ(*numbers.begin(), 1);
  EXPECT_EQ(*numbers.rbegin(), kBacklog);
  EXPECT_THAT(end.results, Not(HasSubstr("stay on the server")));
  if (pop3) {
    EXPECT_THAT(servers.Messages(), IsEmpty()) << "line 14 deletes what came in";
  }

  SessionEnd again = drives.Run('C', "AUTO2", 60);
  EXPECT_THAT(again.results, HasSubstr("There is no new mail"));
  EXPECT_THAT(drives.Box('C', "IN.BOX"), SizeIs(kBacklog));
}

INSTANTIATE_TEST_SUITE_P(Protocols, Backlog, ::testing::Values("imaps", "pop3s"),
                         [](const auto& info) { return std::string(info.param); });

// From IMAP to POP3 for the same account, then to another spelling of the host: what came in
// is not taken again; a mail without a Message-ID is known to each protocol's own record only,
// so it comes once more over POP3, and then no more.
TEST(AccountChange, MailComesInOnceAcrossProtocolAndHostSpelling) {
  REQUIRE_DOVECOT();
  const std::string password = NewPassword();
  MailServers servers(password, kDovecotOnly);
  servers.Put(Numbered(1), "1.mail");
  servers.Put(Numbered(2), "2.mail");
  servers.Put(Numbered(3, /*withId=*/false), "3.mail");
  SuiteDrives drives;
  auto receive = [&](const std::string& url) {
    drives.WriteParameters('C', {"", url, "alice", servers.tls.caFile}, password);
    return drives.Run('C', "AUTO2");
  };

  SessionEnd imap = receive(Url("imaps", servers.imapsPort));
  ASSERT_EQ(Numbers(drives), (std::set<int>{1, 2, 3})) << imap.results;

  SessionEnd pop3 = receive(Url("pop3s", servers.pop3sPort));
  EXPECT_THAT(drives.Box('C', "IN.BOX"), SizeIs(4)) << pop3.results;
  EXPECT_THAT(pop3.results,
              HasSubstr("is in IN.BOX already (Message-ID <1.backlog@example.test>)"));
  EXPECT_THAT(pop3.results,
              HasSubstr("is in IN.BOX already (Message-ID <2.backlog@example.test>)"));
  EXPECT_THAT(pop3.screen, HasSubstr("Received 1 of 3, 2 in IN.BOX already."));

  SessionEnd pop3Again = receive(Url("pop3s", servers.pop3sPort));
  EXPECT_THAT(pop3Again.results, HasSubstr("There is no new mail"));

  // localhost for 127.0.0.1: another account to the server's record, the same to wpost's.
  SessionEnd otherSpelling = receive("pop3s://localhost:" + std::to_string(servers.pop3sPort));
  EXPECT_THAT(otherSpelling.screen, HasSubstr("Received 1 of 3, 2 in IN.BOX already."))
      << otherSpelling.results;
  EXPECT_THAT(drives.Box('C', "IN.BOX"), SizeIs(5));  // the mail without an id, once more
  EXPECT_TRUE(LogHas(drives.StatusLog('C'), "in IN.BOX already"));
}

}  // namespace
}  // namespace integration
