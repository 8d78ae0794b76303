/*
 * Runs the program from its first screen against parameter files that are absent, partial, odd,
 * oversized or unreadable, and checks what it shows, records and leaves on disk. Keys must be
 * queued before Run(), which goes on until the program ends, starts another one or finds the key
 * script empty; the Outcome tells which. The display, the temporary drive and the state outlive
 * Run(), so the expectations read them afterwards. WPOST.PAR exists beforehand only where a test
 * calls Configure() or writes it.
 */
#include "wirepost/startup.h"

#include <sys/stat.h>

#include "support/fs_helpers.h"
#include "wirepost_fixture.h"

namespace wirepost_test {
namespace {

using host::keys::F;
using host::keys::kEnter;
using wirepost::Screen;

// Up to three characters a path comes back as given: "A:\" has three and "B:" two. "C:\MAIL" has
// seven and gains a backslash, while "C:\MAIL\" already ends in one. A path with forward slashes
// gets a backslash too.
TEST(SystemPath, LongerThanADriveGetsItsBackslash) {
  struct Case {
    const char* given;
    const char* used;
  } cases[] = {
      {"C:\\MAIL", "C:\\MAIL\\"},
      {"C:\\MAIL\\", "C:\\MAIL\\"},
      {"B:", "B:"},
      {"A:\\", "A:\\"},
      {"", ""},
      {"/tmp/wp", "/tmp/wp\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(wirepost::WithTrailingBackslash(c.given), c.used);
}

using StartUp = WirepostTest;

TEST_F(StartUp, FirstRunCreatesAnEmptyParameterFileAndAsksForConfiguration) {
  t.keys.Key("x");  // ignored
  t.keys.Key(F(10));
  Outcome out = Run();
  ASSERT_EQ(out.kind, Outcome::Ended);
  ASSERT_TRUE(t.Exists("WPOST.PAR"));
  EXPECT_EQ(t.ReadBytes("WPOST.PAR"), "");
  // The mask keeps only the mode bits, which must be exactly 0600: this is the file that the user
  // name and password go into.
  EXPECT_EQ(
      std::filesystem::status(t.Path("WPOST.PAR")).permissions() & std::filesystem::perms::all,
      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_TRUE(t.Shows(1, 1, "Parameters have not been Configured."));
  EXPECT_TRUE(t.Shows(2, 1, "Or Invalid System Drive Specified."));
  EXPECT_TRUE(t.Shows(4, 1, "Press [RETURN] To Return To Configuration or [F10] to Exit."));
  // The rule on row 5 is as long as the prompt above it, 59 characters.
  EXPECT_TRUE(t.Shows(5, 1, Repeat(59, "═")));
  EXPECT_EQ(t.screen.beeps, 0) << "other keys are ignored without a beep";
}

// F10 leaves the screen as it is: what the check wrote is printed again on the normal screen
// the terminal comes back to, the empty line between included.
TEST_F(StartUp, F10OnTheCheckLeavesItsLinesOnTheNormalScreen) {
  const struct {
    std::vector<std::string> params;
    std::vector<std::string> lines;
  } cases[] = {
      {{}, {"Parameters have not been Configured.", "Or Invalid System Drive Specified."}},
      {{"C", "MAIL", "1"},
       {"You did not define your WIREPOST USER NAME", "You did not define your WIREPOST PASSWORD"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines[0]);
    t.WriteLines("WPOST.PAR", c.params);
    // Both cases share one screen object, so lines kept by the earlier run must be gone before the
    // next one.
    t.screen.exitLines.clear();
    t.keys.Key(F(10));
    ASSERT_EQ(Run().kind, Outcome::Ended);
    std::vector<std::string> expected = c.lines;
    expected.push_back("");
    expected.push_back("Press [RETURN] To Return To Configuration or [F10] to Exit.");
    // Exit lines hold the PC's own bytes, where 0xCD is the double line that Shows() is given as
    // the UTF-8 glyph "═".
    expected.push_back(std::string(59, '\xCD'));
    EXPECT_EQ(t.screen.exitLines, expected);
  }
  // ENTER goes on to the configuration: nothing is kept for an end that did not come there.
  t.screen.exitLines.clear();
  // WPOST.PAR is still the one from the second case, so the check appears again; ENTER leaves it
  // and F10 ends the program on the configuration screen.
  t.keys.Key(kEnter).Key(F(10));
  Run();
  EXPECT_TRUE(t.screen.exitLines.empty());
}

TEST_F(StartUp, MissingUserNameAndPasswordEachGetALine) {
  t.WriteLines("WPOST.PAR", {"C", "MAIL", "1"});
  t.keys.Key(F(10));
  ASSERT_EQ(Run().kind, Outcome::Ended);
  EXPECT_TRUE(t.Shows(1, 1, "You did not define your WIREPOST USER NAME "));
  EXPECT_TRUE(t.Shows(2, 1, "You did not define your WIREPOST PASSWORD"));
  // "You did not define your " fills columns 1 to 24, so the yellow part starts at column 25 and
  // runs for 19 cells: "WIREPOST USER NAME" and the blank after it.
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 1, 25, 19, kit::Yellow, kit::Black));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 2, 1, 24, kit::White, kit::Black));
  EXPECT_TRUE(t.Shows(4, 1, "Press [RETURN]"));
}

TEST_F(StartUp, EnterOnTheCheckGoesToConfigurationAndF10ThereEnds) {
  t.keys.Key(kEnter).Key(F(10));
  Outcome out = Run();
  EXPECT_EQ(out.kind, Outcome::Ended);
  EXPECT_EQ(t.programs.checks, 1);
  EXPECT_TRUE(t.Shows(8, 29, "REPLACE THE PROGRAM DISK"));
}

TEST_F(StartUp, SignedOnHandoffFileSkipsThePasswordAndIsDeleted) {
  Configure();
  std::vector<std::string> common(13);
  common[0] = "AUTO2";
  common[3] = "C:\\MAIL\\OUT.BOX\\OUT.007";
  common[5] = "IN.BOX";
  t.WriteLines("COMMON.PAR", common);
  Outcome out = Run();
  EXPECT_EQ(out.kind, Outcome::KeysRanOut);
  EXPECT_FALSE(t.Exists("COMMON.PAR"));
  EXPECT_TRUE(MainMenuShown()) << t.Dump();
  EXPECT_EQ(state.record.entryAction, "ON");
  EXPECT_EQ(state.record.messagePath, "C:\\MAIL\\OUT.BOX\\OUT.007");
  EXPECT_EQ(state.record.dataPath, "C:\\MAIL");
  EXPECT_EQ(state.record.systemDrive, "C");
  EXPECT_EQ(state.record.printerPort, "1");
}

TEST_F(StartUp, ShortHandoffFileKeepsWhatWasReadAndStays) {
  Configure();
  t.WriteLines("COMMON.PAR", {"", "X", "Y", "C:\\MAIL\\IN.BOX\\MSG"});
  state.record.boxName = "SENT.BOX";
  Outcome out = Run();
  EXPECT_EQ(out.kind, Outcome::KeysRanOut);
  EXPECT_TRUE(t.Exists("COMMON.PAR"));
  EXPECT_EQ(state.record.messagePath, "C:\\MAIL\\IN.BOX\\MSG");
  EXPECT_EQ(state.record.boxName, "SENT.BOX");
  EXPECT_EQ(state.record.dataPath, "C:\\MAIL") << "the parameter file sets it afresh";
  EXPECT_TRUE(t.Shows(11, 20, "Enter your Password: ")) << "an empty first line asks for it";
}

TEST_F(StartUp, ParameterFileThatCannotBeCreatedEndsAfterItsPrompt) {
  state.commandLine = "C:\\NOWHERE";
  // Two keys are queued so that the test can tell how many the prompt takes: "q" answers it, and
  // "z" must still be there for the ReadKey() below.
  t.keys.Key("q").Key("z");
  Outcome out = Run();
  ASSERT_EQ(out.kind, Outcome::Ended);
  // The command line becomes the system path with its backslash added. No such directory exists on
  // the drive, so creating WPOST.PAR in it fails, and the directory must not be made as a side
  // effect.
  EXPECT_EQ(state.record.systemPath, "C:\\NOWHERE\\");
  EXPECT_TRUE(t.Shows(1, 1, "Error Opening Parameter File"));
  EXPECT_TRUE(t.Shows(3, 1, "PRESS SPACE BAR TO CONTINUE."));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 3, 1, 6, kit::White, kit::Black));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 3, 7, 9, kit::Black, kit::White));
  EXPECT_TRUE(t.Row(4).find_first_not_of(' ') == std::string::npos) << "nothing after it";
  EXPECT_EQ(t.host->ReadKey(), "z") << "one key ends it";
  EXPECT_FALSE(t.Exists("NOWHERE"));
}

