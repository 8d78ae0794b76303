/*
 * Drives the connect menu from a signed-on main menu up to the start of WPOST. HandOver plays the
 * keys and returns the lines of COMMON.PAR that WPOST would read. An interactive session starts at
 * once, while the automatic ones first ask whether to connect now or later. The other tests cover
 * a start that fails, the ways back to the main menu, and the layout of both screens.
 */
#include "wirepost_fixture.h"

namespace wirepost_test {
namespace {

using host::keys::F;
using wirepost::Screen;

class Connect : public WirepostTest {
 protected:
  // The record is filled with leftovers so that the hand-over test can tell what is kept, the
  // message path, from what must be blanked, such as the box name and the message count.
  Connect() {
    SignedOn();
    t.programs.installed = {"wpost", "wirepost"};
    // What the filing program left in the record.
    state.record.messagePath = "C:\\MAIL\\OUT.BOX\\OUT.012";
    state.record.boxName = "OUT.BOX";
    state.record.messageNumber = " 3";
    state.record.commentsFlag = "COMMENTS";
    state.record.outFileName = "OUT.012";
    state.record.spare10 = "s10";
    state.record.spare11 = "s11";
    state.record.messageCount = " 9";
  }

  // COMMON.PAR as WPOST finds it when it starts.
  std::vector<std::string> HandOver(const std::vector<std::string>& keys) {
    // This F2 opens the connect menu from the main menu; the caller's keys begin inside that menu.
    t.keys.Key(F(2));
    for (const auto& key : keys) t.keys.Key(key);
    Outcome out = Run();
    EXPECT_EQ(out.kind, Outcome::Started);
    EXPECT_EQ(out.start.how, "run");
    EXPECT_EQ(out.start.program, "WPOST");
    std::vector<std::string> lines = t.ReadLines("COMMON.PAR");
    std::filesystem::remove(t.Path("COMMON.PAR"));  // WPOST reads and deletes it
    return lines;
  }
};

TEST_F(Connect, SessionsAsWpostReceivesThem) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    const char* entryAction;
    const char* callerMode;
  } cases[] = {
      {"interactive", {F(2)}, "ON", ""},
      {"auto send now", {F(3), F(2)}, "AUTO1", "AUTO"},
      {"auto receive now", {F(4), F(2)}, "AUTO2", "AUTO"},
      {"auto send and receive now", {F(5), F(2)}, "AUTO3", "AUTO"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A stale value that the session must replace, with an empty string when interactive and with
    // AUTO otherwise.
    state.record.callerMode = "COMPOSE";
    std::vector<std::string> lines = HandOver(c.keys);
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], c.entryAction);
    EXPECT_EQ(lines[1], "C");
    EXPECT_EQ(lines[2], "C:\\MAIL");
    EXPECT_EQ(lines[3], "C:\\MAIL\\OUT.BOX\\OUT.012") << "MessagePath is kept";
    EXPECT_EQ(lines[4], c.callerMode);
    for (int i = 5; i <= 10; ++i) EXPECT_EQ(lines[i], "") << "line " << i + 1;
    EXPECT_EQ(lines[11], "1");
    EXPECT_EQ(lines[12], "C:\\");
    EXPECT_EQ(state.record.messageCount, "");
  }
}

TEST_F(Connect, WpostThatCannotStartEndsTheProgram) {
  // With nothing installed the start of WPOST fails after COMMON.PAR has been prepared, which is
  // why its removal is checked at the end.
  t.programs.installed.clear();
  t.keys.Key(F(2)).Key(F(2));
  Outcome out = Run();
  ASSERT_EQ(out.kind, Outcome::Ended);
  EXPECT_NE(out.status, 0);
  // The message is looked for on the row where the cursor was left, not on a fixed row.
  int row = t.display.CursorRow();
  EXPECT_NE(t.Row(row).find("ERROR IN CHAIN TO [WPOST]"), std::string::npos) << t.Dump();
  EXPECT_EQ(t.screen.exitLines, std::vector<std::string>{"ERROR IN CHAIN TO [WPOST]"})
      << "readable after the terminal is given back";
  EXPECT_EQ(t.screen.beeps, 1);
  EXPECT_FALSE(t.Exists("COMMON.PAR")) << "a signed-on COMMON.PAR must not outlive the start";
}

