// The repeating check for mail with the real programs: the main program, started as WPOST
// starts it after a session of the repeating wait (the repeat noted in REPEAT.DAT beside
// WPOST.PAR), waits for the next receive, hands over to wpost when it is due, and waits again
// when wpost hands back, until F10.
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/drive_files.h"
#include "e2e/harness.h"
#include "e2e/suite_steps.h"
#include "support/scratch_dir.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The local date and time, as the clock of the suite gives them.
std::pair<std::string, std::string> LocalMoment(time_t when) {
  struct tm local;
  localtime_r(&when, &local);
  char date[16], clock[16];
  strftime(date, sizeof date, "%m-%d-%Y", &local);
  strftime(clock, sizeof clock, "%H:%M:%S", &local);
  return {date, clock};
}

class RepeatingReceive : public ::testing::Test {
 protected:
  RepeatingReceive() {
    drive = root / "c";
    programs = root / "programs";
    maildir = root / "Maildir";
    fs::create_directories(programs);
    for (const char* name : {"wirepost", "boxer", "wpost"})
      fs::create_symlink(Binary(name), programs / name);
    for (const char* box : {"IN.BOX", "OUT.BOX", "SENT.BOX"})
      fs::create_directories(drive / "MAIL" / box);
    for (const char* sub : {"tmp", "new", "cur"}) fs::create_directories(maildir / sub);
    WriteFile(maildir / "new/1000000001.M1P1.host",
              "From: Bob <bob@example.org>\nTo: me@example.org\nSubject: checked for\n"
              "Date: Fri, 15 Jan 1988 10:00:00 +0000\n\nFound by the repeat.\n");
    std::vector<std::string> params = ParametersForMe();
    params[4] = maildir.string();  // the incoming Maildir
    params[14] = "15";             // a receive every 15 minutes
    WriteFile(drive / "WPOST.PAR", CrLf(params));
  }

  testing_support::ScratchDir scratch{"wirepost-repeat"};
  fs::path root = scratch.Path(), drive, programs, maildir;
};

TEST_F(RepeatingReceive, TheNextReceiveComesWpostHandsBackAndTheWaitGoesOnUntilF10) {
  // As wpost hands back the session that was due 14 minutes and 57 seconds ago: the next
  // receive is due in three seconds.
  const time_t now = time(nullptr);
  const auto [date, clock] = LocalMoment(now + 3 - 15 * 60);
  const auto [nextDate, nextClock] = LocalMoment(now + 3);
  WriteFile(drive / "REPEAT.DAT", CrLf({"REPEAT AUTO2 " + date + " " + clock}));
  WriteFile(drive / "COMMON.PAR",
            CrLf({"ON", "C", "C:\\MAIL", "", "AUTO", "", "", "", "", "", "", "1", "C:\\"}));
  Options options = SuiteOnDrive(programs, drive);
  Terminal term(options);

  ASSERT_TRUE(term.WaitForText("THIS MACHINE IS IN THE UNATTENDED TRANSMISSION MODE"));
  ASSERT_TRUE(term.WaitForText("LAST CONNECTION: " + clock + " ON " + date)) << term.Dump();
  EXPECT_TRUE(term.WaitForText("A RECEIVE EVERY 15 MINUTES UNTIL [F10]"));

  // wpost receives, hands back, and the main program waits for the receive after it.
  ASSERT_TRUE(term.WaitForText("AUTO RECEIVE", Ms(20000))) << term.Dump();
  ASSERT_TRUE(term.WaitForText("LAST CONNECTION: " + nextClock + " ON " + nextDate, Ms(20000)))
      << term.Dump();
  EXPECT_TRUE(term.WaitForText("THIS MACHINE IS IN THE UNATTENDED TRANSMISSION MODE"));
  EXPECT_FALSE(term.Shows("Enter your Password")) << term.Dump();
  std::vector<std::string> in;
  for (const auto& entry : fs::directory_iterator(drive / "MAIL/IN.BOX"))
    in.push_back(entry.path().filename().string());
  ASSERT_EQ(in.size(), 1u) << "the mail came in";
  EXPECT_NE(ReadFile(drive / "MAIL/IN.BOX" / in[0]).find("Found by the repeat."),
            std::string::npos);
  EXPECT_FALSE(fs::exists(drive / "COMMON.PAR"));
  EXPECT_EQ(ReadFile(drive / "REPEAT.DAT"), CrLf({"REPEAT AUTO2 " + nextDate + " " + nextClock}))
      << "the session that came back is noted beside WPOST.PAR";

  // F10: the machine may have been left alone, so the password is asked again, and the
  // repeat is over.
  term.Send(keys::F(10));
  ASSERT_TRUE(term.WaitForText("Enter your Password")) << term.Dump();
  EXPECT_FALSE(fs::exists(drive / "REPEAT.DAT"));
}

}  // namespace
}  // namespace e2e
