// POP3 against real Dovecot: with WPOST.PAR line 14 "YES" a mail is deleted on the server only
// once its text and every attachment are on the drive; and the account is its login and host,
// so that a change of scheme or port receives nothing twice.
#include <gmock/gmock.h>

#include <filesystem>

#include "integration/integration_support.h"
#include "outside/wpost/mail_fixtures.h"

namespace integration {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
namespace fx = wpost_fixtures;

TEST(Pop3Parts, DeletingOnTheServerKeepsEveryAttachmentOnTheDrive) {
  REQUIRE_MAIL_SERVERS();
  const std::string password = NewPassword();
  MailServers servers(password);
  const std::string pdf = "%PDF-1.4\n" + fx::RandomBytes(5120, 3);
  const std::string csv = "name,amount\nJane,10\n";
  const std::string png = "\x89PNG\r\n\x1a\n" + fx::RandomBytes(2000, 4);
  servers.Put(fx::MailWith({{"attachment; filename=\"report.pdf\"", "application/pdf", pdf},
                            {"attachment; filename=\"figures.csv\"", "text/csv", csv},
                            {"attachment; filename=\"chart.png\"", "image/png", png}}),
              "1.parts");
  SuiteDrives drives;
  drives.WriteParameters('C',
                         {"", Url("pop3s", servers.pop3sPort), "alice", servers.tls.caFile,
                          /*pop3Delete=*/true},
                         password);

  SessionEnd end = drives.Run('C', "AUTO2");
  ASSERT_THAT(drives.Box('C', "IN.BOX"), ElementsAre("IN011588.001")) << end.results;
  EXPECT_THAT(end.results, HasSubstr("deleted on the server"));
  EXPECT_THAT(servers.Messages(), IsEmpty());
  const std::string parts = drives.MailFolder('C') + "/PARTS/IN011588.001/";
  EXPECT_EQ(FileText(parts + "REPORT.PDF"), pdf);
  EXPECT_EQ(FileText(parts + "FIGURES.CSV"), csv);
  EXPECT_EQ(FileText(parts + "CHART.PNG"), png);
  EXPECT_THAT(drives.Lines('C', "IN.BOX/IN011588.001"),
              ::testing::Contains("  saved as C:\\MAIL\\PARTS\\IN011588.001\\REPORT.PDF"));
}

TEST(Pop3Parts, AChangeOfSchemeAndPortReceivesNothingTwice) {
  REQUIRE_MAIL_SERVERS();
  const std::string password = NewPassword();
  MailServers servers(password);
  for (int i = 1; i <= 3; ++i)
    servers.Put("From: bob@example.test\nTo: alice@example.test\nSubject: mail " +
                    std::to_string(i) + "\n\ntext\n",
                std::to_string(i) + ".mail");
  SuiteDrives drives;
  drives.WriteParameters('C', {"", Url("pop3s", servers.pop3sPort), "alice", servers.tls.caFile},
                         password);
  SessionEnd first = drives.Run('C', "AUTO2");
  ASSERT_THAT(drives.Box('C', "IN.BOX"), SizeIs(3)) << first.results;

  // pop3s://host:995 becomes pop3://host:110 (STARTTLS): the same account.
  drives.WriteParameters('C', {"", Url("pop3", servers.pop3Port), "alice", servers.tls.caFile},
                         password);
  SessionEnd second = drives.Run('C', "AUTO2");
  EXPECT_THAT(second.results, HasSubstr("There is no new mail"));
  EXPECT_THAT(drives.Box('C', "IN.BOX"), SizeIs(3));
}

}  // namespace
}  // namespace integration
