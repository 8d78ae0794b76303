/*
 * Plays scripted keys against the main menu on a simulated screen, clock and program launcher,
 * then checks what was drawn, what was started and what the hand-off record holds. A typical test
 * prepares the state with SignedOn(), queues its keys and calls Run(), which returns when the keys
 * run out, the program ends or another one starts. Checks after Run() therefore see only the last
 * screen. Text that comes and goes during a run is caught by WatchFor(), which must be set before
 * Run() and counts into `sightings`.
 */
#include <filesystem>

#include "wirepost/error_handler.h"
#include "wirepost_fixture.h"

namespace wirepost_test {
namespace {

using host::keys::F;
using host::keys::kEnter;
using host::keys::kEsc;
using wirepost::Screen;

using MainMenu = WirepostTest;

TEST_F(MainMenu, LayoutOfTheMenu) {
  SignedOn();
  Run();
  EXPECT_TRUE(t.Shows(2, 35, "PC-WIREPOST"));
  EXPECT_EQ(t.CellAt(2, 35).fg, kit::Yellow);
  // The left corner in column 9 and 62 strokes put the right corner in column 72, which the check
  // of the bottom edge relies on.
  EXPECT_TRUE(t.Shows(4, 9, "╔" + Repeat(62, "═") + "╗"));
  EXPECT_TRUE(t.Shows(20, 9, "╚"));
  EXPECT_TRUE(t.Shows(20, 72, "╝"));
  struct Cap {
    int row, col;
    const char* text;
  } caps[] = {
      {6, 12, "│F1 │ Help"},
      {6, 44, "│F2 │ Connect to Wirepost"},
      {9, 12, "│F3 │ Connect to Other System"},
      {9, 44, "│F4 │ Compose a Message"},
      {12, 12, "│F5 │ Electronic Filing System"},
      {12, 44, "│F6 │ Activity & Status Log"},
      {15, 12, "│F7 │ Word Processor"},
      {15, 44, "│F8 │ Disk Utilities"},
      {18, 12, "│F9 │ Configuration"},
      {18, 44, "│F10│ Exit to DOS"},
  };
  // Each cap is five cells wide: "│F1 │" pads the short name and "│F10│" needs no blank, so one
  // top edge and one five-cell colour check fit all ten.
  for (const auto& c : caps) {
    EXPECT_TRUE(t.Shows(c.row, c.col, c.text));
    EXPECT_TRUE(t.Shows(c.row - 1, c.col, "┌───┐"));
    EXPECT_TRUE(
        testing_support::ColoursAre(t.display, c.row, c.col, 5, kit::BrightWhite, kit::Black));
  }
  EXPECT_FALSE(t.display.CursorVisible());
  EXPECT_EQ(t.display.Border(), kit::Black);
}

// Only the exact text YES gives black: lower case, a trailing blank and an empty value all count
// as no.
TEST_F(MainMenu, BlueOutsideTheWindowUnlessLine46IsExactlyYes) {
  struct Case {
    const char* flag;
    kit::Colour outside;
  } cases[] = {{"YES", kit::Black},
               {"NO", kit::Blue},
               {"", kit::Blue},
               {"yes", kit::Blue},
               {"YES ", kit::Blue}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag);
    SignedOn(c.flag);
    // Emptied on each pass so that parameters held in memory from the previous flag cannot decide
    // the colours of this one.
    state.params = kit::ParameterList{};
    Run();
    EXPECT_EQ(t.CellAt(1, 1).bg, c.outside);
    EXPECT_EQ(t.CellAt(25, 80).bg, c.outside);
    // The title stands in row 2, above the frame that starts in row 4, so its background follows
    // the outside colour.
    EXPECT_EQ(t.CellAt(2, 35).bg, c.outside);
    EXPECT_EQ(t.CellAt(10, 30).bg, kit::Black) << "inside the window";
  }
}

TEST_F(MainMenu, LetterKeysBeepAndChangeNothing) {
  SignedOn();
  // Two letters and Enter make three keys without a choice behind them, hence exactly three beeps.
  t.keys.Type("aZ").Key(kEnter);
  Run();
  EXPECT_EQ(t.screen.beeps, 3);
  EXPECT_TRUE(MainMenuShown());
}

TEST_F(MainMenu, ExitQuestionEndsOnlyOnY) {
  for (const std::string& no : {std::string("N"), kEnter, kEsc}) {
    SignedOn();
    t.keys.Key(F(10));
    WatchFor(25, 16, "Are you sure you want to exit to DOS ?   (Yes/No)  ");
    t.keys.Key(no);
    // Back to zero for each answer, or a sighting from the previous pass would satisfy the check
    // below.
    sightings = 0;
    EXPECT_EQ(Run().kind, Outcome::KeysRanOut);
    EXPECT_GT(sightings, 0);
    EXPECT_TRUE(MainMenuShown());
    EXPECT_FALSE(t.Shows(25, 16, "Are you sure")) << "the menu is drawn again";
  }
  for (const char* yes : {"Y", "y"}) {
    t.keys.Key(F(10)).Key(yes);
    Outcome out = Run(Screen::MainMenu);
    EXPECT_EQ(out.kind, Outcome::Ended);
    // Row 2 held the title, so 80 blanks show that the menu was wiped before the program ended.
    EXPECT_EQ(t.Row(2), std::string(80, ' '));
  }
}

TEST_F(MainMenu, ChainedProgramsFindTheUserSignedOnWithNoCallerMode) {
  struct Case {
    int key;
    const char* program;
  } cases[] = {{4, "COMPOSE"}, {5, "BOXER"}, {7, "EDITOR"}};
  t.programs.installed = {"compose", "boxer", "editor"};
  for (const auto& c : cases) {
    SignedOn();
    // Both values differ from what is expected below, so the checks prove that the menu rewrote
    // them; boxName is set to show that it passes through untouched.
    state.record.entryAction = "MODIFY";
    state.record.callerMode = "COMPOSE";
    state.record.boxName = "IN.BOX";
    t.keys.Key(F(c.key));
    Outcome out = Run();
    ASSERT_EQ(out.kind, Outcome::Started) << c.program;
    EXPECT_EQ(out.start.how, "chain");
    EXPECT_EQ(out.start.program, c.program);
    kit::HandoffRecord received = out.Chained();
    EXPECT_EQ(received.entryAction, "ON");
    EXPECT_EQ(received.callerMode, "");
    EXPECT_EQ(received.boxName, "IN.BOX");
    EXPECT_EQ(received.dataPath, "C:\\MAIL");
  }
}

TEST_F(MainMenu, ProgramThatCannotStartShowsItsMessageThenTheMenu) {
  SignedOn();
  t.keys.Key(F(5));
  WatchFor(1, 1, "FILE NOT FOUND");
  // Read before the run, so the difference covers all of it and gives the message's stay a lower
  // bound.
  long before = t.clock.Ticks();
  Outcome out = Run();
  EXPECT_EQ(out.kind, Outcome::KeysRanOut);
  EXPECT_TRUE(t.programs.starts.empty());
  EXPECT_GT(sightings, 0);
  EXPECT_TRUE(MainMenuShown());
  EXPECT_FALSE(t.Shows(1, 1, "FILE NOT FOUND"));
  EXPECT_GE(t.clock.Ticks() - before, 4) << "the message stays about four seconds";
}

TEST_F(MainMenu, AltSRunsTheShellOnAClearedScreenThenDrawsTheMenuAgain) {
  SignedOn();
  bool clearedDuringShell = false;
  // The hook looks at the screen while the shell is running, because by the end of Run() the menu
  // has been drawn over it.
  t.programs.onShell = [&](const std::vector<std::string>& argv) {
    clearedDuringShell = argv.empty() && t.Row(2) == std::string(80, ' ');
    // Blanked here so that the "ON" checked at the end can only have been set after the shell
    // returned.
    state.record.entryAction = "";
    return 0;
  };
  t.keys.Key(host::keys::kAltS);
  Run();
  ASSERT_EQ(t.programs.shellCommands.size(), 1u);
  EXPECT_TRUE(t.programs.shellCommands[0].empty());
  EXPECT_TRUE(clearedDuringShell);
  EXPECT_TRUE(MainMenuShown());
  EXPECT_EQ(state.record.entryAction, "ON");
}

// Made absolute before any test host moves into its own directory: a compiler cache may have
// made __FILE__ relative to the build directory.
const std::filesystem::path kHelpFile = std::filesystem::absolute(
    std::filesystem::path(__FILE__).parent_path() / "../../../data/HELP.FIL");

TEST_F(MainMenu, F1ShowsHelpTopicOneThenTheMenu) {
  SignedOn();
  std::filesystem::copy_file(kHelpFile, t.Path("HELP.FIL"));
  t.keys.Key(F(1));
  WatchFor(4, 1, " The main menu is where every part of Wirepost starts.");
  t.keys.Key("x").Key(" ");
  Run();
  EXPECT_GT(sightings, 0);
  EXPECT_TRUE(MainMenuShown());
}

TEST_F(MainMenu, MissingHelpFileIsFileNotFoundThenTheMenu) {
  SignedOn();
  // F1 is the only key queued, so the message has to give way to the menu without a key press.
  t.keys.Key(F(1));
  WatchFor(1, 1, "FILE NOT FOUND");
  Run();
  EXPECT_GT(sightings, 0);
  EXPECT_TRUE(MainMenuShown());
}

// The trap: a code without a message shows the box; each failure has its own message.
TEST_F(MainMenu, EachFailureIsReportedByItsOwnCode) {
  SignedOn();
  Run();
  // The box for code 62 waits for one key; the empty queue checked below shows that it took this
  // one.
  t.keys.Key("k");
  EXPECT_EQ(wirepost::ErrorHandler(state, 62, wirepost::Location::ShowHelp), Screen::MainMenu);
  EXPECT_TRUE(t.Shows(8, 20, "      An Unexpected Error has Occured."));
  EXPECT_TRUE(t.Shows(10, 58, " 62"));
  EXPECT_TRUE(t.Shows(10, 37, " 400"));
  EXPECT_TRUE(t.keys.Empty()) << "any one key";

  struct Case {
    int code;
    const char* message;
  } cases[] = {{61, "DISK FULL"}, {53, "FILE NOT FOUND"}, {70, "DISK WRITE ERROR"}};
  // No key is queued for these codes: their messages return to the menu without waiting for one.
  for (const auto& c : cases) {
    EXPECT_EQ(wirepost::ErrorHandler(state, c.code, wirepost::Location::Unknown), Screen::MainMenu);
    // Padding to 30 cells also checks what follows the message: "DISK FULL" must be followed by 21
    // blanks, with no remains of earlier text.
    EXPECT_EQ(t.Row(1).substr(0, 30), (c.message + std::string(30, ' ')).substr(0, 30));
    EXPECT_TRUE(testing_support::ColoursAre(t.display, 1, 1, 3, kit::Black, kit::White));
  }
  t.keys.Key("k");
  wirepost::ErrorHandler(state, 62, wirepost::Location::Unknown);
  EXPECT_TRUE(t.Shows(10, 58, " 62")) << "the box again, after messages";
}

}  // namespace
}  // namespace wirepost_test
