// The servers' own password: a long mixed-case one, as password managers make them, logs in
// to Dovecot over IMAP and to Postfix (SASL through Dovecot) as it was typed, while the
// sign-on password of line 13 (capitals, short) is another; and it is nowhere in the clear.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "integration/integration_support.h"

namespace integration {
namespace {

using ::testing::ElementsAre;
using ::testing::SizeIs;

TEST(ServerPassword, AFortyCharacterMixedCasePasswordLogsInAsTyped) {
  REQUIRE_MAIL_SERVERS();
  const std::string password = NewMixedCasePassword(40);
  MailServers servers(password);
  SuiteDrives drives;
  ServerLines lines{Url("smtp", servers.smtpPort), Url("imap", servers.imapPort), "alice",
                    servers.tls.caFile};
  lines.serverPassword = password;
  drives.WriteParameters('C', lines, NewPassword());
  drives.Compose('C', "OUT.001", "alice@example.test", "Long password", {"Hello."});

  SessionEnd sent = drives.Run('C', "AUTO1");
  EXPECT_THAT(drives.Box('C', "SENT.BOX"), ElementsAre("OUT.001")) << sent.screen;
  ASSERT_TRUE(servers.WaitForMessages(1)) << servers.Logs();
  SessionEnd received = drives.Run('C', "AUTO2");
  EXPECT_THAT(drives.Box('C', "IN.BOX"), SizeIs(1)) << received.screen;
  EXPECT_TRUE(PasswordNowhere(drives, 'C', received, password));
  EXPECT_FALSE(Holds(servers.Logs(), password)) << "in the servers' logs";

  // Without it the servers get line 13's password, and refuse it.
  lines.serverPassword.clear();
  drives.WriteParameters('C', lines, NewPassword());
  SessionEnd refused = drives.Run('C', "AUTO2");
  EXPECT_TRUE(LogHas(drives.StatusLog('C'), "bad login") ||
              LogHas(drives.ActivityLog('C'), "bad login"))
      << refused.screen;
}

TEST(ServerPassword, APasswordCommandsFirstLineLogsIn) {
  REQUIRE_MAIL_SERVERS();
  const std::string password = NewMixedCasePassword(40);
  MailServers servers(password);
  SuiteDrives drives;
  // A password manager's stand-in: the password on its first line, more after it.
  const fs::path manager = drives.t.root / "manager";
  std::ofstream(manager) << "#!/bin/sh\nprintf '%s\\nnot the password\\n' \"$2\"\n";
  chmod(manager.c_str(), 0755);
  ServerLines lines{"", Url("imaps", servers.imapsPort), "alice", servers.tls.caFile};
  lines.passwordCommand = "'" + manager.string() + "' show '" + password + "'";
  lines.serverPassword = NewMixedCasePassword(20);  // the command's goes before it
  drives.WriteParameters('C', lines, NewPassword());
  servers.Put("From: bob@example.test\r\nSubject: via the manager\r\n\r\nHi.\r\n", "1.a");
  SessionEnd received = drives.Run('C', "AUTO2");
  EXPECT_THAT(drives.Box('C', "IN.BOX"), SizeIs(1)) << received.screen;
  EXPECT_FALSE(Holds(received.screen, password)) << "on the screen";
}

}  // namespace
}  // namespace integration
