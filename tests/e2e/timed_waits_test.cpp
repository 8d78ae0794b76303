// Every wait with a time limit ends at its time in a real terminal when no key comes: the
// screens that wait out seconds (reading a key with a deadline, or only watching the clock)
// move on alone, however long nobody types. A program left at such a screen with a read that
// waits for a key without end would stay there, and the test would see it stay.
#include <time.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e/suite_drive.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Seconds = std::chrono::seconds;
using SteadyClock = std::chrono::steady_clock;

// What a program needs to reach the next screen after a wait of the clock, beyond the wait.
constexpr Seconds kMargin{5};

// With no key sent, the screen moves on (`movedOn` holds) within `most`, and not sooner than
// `least` (the wait was waited). Timed from now: call it once the waiting screen is seen.
testing::AssertionResult MovesOnAlone(Terminal& term, const std::function<bool()>& movedOn,
                                      Seconds least, Seconds most) {
  const auto start = SteadyClock::now();
  testing::AssertionResult reached = term.WaitUntil(movedOn, "the next screen", most);
  if (!reached) return reached;
  const auto took =
      std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start);
  if (took < least)
    return testing::AssertionFailure() << "moved on after " << took.count() << " ms, before "
                                       << least.count() << " s; the screen:\n"
                                       << term.Dump();
  return testing::AssertionSuccess();
}

Options OnDrive(const SuiteDrive& suite) {
  Options options = suite.Wirepost();
  return options;
}

void WriteParameters(const SuiteDrive& suite, const std::vector<std::string>& params) {
  WriteFile(suite.drive / "MAIL" / "WPOST.PAR", CrLf(params));
}

// From the main menu: an automatic session (F3 send, F4 receive, F5 both) now.
void StartAutomaticSession(Terminal& term, int key) {
  term.Send(keys::F(2));
  ASSERT_TRUE(term.WaitForText("CONNECT TO WIREPOST"));
  term.Send(keys::F(key));
  ASSERT_TRUE(term.WaitForText("ESTABLISH CONNECTION NOW OR LATER"));
  term.Send(keys::F(2));
}

bool MainMenuShown(const Terminal& term) {
  return term.Shows("Electronic Filing System") && term.Shows("Exit to DOS");
}

// A session that has something to report waits for a key, but at most its 30 seconds: then the
// main program follows, the drive's lock is given back, and the boxes open.
TEST(TimedWaits, AnAutomaticSessionWithAProblemHandsBackWithNoKeyPressed) {
  SuiteDrive suite({"wirepost", "boxer", "wpost"});
  std::vector<std::string> params = ParametersForMe();
  params[4] = (suite.root / "no-such-maildir").string();  // the incoming Maildir is missing
  WriteParameters(suite, params);
  suite.SignedOn();
  Terminal term(OnDrive(suite));
  ASSERT_TRUE(term.WaitUntil([&] { return MainMenuShown(term); }, "the main menu"));
  ASSERT_NO_FATAL_FAILURE(StartAutomaticSession(term, 4));
  ASSERT_TRUE(term.WaitForText("Session complete with problems. Press a key for the main menu",
                               Seconds(60)));
  EXPECT_TRUE(term.Shows("no-such-maildir")) << term.Dump();
  constexpr Seconds kWait{30};
  ASSERT_TRUE(MovesOnAlone(
      term, [&] { return MainMenuShown(term); }, kWait - Seconds(10), kWait + kMargin));
  EXPECT_FALSE(term.Shows("Enter your Password")) << term.Dump();
  term.Send(keys::F(5));
  EXPECT_TRUE(term.WaitForText("IN BOX"));
  EXPECT_FALSE(term.Shows("A mail session is using")) << term.Dump();
}

// The local time of a moment as the schedule's fields take it (HH:MM and MM-DD-YYYY) and as
// the clock shows it (HH:MM:SS).
struct Moment {
  std::string time, date, clock;
};
Moment LocalMoment(std::chrono::system_clock::time_point when) {
  const time_t t = std::chrono::system_clock::to_time_t(when);
  struct tm local;
  localtime_r(&t, &local);
  char time[8], date[16], clock[16];
  std::strftime(time, sizeof time, "%H:%M", &local);
  std::strftime(date, sizeof date, "%m-%d-%Y", &local);
  std::strftime(clock, sizeof clock, "%H:%M:%S", &local);
  return {time, date, clock};
}

