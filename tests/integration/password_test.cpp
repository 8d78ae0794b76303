// The mail-service password is handed to the library and to nothing else: the real wpost
// program, run in a terminal, holds it neither in its arguments nor in its environment while
// it is connected, shows it on no screen, and leaves it in no log, box or COMMON.PAR.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "integration/fake_servers.h"
#include "integration/integration_support.h"

#ifdef INTEGRATION_WITH_TERMINAL
#include "e2e/harness.h"

namespace integration {
namespace {

using ::testing::HasSubstr;

// A stand-in for the main program that wpost starts at its end.
std::string ProgramsWithMainProgram(const fs::path& root) {
  fs::path dir = root / "programs";
  fs::create_directories(dir);
  std::ofstream(dir / "wirepost") << "#!/bin/sh\nexit 0\n";
  chmod((dir / "wirepost").c_str(), 0755);
  return dir.string();
}

e2e::Options WpostIn(SuiteDrives& drives, int timeoutSeconds) {
  e2e::Options options;
  options.argv = {e2e::Binary("wpost")};
  options.cwd = drives.t.root.string();
  options.env["WIREPOST_DRIVE_C"] = drives.t.root.string();
  options.env["WIREPOST_PROGRAMS"] = ProgramsWithMainProgram(drives.t.root);
  options.env["WIREPOST_SEND_TIMEOUT"] = std::to_string(timeoutSeconds);
  options.unsetEnv = {"WIREPOST_CHAIN", "WIREPOST_PASSWORD_OFFSET"};
  return options;
}

std::string ProcFile(pid_t pid, const char* name) {
  return FileText("/proc/" + std::to_string(pid) + "/" + name);
}

std::string ScreenOf(const e2e::Terminal& term) {
  std::string text;
  for (int row = 1; row <= term.Rows(); ++row) text += term.ScreenText(row) + "\n";
  return text;
}

TEST(Password, NotInTheArgumentsOrEnvironmentWhileConnected) {
  // The server greets and then waits for ever: wpost holds the connection (and the password)
  // until its time-out.
  SilentServer silent("220 fake.example.test ESMTP\r\n",
                      {"250-fake.example.test\r\n250-AUTH PLAIN\r\n250 STARTTLS\r\n"});
  SuiteDrives drives;
  const std::string password = NewPassword();
  drives.WriteParameters('C', {Url("smtp", silent.Port()), "", "alice", ""}, password);
  drives.Compose('C', "OUT.001", "alice@example.test", "Watched", {"Hello."});
  drives.WriteCommonPar('C', "AUTO1");

  e2e::Terminal term(WpostIn(drives, 10));
  ASSERT_TRUE(term.WaitUntil([&] { return Holds(silent.Received(), "STARTTLS"); },
                             "wpost asks the server for STARTTLS"));
  // Read while it waits for the server (10 seconds): the files are those of the running wpost.
  const std::string arguments = ProcFile(term.Pid(), "cmdline");
  const std::string environment = ProcFile(term.Pid(), "environ");
  ASSERT_TRUE(Holds(arguments, "wpost"));
  ASSERT_TRUE(Holds(environment, "WIREPOST_DRIVE_C="));
  EXPECT_FALSE(Holds(arguments, password)) << "in the arguments";
  EXPECT_FALSE(Holds(environment, password)) << "in the environment";
  EXPECT_FALSE(Holds(ScreenOf(term), password)) << "on the screen";

  ASSERT_TRUE(term.WaitForText("stopped answering", e2e::Ms(20000)));
  EXPECT_FALSE(Holds(ScreenOf(term), password)) << "on the screen";
  // The session failed: its summary waits for a key.
  ASSERT_TRUE(term.WaitForText("Press a key for the main menu", e2e::Ms(5000))) << term.Dump();
  term.Send(" ");
  auto status = term.WaitForExit(e2e::Ms(20000));
  ASSERT_TRUE(status.has_value());
  SessionEnd end;
  end.commonPar = FileText((drives.t.root / "COMMON.PAR").string());
  EXPECT_THAT(end.commonPar, ::testing::StartsWith("ON\r\n"));
  EXPECT_TRUE(PasswordNowhere(drives, 'C', end, password));
  EXPECT_TRUE(LogHas(drives.StatusLog('C'), "OUT.001 kept: time-out"));
}

TEST(Password, TheProgramSendsAndReceivesWithoutShowingIt) {
  REQUIRE_MAIL_SERVERS();
  const std::string password = NewPassword();
  MailServers servers(password);
  SuiteDrives drives;
  drives.WriteParameters(
      'C',
      {Url("smtp", servers.smtpPort), Url("pop3", servers.pop3Port), "alice", servers.tls.caFile},
      password);
  drives.Compose('C', "OUT.001", "alice@example.test", "From the program", {"Hello."});
  drives.WriteCommonPar('C', "AUTO1");
  {
    e2e::Terminal term(WpostIn(drives, 20));
    ASSERT_TRUE(term.WaitForText("OUT.001 sent to alice@example.test", e2e::Ms(30000)));
    EXPECT_FALSE(Holds(ScreenOf(term), password)) << "on the screen";
    ASSERT_TRUE(term.WaitForExit(e2e::Ms(20000)).has_value());
  }
  ASSERT_TRUE(servers.WaitForMessages(1));
  drives.WriteCommonPar('C', "AUTO2");
  {
    e2e::Terminal term(WpostIn(drives, 20));
    ASSERT_TRUE(term.WaitForText("received from Alice", e2e::Ms(30000)));
    EXPECT_FALSE(Holds(ScreenOf(term), password)) << "on the screen";
    ASSERT_TRUE(term.WaitForExit(e2e::Ms(20000)).has_value());
  }
  EXPECT_EQ(drives.Box('C', "IN.BOX").size(), 1u);
  SessionEnd end;
  end.commonPar = FileText((drives.t.root / "COMMON.PAR").string());
  EXPECT_TRUE(PasswordNowhere(drives, 'C', end, password));
  // Nor in the servers' logs.
  EXPECT_FALSE(Holds(servers.Logs(), password)) << "in the servers' logs";
}

}  // namespace
}  // namespace integration

#endif  // INTEGRATION_WITH_TERMINAL
