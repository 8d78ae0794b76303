// F10 on the unattended-wait screen of a scheduled connection: the main program starts afresh
// and asks for the password, on the parameter file it was using, however it was started.
#include <filesystem>

#include "e2e/suite_drive.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// From the main menu to the unattended wait for 12:75 today, a minute that never comes.
void ScheduleForNever(Terminal& term) {
  term.Send(keys::F(2));
  ASSERT_TRUE(term.WaitForText("Auto Send & Receive"));
  term.Send(keys::F(3));
  ASSERT_TRUE(term.WaitForText("ESTABLISH CONNECTION NOW OR LATER"));
  term.Send(keys::F(9));
  ASSERT_TRUE(term.WaitForText("Enter Time to Start Transmission:"));
  term.Send(keys::kDel);
  term.Send("12:75\r");
  ASSERT_TRUE(term.WaitForText("Enter Date to Start Transmission:"));
  term.Send(keys::kEnter);
  ASSERT_TRUE(term.WaitForText("THIS MACHINE IS IN THE UNATTENDED TRANSMISSION MODE"));
}

void F10AsksForThePasswordAgain(Terminal& term, const SuiteDrive& suite) {
  term.Send(keys::F(10));
  ASSERT_TRUE(term.WaitForTextAtCell(11, 20, "Enter your Password:")) << term.Dump();
  EXPECT_FALSE(term.Shows("Parameters have not been Configured."));
  EXPECT_FALSE(fs::exists(suite.drive / "WPOST.PAR")) << "no empty parameter file made";
  term.Send("pw\r");
  EXPECT_TRUE(term.WaitForText("Exit to DOS"));
}

// As `make demo` starts it: cd <drive>; wirepost 'C:\MAIL'.
TEST(UnattendedWait, F10RestartsWithTheCommandLineGiven) {
  SuiteDrive suite;
  Terminal term(suite.Wirepost());
  ASSERT_TRUE(term.WaitForTextAtCell(11, 20, "Enter your Password:"));
  term.Send("pw\r");
  ASSERT_TRUE(term.WaitForText("Exit to DOS"));
  ASSERT_NO_FATAL_FAILURE(ScheduleForNever(term));
  ASSERT_NO_FATAL_FAILURE(F10AsksForThePasswordAgain(term, suite));
}

// As WPOST starts it after a session: no command line, the system directory in COMMON.PAR.
TEST(UnattendedWait, F10RestartsWithTheSystemDirectoryOfTheHandOff) {
  SuiteDrive suite;
  suite.SignedOn();
  Options options = suite.Wirepost();
  options.argv.resize(1);
  Terminal term(options);
  ASSERT_TRUE(term.WaitForText("Exit to DOS"));
  ASSERT_NO_FATAL_FAILURE(ScheduleForNever(term));
  ASSERT_NO_FATAL_FAILURE(F10AsksForThePasswordAgain(term, suite));
}

}  // namespace
}  // namespace e2e
