// The repeating check for mail: with line 15 of WPOST.PAR set, the scheduled connection is
// followed by a receive every so many minutes, each one a hand-over to WPOST and a wait again
// when WPOST starts the main program after it, until F10.
#include "wirepost/repeat_schedule.h"
#include "wirepost_fixture.h"

namespace wirepost_test {
namespace {

using host::keys::F;
using host::keys::kDel;
using host::keys::kEnter;
using wirepost::Moment;

// The result is the base plus a whole number of steps, at least one, and strictly later than now.
// With base 00:30, 15 minutes and now 01:02, two steps give 01:00, which has passed, so the third
// gives 01:15. A now of exactly 00:45 gives 01:00.
TEST(RepeatSchedule, TheNextReceiveIsTheFirstStepAfterNow) {
  struct Case {
    const char* name;
    Moment base;
    int minutes;
    Moment now, next;
  };
  // Dates are month, day, year. Steps carry over days, months and years: 23:50 on 12-31-1988 plus
  // 15 minutes is 00:05 on 01-01-1989. If the clock was set back before the base, one step from
  // the base is still the answer. A base that is no real date, such as 02-30, is replaced by now,
  // which is why 09:00:07 gives 09:05:07 with its seconds kept.
  const std::vector<Case> cases = {
      {"one step on",
       {"01-15-1988", "00:30:00"},
       15,
       {"01-15-1988", "00:31:10"},
       {"01-15-1988", "00:45:00"}},
      {"the session took longer than a step",
       {"01-15-1988", "00:30:00"},
       15,
       {"01-15-1988", "01:02:00"},
       {"01-15-1988", "01:15:00"}},
      {"exactly on a step: the one after",
       {"01-15-1988", "00:30:00"},
       15,
       {"01-15-1988", "00:45:00"},
       {"01-15-1988", "01:00:00"}},
      {"over midnight and the year's end",
       {"12-31-1988", "23:50:00"},
       15,
       {"12-31-1988", "23:52:00"},
       {"01-01-1989", "00:05:00"}},
      {"onto a leap day",
       {"02-28-1988", "23:00:00"},
       120,
       {"02-28-1988", "23:01:00"},
       {"02-29-1988", "01:00:00"}},
      {"a clock set back before the base",
       {"01-15-1988", "10:00:00"},
       5,
       {"01-15-1988", "09:00:00"},
       {"01-15-1988", "10:05:00"}},
      {"a base that names no moment",
       {"02-30-1988", "10:00:00"},
       5,
       {"01-15-1988", "09:00:07"},
       {"01-15-1988", "09:05:07"}},
      {"a day apart",
       {"01-15-1988", "10:00:00"},
       1440,
       {"01-15-1988", "10:00:02"},
       {"01-16-1988", "10:00:00"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wirepost::NextRepeat(c.base, c.minutes, c.now), c.next) << c.name;
}

// A note is exactly four words: REPEAT in capitals, the kind, the date and the time. AUTO1 is
// refused because a repeat is a receive or a send and receive, not a send alone.
TEST(RepeatSchedule, OnlyAWellFormedNoteIsTaken) {
  EXPECT_EQ(wirepost::NoteText({"AUTO2", {"01-15-1988", "00:30:00"}}),
            "REPEAT AUTO2 01-15-1988 00:30:00");
  auto note = wirepost::ParseNote("REPEAT AUTO3 12-31-1988 23:45:00");
  ASSERT_TRUE(note);
  EXPECT_EQ(note->kind, "AUTO3");
  EXPECT_EQ(note->due, (Moment{"12-31-1988", "23:45:00"}));
  // Date and time are checked for range here, so 12:75 is refused although the time entry screen
  // accepts it. A missing or an extra word is refused too.
  for (const char* bad :
       {"", "REPEAT", "REPEAT AUTO1 01-15-1988 00:30:00", "REPEAT AUTO2 13-15-1988 00:30:00",
        "REPEAT AUTO2 01-15-1988 12:75:00", "REPEAT AUTO2 01-15-1988",
        "REPEAT AUTO2 01-15-1988 00:30:00 MORE", "repeat AUTO2 01-15-1988 00:30:00"})
    EXPECT_FALSE(wirepost::ParseNote(bad)) << bad;
  // This test is looser than parsing: the text need only begin like a note, so a malformed note is
  // still recognised as one, while another program's value in the same place is not.
  EXPECT_TRUE(wirepost::LooksLikeNote("REPEAT what"));
  EXPECT_FALSE(wirepost::LooksLikeNote("a value of another program"));
}

// Auto Receive (or another kind), Later, at 00:30 today, with the clock at 00:29:50 on
// 01-15-1988 and line 15 set to `minutes`. Between its sessions the repeat lives in REPEAT.DAT
// beside WPOST.PAR (drive C's root here), never in the hand-off record.
class Repeating : public WirepostTest {
 protected:
  void SetUp() override {
    t.programs.installed = {"wpost", "wirepost"};
    t.clock.Set("01-15-1988", "00:29:50");
  }
  void ConfigureRepeat(const std::string& minutes) {
    Configure();
    std::vector<std::string> lines = t.ReadLines("WPOST.PAR");
    lines[14] = minutes;
    t.WriteLines("WPOST.PAR", lines);
  }
  // Each from a fresh start of a signed-on main program, with values in every field that the
  // connect menu empties.
  void ScheduleAt0030(int connectKey) {
    state.record = kit::HandoffRecord{};
    state.record.entryAction = "ON";
    state.record.spare10 = "s10";
    state.record.spare11 = "s11";
    t.keys.Key(F(2)).Key(F(connectKey)).Key(F(9));
    t.keys.Key(kDel).Type("00:30").Key(kEnter).Key(kEnter);
  }
  // COMMON.PAR as WPOST writes it after its session: the record it was given, signed on.
  void HandBackFromWpost(const std::string& spare10 = "") {
    t.WriteLines("COMMON.PAR",
                 {"ON", "C", "C:\\MAIL", "", "AUTO", "", "", "", "", spare10, "", "1", "C:\\"});
  }
  // The repeat as the last hand-over to WPOST noted it.
  void Noted(const std::string& note) { t.WriteLines("REPEAT.DAT", {note}); }
  std::vector<std::string> Note() const {
    return t.Exists("REPEAT.DAT") ? t.ReadLines("REPEAT.DAT") : std::vector<std::string>{};
  }
  // The main program as WPOST starts it: afresh, from its command line.
  Outcome Restart() {
    wirepost::WirepostState fresh(host);
    fresh.commandLine = "C:\\";
    return RunFresh(fresh);
  }
  // The main program as the filing program chains to it: the record in memory, no COMMON.PAR.
  Outcome ChainedFromBoxer() {
    wirepost::WirepostState chained(host);
    chained.record.entryAction = "ON";
    chained.record.systemPath = "C:\\";
    return RunFresh(chained);
  }
  Outcome RunFresh(wirepost::WirepostState& fresh) {
    Outcome out;
    try {
      wirepost::RunWirepost(fresh);
    } catch (const host::ProgramStarted& start) {
      out.kind = Outcome::Started;
      out.start = start;
    } catch (const host::ScriptExhausted&) {
      out.kind = Outcome::KeysRanOut;
    } catch (const kit::EndProgram& end) {
      out.kind = Outcome::Ended;
      out.status = end.status;
    }
    last = fresh.record;
    return out;
  }
  kit::HandoffRecord last;
};

TEST_F(Repeating, TheScheduledSessionNotesTheRepeatAndTheWaitingScreenSaysWhatFollows) {
  struct Case {
    int connectKey;
    const char* entryAction;
    const char* note;
    const char* follows;
  };
  const Case cases[] = {
      {4, "AUTO2", "REPEAT AUTO2 01-15-1988 00:30:00",
       "THEN A RECEIVE EVERY 15 MINUTES UNTIL [F10]"},
      {3, "AUTO1", "REPEAT AUTO2 01-15-1988 00:30:00",
       "THEN A RECEIVE EVERY 15 MINUTES UNTIL [F10]"},
      {5, "AUTO3", "REPEAT AUTO3 01-15-1988 00:30:00",
       "THEN A SEND AND RECEIVE EVERY 15 MINUTES UNTIL [F10]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entryAction);
    t.clock.Set("01-15-1988", "00:29:50");
    ConfigureRepeat("15");
    ScheduleAt0030(c.connectKey);
    WatchFor(20, 20, c.follows);
    sightings = 0;
    Outcome out = Run();
    ASSERT_EQ(out.kind, Outcome::Started) << t.Dump();
    EXPECT_EQ(out.start.program, "WPOST");
    EXPECT_GT(sightings, 0) << t.Dump();
    std::vector<std::string> lines = t.ReadLines("COMMON.PAR");
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], c.entryAction) << "the first session is the one chosen";
    EXPECT_EQ(lines[4], "AUTO");
    EXPECT_EQ(lines[9], "") << "Spare10 reaches WPOST empty";
    EXPECT_EQ(Note(), std::vector<std::string>{c.note});
    std::filesystem::remove(t.Path("COMMON.PAR"));
  }
}

// WPOST gets the same COMMON.PAR whether a repeat follows the session or not.
TEST_F(Repeating, TheRecordHandedToWpostIsTheSameWithTheRepeatSetOrNot) {
  for (int connectKey : {3, 4, 5}) {
    SCOPED_TRACE(connectKey);
    std::vector<std::string> handed[2];
    for (int repeat = 0; repeat < 2; ++repeat) {
      t.clock.Set("01-15-1988", "00:29:50");
      ConfigureRepeat(repeat ? "15" : "");
      ScheduleAt0030(connectKey);
      ASSERT_EQ(Run().kind, Outcome::Started) << t.Dump();
      handed[repeat] = t.ReadLines("COMMON.PAR");
      std::filesystem::remove(t.Path("COMMON.PAR"));
      EXPECT_EQ(t.Exists("REPEAT.DAT"), repeat == 1);
      std::filesystem::remove(t.Path("REPEAT.DAT"));
    }
    ASSERT_EQ(handed[0].size(), 13u);
    EXPECT_EQ(handed[1], handed[0]);
  }
}

TEST_F(Repeating, WithoutTheSettingNothingChanges) {
  for (const char* minutes : {"", "0", "ten", "-5"}) {
    SCOPED_TRACE(minutes);
    t.clock.Set("01-15-1988", "00:29:50");
    ConfigureRepeat(minutes);
    ScheduleAt0030(4);
    WatchFor(20, 20, "THEN");
    sightings = 0;
    ASSERT_EQ(Run().kind, Outcome::Started);
    EXPECT_EQ(sightings, 0);
    EXPECT_EQ(t.ReadLines("COMMON.PAR").at(9), "");
    EXPECT_FALSE(t.Exists("REPEAT.DAT"));
    std::filesystem::remove(t.Path("COMMON.PAR"));
  }
}

TEST_F(Repeating, BackFromWpostTheMainProgramWaitsForTheNextReceive) {
  ConfigureRepeat("15");
  t.clock.Set("01-15-1988", "00:31:10");
  Noted("REPEAT AUTO2 01-15-1988 00:30:00");
  HandBackFromWpost();
  Outcome out = Restart();
  EXPECT_EQ(out.kind, Outcome::KeysRanOut) << t.Dump();
  EXPECT_FALSE(t.Exists("COMMON.PAR"));
  EXPECT_TRUE(t.Shows(11, 16, " THIS MACHINE IS IN THE UNATTENDED TRANSMISSION MODE"));
  EXPECT_TRUE(t.Shows(15, 23, "SCHEDULED CONNECT TIME IS: 00:45:00"));
  EXPECT_TRUE(t.Shows(17, 23, "SCHEDULED CONNECT DATE IS: 01-15-1988"));
  EXPECT_TRUE(t.Shows(20, 20, "A RECEIVE EVERY 15 MINUTES UNTIL [F10]"));
  EXPECT_TRUE(t.Shows(21, 20, "LAST CONNECTION: 00:30:00 ON 01-15-1988"));
  EXPECT_TRUE(t.Shows(25, 20, "[F10]  =  ABORT AND RETURN TO MAIN MENU"));
  EXPECT_FALSE(t.Shows(11, 20, "Enter your Password: "));
  EXPECT_EQ(Note(), std::vector<std::string>{"REPEAT AUTO2 01-15-1988 00:30:00"})
      << "kept while the repeat waits";

  // Fourteen minutes later the next receive starts, and notes its own moment.
  t.clock.Set("01-15-1988", "00:31:10");
  HandBackFromWpost();
  t.keys.Wait(900);
  out = Restart();
  ASSERT_EQ(out.kind, Outcome::Started) << t.Dump();
  EXPECT_EQ(out.start.how, "run");
  EXPECT_EQ(out.start.program, "WPOST");
  EXPECT_EQ(t.clock.Time(), "00:45:00");
  std::vector<std::string> lines = t.ReadLines("COMMON.PAR");
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0], "AUTO2");
  EXPECT_EQ(lines[4], "AUTO");
  EXPECT_EQ(lines[9], "");
  EXPECT_EQ(Note(), std::vector<std::string>{"REPEAT AUTO2 01-15-1988 00:45:00"});
}

TEST_F(Repeating, AReceiveWhoseMomentPassedUnseenStillStarts) {
  ConfigureRepeat("15");
  t.clock.Set("01-15-1988", "00:44:58");
  Noted("REPEAT AUTO3 01-15-1988 00:30:00");
  HandBackFromWpost();
  // The machine slept through 00:45:00: the clock jumps past it between two looks.
  int polls = 0;
  snoop.onPoll = [&] {
    if (++polls == 2) t.clock.Set("01-15-1988", "00:47:13");
  };
  Outcome out = Restart();
  ASSERT_EQ(out.kind, Outcome::Started) << t.Dump();
  EXPECT_EQ(t.ReadLines("COMMON.PAR").at(0), "AUTO3");
  EXPECT_EQ(Note(), std::vector<std::string>{"REPEAT AUTO3 01-15-1988 00:45:00"});
}

TEST_F(Repeating, F10WhileWaitingForARepeatStartsTheMainProgramAfreshAndEndsTheRepeat) {
  ConfigureRepeat("15");
  t.clock.Set("01-15-1988", "00:31:10");
  Noted("REPEAT AUTO2 01-15-1988 00:30:00");
  HandBackFromWpost();
  t.keys.Key("x").Key(F(10));
  Outcome out = Restart();
  ASSERT_EQ(out.kind, Outcome::Started);
  EXPECT_EQ(out.start.how, "run");
  EXPECT_EQ(out.start.program, "WIREPOST");
  EXPECT_FALSE(t.Exists("COMMON.PAR")) << "so the title screen and the password follow";
  // The program started so: the password, and the repeat is gone.
  Restart();
  EXPECT_TRUE(t.Shows(11, 20, "Enter your Password: "));
  EXPECT_FALSE(t.Exists("REPEAT.DAT"));
}

TEST_F(Repeating, ANoteThatCannotBeFollowedLeadsToTheMainMenuAndEndsTheRepeat) {
  struct Case {
    const char* name;
    const char* minutes;
    std::vector<std::string> note;
  };
  const Case cases[] = {
      {"the setting was turned off", "", {"REPEAT AUTO2 01-15-1988 00:30:00"}},
      {"a note out of shape", "15", {"REPEAT AUTO9 yesterday"}},
      {"an empty file", "15", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigureRepeat(c.minutes);
    t.WriteLines("REPEAT.DAT", c.note);
    HandBackFromWpost();
    Restart();
    EXPECT_TRUE(MainMenuShown()) << t.Dump();
    EXPECT_EQ(last.entryAction, "ON");
    EXPECT_FALSE(t.Exists("REPEAT.DAT"));
  }
}

// A repeat is followed only when WPOST hands a session back; a fresh start or a chain from the
// filing program finds one left behind (a session that never came back) and ends it.
TEST_F(Repeating, AnyOtherStartEndsARepeatLeftBehind) {
  ConfigureRepeat("15");
  Noted("REPEAT AUTO2 01-15-1988 00:30:00");
  t.WriteLines("COMMON.PAR",
               {"", "C", "C:\\MAIL", "", "AUTO", "", "", "", "", "", "", "1", "C:\\"});
  Restart();
  EXPECT_TRUE(t.Shows(11, 20, "Enter your Password: "));
  EXPECT_FALSE(t.Exists("REPEAT.DAT"));

  Noted("REPEAT AUTO2 01-15-1988 00:30:00");
  ChainedFromBoxer();
  EXPECT_TRUE(MainMenuShown()) << t.Dump();
  EXPECT_FALSE(t.Exists("REPEAT.DAT"));
}

// Spare10 is no business of the main program: whatever it holds comes back as it went, and
// a value that looks like a note neither starts a repeat nor is cleared.
TEST_F(Repeating, Spare10IsCarriedUnchanged) {
  ConfigureRepeat("15");
  HandBackFromWpost("REPEAT AUTO2 01-15-1988 00:30:00");
  Restart();
  EXPECT_TRUE(MainMenuShown()) << t.Dump();
  EXPECT_EQ(last.spare10, "REPEAT AUTO2 01-15-1988 00:30:00");
  EXPECT_FALSE(t.Exists("REPEAT.DAT"));

  t.clock.Set("01-15-1988", "00:31:10");
  Noted("REPEAT AUTO2 01-15-1988 00:30:00");
  HandBackFromWpost("another program's value");
  Restart();
  EXPECT_TRUE(t.Shows(20, 20, "A RECEIVE EVERY 15 MINUTES UNTIL [F10]")) << t.Dump();
  EXPECT_EQ(last.spare10, "another program's value");
}

// A note that cannot be written is said, and the session goes all the same, as the last one.
TEST_F(Repeating, ANoteThatCannotBeWrittenIsSaidAndTheSessionStillStarts) {
  ConfigureRepeat("15");
  std::filesystem::create_directory(t.Path("REPEAT.DAT"));  // no file can take its place
  ScheduleAt0030(4);
  Outcome out = Run();
  ASSERT_EQ(out.kind, Outcome::Started) << t.Dump();
  EXPECT_EQ(out.start.program, "WPOST");
  EXPECT_TRUE(t.Shows(1, 1, "C:\\REPEAT.DAT cannot be written: ")) << t.Dump();
  EXPECT_TRUE(t.Shows(2, 1, "This connection is the last of the repeat."));
  EXPECT_EQ(t.ReadLines("COMMON.PAR").at(0), "AUTO2");
}

}  // namespace
}  // namespace wirepost_test
