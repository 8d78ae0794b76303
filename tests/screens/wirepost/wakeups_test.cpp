// Which waits ask to be woken by the clock's next second: only the ones that show the time or
// wait out seconds. Every other wait asks for its key alone, so that a program left at a menu
// is not woken at all.
#include "wirepost_fixture.h"

namespace wirepost_test {
namespace {

using host::keys::F;
using host::keys::kDel;
using host::keys::kEnter;

using Wakeups = WirepostTest;

TEST_F(Wakeups, TheMainMenuAndItsSubMenusWaitForTheirKey) {
  SignedOn();
  // Time passes at the main menu, then at the connect menu and its "now or later" choice.
  t.keys.Wait(5).Key(F(2)).Wait(5).Key(F(3)).Wait(5);
  Run();
  bool choiceShown = false;
  for (int row = 1; row <= 25; ++row)
    choiceShown |= t.Row(row).find("ESTABLISH CONNECTION NOW OR LATER") != std::string::npos;
  EXPECT_TRUE(choiceShown) << t.Dump();
  EXPECT_GT(t.keys.polls, 15);
  EXPECT_EQ(t.keys.tickPolls, 0);
}

TEST_F(Wakeups, ThePasswordEntryWaitsForItsKeyAndTheVersionScreenWaitsOutItsSeconds) {
  Configure();
  t.keys.Wait(3).Type(kPassword).Key(kEnter);
  // A poll that asked for the clock shows in the count at the next poll, whose screen tells
  // which screen asked.
  int elsewhere = 0, lastTicks = 0;
  bool lastAtVersion = false;
  snoop.onPoll = [&] {
    if (!lastAtVersion) elsewhere += t.keys.tickPolls - lastTicks;
    lastTicks = t.keys.tickPolls;
    lastAtVersion = t.Shows(20, 30, "V E R S I O N");
  };
  Run();
  EXPECT_TRUE(MainMenuShown()) << t.Dump();
  EXPECT_EQ(elsewhere, 0) << "the title, the password entry or the main menu asked for the clock";
  EXPECT_GT(t.keys.tickPolls, 0) << "the version screen did not wait out its seconds";
}

TEST_F(Wakeups, TheUnattendedWaitWakesEachSecondToShowTheTime) {
  SignedOn();
  t.programs.installed = {"wpost", "wirepost"};
  t.clock.Set("01-15-1988", "00:29:50");
  t.keys.Key(F(2)).Key(F(3)).Key(F(9));
  t.keys.Key(kDel).Type("12:00").Key(kEnter).Key(kDel).Type("01-16-1988").Key(kEnter);
  int waiting = 0, waitingTicks = 0;
  snoop.onPoll = [&] {
    if (!t.Shows(25, 20, "[F10]  =  ABORT AND RETURN TO MAIN MENU")) return;
    ++waiting;
    waitingTicks = t.keys.tickPolls;
  };
  Run();
  ASSERT_GT(waiting, 10) << t.Dump();
  // Every poll of the waiting screen but the first (seen before it asks) asked for the clock.
  EXPECT_GE(waitingTicks, waiting - 1);
}

}  // namespace
}  // namespace wirepost_test