// The repeating check for mail goes on after a receive with a problem: the session hands back
// at the end of its wait and the main program waits for the next receive.
TEST(TimedWaits, ARepeatingReceiveWithAProblemGoesOnWaitingForTheNext) {
  SuiteDrive suite({"wirepost", "boxer", "wpost"});
  std::vector<std::string> params = ParametersForMe();
  params[4] = (suite.root / "no-such-maildir").string();
  params[14] = "15";  // a receive every 15 minutes
  WriteParameters(suite, params);
  // As wpost hands back the session that was due 14 minutes and 57 seconds ago: the next
  // receive is due in three seconds.
  using std::chrono::system_clock;
  const auto next = std::chrono::floor<Seconds>(system_clock::now()) + Seconds(3);
  const Moment last = LocalMoment(next - std::chrono::minutes(15)), due = LocalMoment(next);
  WriteFile(suite.drive / "MAIL" / "REPEAT.DAT",
            CrLf({"REPEAT AUTO2 " + last.date + " " + last.clock}));
  WriteFile(suite.drive / "COMMON.PAR",
            CrLf({"ON", "C", "C:\\MAIL", "", "AUTO", "", "", "", "", "", "", "1", "C:\\MAIL\\"}));
  Terminal term(OnDrive(suite));
  ASSERT_TRUE(term.WaitForText("A RECEIVE EVERY 15 MINUTES UNTIL [F10]"));
  ASSERT_TRUE(term.WaitForText("AUTO RECEIVE", Seconds(20)));
  ASSERT_TRUE(term.WaitForText("Session complete with problems. Press a key for the main menu",
                               Seconds(30)));
  const std::string lastConnection = "LAST CONNECTION: " + due.clock + " ON " + due.date;
  constexpr Seconds kWait{30};
  ASSERT_TRUE(MovesOnAlone(
      term,
      [&] {
        return term.Shows("THIS MACHINE IS IN THE UNATTENDED TRANSMISSION MODE") &&
               term.Shows(lastConnection);
      },
      kWait - Seconds(10), kWait + kMargin));
  term.Send(keys::F(10));
  EXPECT_TRUE(term.WaitForText("Enter your Password"));
}

// A connection scheduled for a minute soon starts at that minute with nobody there: the
// unattended wait hands over to the communications program, whose session runs and gives the
// main menu back.
TEST(TimedWaits, AScheduledConnectionStartsAtItsMinuteWithNoKeyPressed) {
  SuiteDrive suite({"wirepost", "boxer", "wpost"});
  suite.SignedOn();
  Terminal term(OnDrive(suite));
  ASSERT_TRUE(term.WaitUntil([&] { return MainMenuShown(term); }, "the main menu"));
  term.Send(keys::F(2));
  ASSERT_TRUE(term.WaitForText("Auto Send & Receive"));
  term.Send(keys::F(3));
  ASSERT_TRUE(term.WaitForText("ESTABLISH CONNECTION NOW OR LATER"));
  term.Send(keys::F(9));
  ASSERT_TRUE(term.WaitForText("Enter Time to Start Transmission:"));
  // The next full minute, or the one after when the next comes too soon to be typed in time
  // (the wait looks for the minute's first second).
  using std::chrono::system_clock;
  const auto now = system_clock::now();
  const auto minute = std::chrono::floor<std::chrono::minutes>(now);
  const auto due = minute + std::chrono::minutes(now - minute < Seconds(45) ? 1 : 2);
  const Moment at = LocalMoment(due);
  term.Send(keys::kDel);
  term.Send(at.time + keys::kEnter);
  ASSERT_TRUE(term.WaitForText("Enter Date to Start Transmission:"));
  term.Send(keys::kDel);
  term.Send(at.date + keys::kEnter);
  ASSERT_TRUE(term.WaitForText("THIS MACHINE IS IN THE UNATTENDED TRANSMISSION MODE"));
  ASSERT_TRUE(term.WaitForText(
      "AUTO SEND", std::chrono::duration_cast<Ms>(due - system_clock::now() + kMargin)));
  EXPECT_GE(system_clock::now(), due - Seconds(1)) << "the connection started early";
  EXPECT_TRUE(term.WaitUntil([&] { return MainMenuShown(term); }, "the main menu"));
}