// Odd parameter files must neither crash nor be changed.
TEST_F(StartUp, OddParameterFilesAreReadAsTheyAre) {
  std::string longLine(10000, 'L');
  // Built from a count because a "\0" literal would turn into an empty string when appended.
  std::string nul(1, '\0');
  std::string eightEmpty;
  for (int i = 0; i < 8; ++i) eightEmpty += "\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    std::string line12;
  } cases[] = {
      {"10,000-character line", "C\r\nMAIL\r\n1\r\n" + longLine + "\r\n", ""},
      {"NUL bytes", "C\r\nMA" + nul + "IL\r\n1\r\n" + eightEmpty + "J" + nul + "S\r\n",
       "J" + nul + "S"},
      {"no final line end", "C\r\nMAIL\r\n1\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nJSMITH", "JSMITH"},
      {"LF only", "C\nMAIL\n1\n\n\n\n\n\n\n\n\nJSMITH\n", "JSMITH"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a host and a state of its own, so neither files nor parameters carry over.
    // The fixture's Run() works on the fixture's state, hence the direct call to RunWirepost
    // below.
    testing_support::TestHost h;
    h.WriteBytes("WPOST.PAR", c.bytes);
    h.keys.Key(F(10));
    wirepost::WirepostState s(*h.host);
    s.commandLine = "C:\\";
    EXPECT_THROW(wirepost::RunWirepost(s), kit::EndProgram);
    EXPECT_EQ(s.record.systemDrive, "C");
    EXPECT_EQ(s.record.printerPort, "1");
    EXPECT_EQ(s.params.Line(12), c.line12);
    EXPECT_EQ(h.ReadBytes("WPOST.PAR"), c.bytes);
  }
}

