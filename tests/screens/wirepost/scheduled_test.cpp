/*
 * Takes the main program through a connection scheduled for later: the time entry, the date entry,
 * the waiting screen, and from there the hand-over to WPOST or the way out with F10. The whole key
 * script is queued before Run() plays it, so Later(), EnterTime() and EnterDate() must be called
 * in the order of the screens. The clock starts ten seconds before 00:30, which lets a test reach
 * that minute quickly, while 12:75 is accepted but never reached and so keeps the program waiting.
 */
#include "wirepost_fixture.h"

namespace wirepost_test {
namespace {

using host::keys::F;
using host::keys::kDel;
using host::keys::kEnter;
using wirepost::Screen;

// Auto Send, Later; then the time and date entries with the clock at 00:29:50 on 01-15-1988.
class Scheduled : public WirepostTest {
 protected:
  // Both programs are installed because a wait can end in either: WPOST when the moment comes,
  // WIREPOST when F10 is pressed.
  Scheduled() {
    SignedOn();
    t.programs.installed = {"wpost", "wirepost"};
    t.clock.Set("01-15-1988", "00:29:50");
  }
  void Later() { t.keys.Key(F(2)).Key(F(3)).Key(F(9)); }
  // The field opens with the current time in it, so Del goes first to make room for the typed one.
  void EnterTime(const std::string& time) { t.keys.Key(kDel).Type(time).Key(kEnter); }
  void EnterDate(const std::string& date) { t.keys.Key(kDel).Type(date).Key(kEnter); }
};

TEST_F(Scheduled, EntryScreenLayout) {
  Later();
  Run();
  EXPECT_TRUE(t.Shows(2, 1, "║    ESTABLISH CONNECTION LATER     ║"));
  EXPECT_TRUE(t.Shows(4, 1, "┌"));
  EXPECT_TRUE(t.Shows(4, 47, "┐"));
  EXPECT_TRUE(t.Shows(5, 2, "Current Time is:"));
  EXPECT_TRUE(t.Shows(5, 20, "00:29"));
  EXPECT_TRUE(t.Shows(6, 36, "(HH:MM)"));
  EXPECT_TRUE(t.Shows(7, 2, "Enter Time to Start Transmission:"));
  EXPECT_TRUE(t.Shows(7, 37, "00:29"));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 5, 2, 16, kit::Black, kit::White));
  EXPECT_TRUE(t.Row(11).find_first_not_of(' ') == std::string::npos) << "no date box yet";
  EXPECT_EQ(state.record.callerMode, "AUTO");
}

TEST_F(Scheduled, OfferedTimeUnchangedIsInvalid) {
  Later();
  // Enter alone submits the offered 00:29, which is the minute the clock is already in, and that
  // is refused.
  t.keys.Key(kEnter);
  WatchFor(1, 65, "INVALID TIME");
  Run();
  EXPECT_GT(sightings, 0);
  // Fourteen blanks where the message stood show that it was taken away again.
  EXPECT_EQ(t.Text(1, 65, 14), std::string(14, ' '));
  EXPECT_GE(t.screen.beeps, 1);
}

// The hour is held to its range but the minutes are not: 24:00 is refused and 12:75 passes. A
// one-digit hour, a full stop for the colon and letters are refused too.
TEST_F(Scheduled, TimeChecks) {
  struct Case {
    const char* time;
    bool valid;
  } cases[] = {{"24:00", false}, {"00:30", true},  {"12:75", true}, {"23:59", true},
               {"1:30", false},  {"12.30", false}, {"ab:cd", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    Later();
    EnterTime(c.time);
    WatchFor(1, 65, "INVALID TIME");
    sightings = 0;
    Run();
    EXPECT_EQ(sightings > 0, !c.valid);
    EXPECT_EQ(t.Shows(11, 2, "Current Date is:"), c.valid) << "the date box follows";
  }
}

// Month and day are checked separately, not against each other or the clock: 02-31-1987 names no
// real day and 01-01-1980 is long past, yet both reach the waiting screen. A two-digit year or
// slashes are refused.
TEST_F(Scheduled, DateChecks) {
  struct Case {
    const char* date;
    bool valid;
  } cases[] = {{"13-01-1987", false}, {"01-32-1987", false}, {"01/15/1987", false},
               {"00-10-1987", false}, {"01-15-87", false},   {"02-31-1987", true},
               {"01-01-1980", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    t.clock.Set("01-15-1988", "00:29:50");  // the time offered stays 00:29
    Later();
    EnterTime("00:30");
    EnterDate(c.date);
    WatchFor(1, 65, "INVALID DATE");
    sightings = 0;
    Run();
    EXPECT_EQ(sightings > 0, !c.valid);
    EXPECT_EQ(t.Shows(11, 16, " THIS MACHINE IS IN THE UNATTENDED TRANSMISSION MODE"), c.valid);
  }
}

TEST_F(Scheduled, HandsOverAtTheFirstSecondOfTheMinuteOnTheEnteredDate) {
  Later();
  EnterTime("00:30");
  t.keys.Key(kEnter);  // today, as offered
  Outcome out = Run();
  ASSERT_EQ(out.kind, Outcome::Started) << t.Dump();
  EXPECT_EQ(out.start.program, "WPOST");
  // The wait ran from 00:29:50 to the first second of the entered minute, ten seconds on the
  // simulated clock.
  EXPECT_EQ(t.clock.Time(), "00:30:00");
  std::vector<std::string> lines = t.ReadLines("COMMON.PAR");
  // Must hold before the lines are indexed, so a short file stops the test here.
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0], "AUTO1");
  EXPECT_EQ(lines[4], "AUTO");
  // The waiting screen has a light blue border, so black here means it was put back before the
  // hand-over.
  EXPECT_EQ(t.display.Border(), kit::Black);
}