// The other waits of a few seconds, each from a fresh drive: where the screen is reached, what
// it shows while it waits, what shows once it has moved on, and how long the wait is at most.
TEST(TimedWaits, EveryShortWaitEndsAtItsTimeWithNoKeyPressed) {
  struct Case {
    const char* name;
    bool signedOn;  // the main menu opens at once; otherwise the title asks for the password
    std::function<void(Terminal&)> reach;
    const char* waiting;
    std::function<bool(const Terminal&)> movedOn;
    Seconds least, most;  // the shortest and longest the wait may last
  };
  auto mainMenu = [](const Terminal& term) { return MainMenuShown(term); };
  const std::vector<Case> cases = {
      {"the version screen after the password", false,
       [](Terminal& term) {
         ASSERT_TRUE(term.WaitForTextAtCell(11, 20, "Enter your Password:"));
         term.Send("pw\r");
       },
       "V E R S I O N", mainMenu, Seconds(3), Seconds(4)},
      {"a wrong first password", false,
       [](Terminal& term) {
         ASSERT_TRUE(term.WaitForTextAtCell(11, 20, "Enter your Password:"));
         term.Send("wrong\r");
       },
       "Invalid Password, Try again.",
       [](const Terminal& term) {
         return !term.Shows("Invalid Password") && term.Shows("Enter your Password:");
       },
       Seconds(1), Seconds(2)},
      {"an unchanged time for a scheduled connection", true,
       [](Terminal& term) {
         ASSERT_TRUE(term.WaitUntil([&] { return MainMenuShown(term); }, "the main menu"));
         term.Send(keys::F(2));
         ASSERT_TRUE(term.WaitForText("Auto Send & Receive"));
         term.Send(keys::F(3));
         ASSERT_TRUE(term.WaitForText("ESTABLISH CONNECTION NOW OR LATER"));
         term.Send(keys::F(9));
         ASSERT_TRUE(term.WaitForText("Enter Time to Start Transmission:"));
         term.Send(keys::kEnter);
       },
       "INVALID TIME",
       [](const Terminal& term) {
         return !term.Shows("INVALID TIME") && term.Shows("Enter Time to Start Transmission:");
       },
       Seconds(1), Seconds(2)},
      {"the message of a missing help file", true,
       [](Terminal& term) {
         ASSERT_TRUE(term.WaitUntil([&] { return MainMenuShown(term); }, "the main menu"));
         term.Send(keys::F(1));
       },
       "FILE NOT FOUND", mainMenu, Seconds(3), Seconds(4)},
      {"a forward with no recipient", true,
       [](Terminal& term) {
         ASSERT_TRUE(term.WaitUntil([&] { return MainMenuShown(term); }, "the main menu"));
         ASSERT_NO_FATAL_FAILURE(ReadInBoxMessage(term, 1, "READING MSG1"));
         term.Send(keys::F(3));
         ASSERT_TRUE(term.WaitForText("ENVELOPE DATA"));
         term.Send(keys::F(2));
       },
       "TO: FIELD NOT SPECIFIED.",
       [](const Terminal& term) {
         return !term.Shows("TO: FIELD NOT SPECIFIED.") && term.Shows("ENVELOPE DATA");
       },
       Seconds(2), Seconds(3)},
      {"the end of an automatic session with nothing to report", true,
       [](Terminal& term) {
         ASSERT_TRUE(term.WaitUntil([&] { return MainMenuShown(term); }, "the main menu"));
         ASSERT_NO_FATAL_FAILURE(StartAutomaticSession(term, 3));
       },
       "Session complete. The main menu follows.", mainMenu, Seconds(2), Seconds(3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SuiteDrive suite({"wirepost", "boxer", "wpost"});
    WriteFile(suite.drive / "MAIL/IN.BOX/MSG1",
              CrLf({"From:   BOB", "To:     ME", "CC:     ", "Subj:   lunch", "Text: ", "Hi"}));
    if (c.signedOn) suite.SignedOn();
    Terminal term(OnDrive(suite));
    c.reach(term);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(term.WaitForText(c.waiting, Seconds(30)));
    // Seeing the waiting screen may lag its drawing by a moment: the least is kept loose.
    EXPECT_TRUE(MovesOnAlone(
        term, [&] { return c.movedOn(term); }, c.least - Seconds(1), c.most + kMargin));
  }
}

}  // namespace
}  // namespace e2e