TEST_F(StartUp, AThousandLinesKeepTheFirstFifty) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 1000; ++i) lines.push_back("LINE" + std::to_string(i));
  lines[0] = "C";
  t.WriteLines("WPOST.PAR", lines);
  t.keys.Key(F(10));
  EXPECT_EQ(Run().kind, Outcome::Ended);
  EXPECT_EQ(state.params.Count(), 50);
  EXPECT_EQ(state.params.Line(50), "LINE50");
  EXPECT_EQ(state.params.Line(51), "");
}

}  // namespace
}  // namespace wirepost_test

namespace wirepost_test {
namespace {

// A parameter file nobody may read (mode 000) is an open failure, not an empty configuration:
// the program reports it and ends, and the file is left as it was. Root reads any file, so
// the run happens as an ordinary user.
TEST_F(StartUp, UnreadableParameterFileEndsAfterItsPromptAndIsLeftAlone) {
  Configure();
  std::string before = t.ReadBytes("WPOST.PAR");
  std::filesystem::permissions(t.Path("WPOST.PAR"), std::filesystem::perms::none);
  // The child may run as another user, who has to get through the temporary root directory to
  // reach the file.
  std::filesystem::permissions(t.root, std::filesystem::perms::all);
  t.keys.Key("q");
  // What Run() does to the screen happens in the child's copy of memory, and a failed EXPECT there
  // would not reach this process. The checks are therefore made inside, and their result travels
  // as the exit code.
  int result = testing_support::RunUnprivileged([&] {
    Outcome out = Run();
    if (out.kind != Outcome::Ended) return 1;
    if (!t.Shows(1, 1, "Error Opening Parameter File")) return 2;
    if (!t.Shows(3, 1, "PRESS SPACE BAR TO CONTINUE.")) return 3;
    return 0;
  });
  ASSERT_NE(result, -1) << "could not give up root";
  EXPECT_EQ(result, 0) << "1: did not end, 2: no message, 3: no prompt";
  // With mode 000 an ordinary user could not read the file back for the comparison.
  std::filesystem::permissions(t.Path("WPOST.PAR"), std::filesystem::perms::owner_read);
  EXPECT_EQ(t.ReadBytes("WPOST.PAR"), before);
  EXPECT_EQ(
      std::filesystem::status(t.Path("WPOST.PAR")).permissions() & std::filesystem::perms::all,
      std::filesystem::perms::owner_read);
}

}  // namespace
}  // namespace wirepost_test