TEST_F(Scheduled, WaitingScreenLayoutAndItsRunningClock) {
  Later();
  EnterTime("12:75");
  EnterDate("01-16-1988");
  std::vector<std::string> times;
  // Samples the eight cells of the time on the screen at each poll, since Run() leaves only the
  // last one to look at.
  snoop.onPoll = [&] { times.push_back(t.Text(2, 68, 8)); };
  Outcome out = Run();
  EXPECT_EQ(out.kind, Outcome::KeysRanOut) << "12:75 never comes";
  EXPECT_TRUE(t.Shows(1, 2, "┌"));
  EXPECT_NE(t.Text(1, 2, 14).find("DATE"), std::string::npos);
  EXPECT_NE(t.Text(1, 65, 14).find("TIME"), std::string::npos);
  EXPECT_TRUE(t.Shows(2, 4, "01-15-1988"));
  EXPECT_TRUE(t.Shows(15, 23, "SCHEDULED CONNECT TIME IS: 12:75:00"));
  EXPECT_TRUE(t.Shows(17, 23, "SCHEDULED CONNECT DATE IS: 01-16-1988"));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 15, 50, 8, kit::Black, kit::White));
  EXPECT_TRUE(t.Shows(25, 20, "[F10]  =  ABORT AND RETURN TO MAIN MENU"));
  EXPECT_EQ(t.CellAt(11, 15).fg, kit::LightRed);
  EXPECT_EQ(t.display.Border(), kit::LightBlue);
  EXPECT_FALSE(t.display.CursorVisible());
  // Guards the two indexes below, which reach back from the end of the list.
  ASSERT_GT(times.size(), 3u);
  EXPECT_NE(times[times.size() - 1], times[times.size() - 2]) << "rewritten every pass";
}

// The fresh start gets the command line of the chain's first start, also when this one was
// chained to with none (from the filing program, or started by WPOST through COMMON.PAR).
TEST_F(Scheduled, F10WhileWaitingStartsTheMainProgramAfresh) {
  struct Case {
    const char* name;
    std::string commandLine, chainedSystemPath;
  } cases[] = {{"started from the command line", "C:\\", ""}, {"chained to", "", "C:\\"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state.commandLine = c.commandLine;
    // The state is shared by both passes, so the record is rebuilt to keep the first case's values
    // out of the second.
    state.record = {};
    state.record.entryAction = "ON";
    state.record.systemPath = c.chainedSystemPath;
    Later();
    EnterTime("12:75");
    // Enter takes the offered date, "x" must leave the wait running, and F10 ends it.
    t.keys.Key(kEnter).Key("x").Key(F(10));
    Outcome out = Run();
    ASSERT_EQ(out.kind, Outcome::Started);
    EXPECT_EQ(out.start.how, "run");
    EXPECT_EQ(out.start.program, "WIREPOST");
    EXPECT_EQ(out.start.arguments, std::vector<std::string>{"C:\\"});
    EXPECT_FALSE(t.Exists("COMMON.PAR")) << "so the title screen and the password follow";

    // The fresh start: an empty record, no COMMON.PAR and the command line it was given.
    wirepost::WirepostState fresh(host);
    for (const std::string& argument : out.start.arguments) fresh.commandLine += argument;
    // With no keys left the program stops at its first question; the exception is the expected end
    // and leaves the password prompt on the screen.
    try {
      wirepost::RunWirepost(fresh);
    } catch (const host::ScriptExhausted&) {
    }
    EXPECT_TRUE(t.Shows(11, 20, "Enter your Password: "));
  }
}

TEST_F(Scheduled, F10AtAnEntryReturnsToTheMainMenu) {
  Later();
  t.keys.Key(F(10));
  Run();
  EXPECT_TRUE(MainMenuShown());
  // The field exit is back at Next, so the F10 leaves no mark in the state that a later entry
  // would find.
  EXPECT_EQ(state.fieldExit, kit::FieldExit::Next);
  Later();
  // A valid time leads on to the date box, so this time F10 is pressed at the second entry.
  EnterTime("00:30");
  t.keys.Key(F(10));
  Run(Screen::MainMenu);
  EXPECT_TRUE(MainMenuShown());
  EXPECT_EQ(state.fieldExit, kit::FieldExit::Next);
}

}  // namespace
}  // namespace wirepost_test
