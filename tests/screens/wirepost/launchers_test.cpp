/*
 * Checks how the main menu starts the utility, other and configuration programs. If the program is
 * on the disk it is chained to at once with the record; otherwise a disk prompt repeats the check
 * at each space until the program is found or F10 gives up.
 */
#include "wirepost_fixture.h"

namespace wirepost_test {
namespace {

using host::keys::F;
using host::keys::kEnter;

using Launchers = WirepostTest;

TEST_F(Launchers, PresentProgramStartsAtOnceWithTheRecord) {
  struct Case {
    int key;
    const char* program;
  } cases[] = {{8, "UTILITY"}, {3, "OTHER"}, {9, "CONFIG"}};
  t.programs.installed = {"utility", "other", "config"};
  for (const auto& c : cases) {
    // The previous case ended by leaving for another program, so each one signs on afresh.
    SignedOn();
    t.keys.Key(F(c.key));
    Outcome out = Run();
    ASSERT_EQ(out.kind, Outcome::Started);
    EXPECT_EQ(out.start.how, "chain");
    EXPECT_EQ(out.start.program, c.program);
    EXPECT_EQ(out.Chained().dataPath, "C:\\MAIL");
    EXPECT_FALSE(t.Shows(8, 29, "REPLACE")) << "no prompt";
  }
}

TEST_F(Launchers, PromptRepeatsUntilTheDiskIsInOrF10) {
  SignedOn();
  // The q causes no check. The menu key makes check 1 and the two spaces make checks 2 and 3, and
  // the disk goes in during the third.
  t.programs.onCheck = [&](std::string_view) {
    if (t.programs.checks == 3) t.programs.installed.insert("utility");
  };
  t.keys.Key(F(8)).Type("q").Key(" ").Key(" ");
  Outcome out = Run();
  ASSERT_EQ(out.kind, Outcome::Started);
  EXPECT_EQ(out.start.program, "UTILITY");
  EXPECT_EQ(t.programs.checks, 3);
  EXPECT_EQ(t.screen.beeps, 0);
}

TEST_F(Launchers, F10AtThePromptReturnsToTheMainMenu) {
  for (int key : {8, 3, 9}) {
    SignedOn();
    t.keys.Key(F(key)).Key(" ");
    WatchFor(10, 30, "WITH THE  UTILITY DISK");
    // Sightings add up over the passes. Two are expected in each: the prompt waiting for the
    // space, then waiting again for F10.
    sightings = 0;
    t.keys.Key(F(10));
    Run();
    EXPECT_EQ(sightings, 2) << key;
    EXPECT_TRUE(MainMenuShown());
    EXPECT_EQ(state.fieldExit, kit::FieldExit::Next);
  }
}

// The drive is set but nobody has signed on: there is no main menu to go back to.
TEST_F(Launchers, ConfigurationAbandonedBeforeSignOnEndsTheProgram) {
  t.WriteLines("WPOST.PAR", {"C"});
  // Enter leads to the first check for the program and the space to the second; F10 then leaves
  // the prompt.
  t.keys.Key(kEnter).Key(" ").Key(F(10));
  EXPECT_EQ(Run().kind, Outcome::Ended);
  EXPECT_EQ(t.programs.checks, 2);
}

}  // namespace
}  // namespace wirepost_test