TEST_F(Connect, MenuLayoutAndColours) {
  struct Case {
    const char* flag;
    kit::Colour fg, bg;
  } cases[] = {{"YES", kit::BrightWhite, kit::Black}, {"NO", kit::Black, kit::Cyan}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag);
    Configure(c.flag);
    t.keys.Key(F(2));
    // The step counter runs on from one case to the next, so growth is measured against its value
    // before this run.
    int stepsBefore = t.screen.animationSteps;
    Run();
    EXPECT_GT(t.screen.animationSteps, stepsBefore) << "the window grows";
    EXPECT_TRUE(t.Shows(2, 5, " CONNECT TO WIREPOST "));
    EXPECT_TRUE(testing_support::ColoursAre(t.display, 2, 5, 21, kit::Black, kit::White));
    EXPECT_TRUE(t.Shows(4, 32, "│F2 │ Interactive Session"));
    EXPECT_TRUE(t.Shows(10, 5, "│F5 │ Auto Send & Receive"));
    EXPECT_TRUE(t.Shows(10, 32, "│F10│ Return to Main Menu"));
    EXPECT_TRUE(testing_support::ColoursAre(t.display, 7, 5, 10, c.fg, c.bg));
    EXPECT_TRUE(testing_support::ColoursAre(t.display, 12, 50, 5, c.fg, c.bg));
  }
}

TEST_F(Connect, F10LeavesAndOtherKeysAreIgnoredWithoutABeep) {
  // Unlike the log menu, which beeps at an unknown key, this menu passes over a, b and F7 in
  // silence.
  t.keys.Key(F(2)).Type("ab").Key(F(7)).Key(F(10));
  Run();
  EXPECT_EQ(t.screen.beeps, 0);
  EXPECT_TRUE(MainMenuShown());
}

TEST_F(Connect, NowOrLaterF10ReturnsSignedOnAndALaterSessionIsInteractive) {
  // F4 chooses an automatic session and F10 at the question drops it. The entry action must then
  // be ON again, or the interactive session started below would be handed over as an automatic
  // one.
  t.keys.Key(F(2)).Key(F(4));
  WatchFor(6, 19, "ESTABLISH CONNECTION NOW OR LATER");
  t.keys.Key("x").Key(F(10));
  Run();
  EXPECT_GT(sightings, 0);
  EXPECT_TRUE(MainMenuShown());
  EXPECT_EQ(state.record.entryAction, "ON");
  std::vector<std::string> lines = HandOver({F(2)});
  EXPECT_EQ(lines[0], "ON");
  EXPECT_EQ(lines[4], "");
}

TEST_F(Connect, NowOrLaterLayout) {
  // No answer is queued, so the run stops with the question still on the screen.
  t.keys.Key(F(2)).Key(F(3));
  Run();
  EXPECT_TRUE(t.Shows(6, 17, "╔═"));
  EXPECT_TRUE(t.Shows(6, 62, "╗"));
  EXPECT_TRUE(t.Shows(13, 17, "╚"));
  EXPECT_TRUE(t.Shows(6, 19, "ESTABLISH CONNECTION NOW OR LATER"));
  EXPECT_TRUE(t.Shows(8, 19, "│F1 │ Help"));
  EXPECT_TRUE(t.Shows(8, 36, "│F2 │ Now"));
  EXPECT_TRUE(t.Shows(11, 19, "│F9 │ Later"));
  EXPECT_TRUE(t.Shows(11, 36, "│F10│ Return to Main Menu"));
  EXPECT_EQ(t.CellAt(8, 19).fg, kit::LightCyan);
  // The choice is already in the record while the question waits, which is why leaving by F10 has
  // to undo it.
  EXPECT_EQ(state.record.entryAction, "AUTO1");
}

}  // namespace
}  // namespace wirepost_test
