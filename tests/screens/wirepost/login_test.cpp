/*
 * Takes the program from its title screen through the password to the main menu, or to its end. A
 * correct entry passes through the version screen and signs on; a wrong one is counted, shows a
 * message for a short timed wait and brings the title back, and the second wrong one ends the
 * program. The screens in between are gone when a run stops, so they are caught by WatchFor, whose
 * sightings also measure how long the message stays.
 */
#include "wirepost/startup.h"
#include "wirepost_fixture.h"

namespace wirepost_test {
namespace {

using host::keys::F;
using host::keys::kEnter;

class Login : public WirepostTest {
 protected:
  // The program is configured but nobody is signed on, so a run begins at the title screen.
  Login() { Configure(); }
};

TEST_F(Login, TitleScreenLayout) {
  // With no keys queued the run stops at the password field, leaving the title screen to be
  // examined.
  Outcome out = Run();
  ASSERT_EQ(out.kind, Outcome::KeysRanOut);
  EXPECT_TRUE(t.Shows(7, 14, "╔" + Repeat(50, "═") + "╗"));
  EXPECT_TRUE(t.Shows(8, 14, "║" + std::string(15, ' ') + "P C   W I R E P O S T"));
  EXPECT_TRUE(t.Shows(8, 65, "║"));
  EXPECT_TRUE(t.Shows(9, 14, "╚" + Repeat(50, "═") + "╝"));
  EXPECT_TRUE(t.Shows(11, 20, "Enter your Password: "));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 11, 20, 21, kit::LightCyan, kit::Black));
  // The label is 21 characters long from column 20, so the entry field begins at column 41.
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 11, 41, 20, kit::Black, kit::White));
  EXPECT_EQ(wirepost::kCopyrightLine.size(), 51u);
  EXPECT_TRUE(t.Shows(25, 16, std::string(wirepost::kCopyrightLine)));
  EXPECT_EQ(t.screen.beeps, 1) << "the start-up tone";
}

TEST_F(Login, PasswordTypedInSmallLettersMatches) {
  t.keys.Type("secret").Key(kEnter);
  WatchFor(20, 28, "║ V E R S I O N    1.1 ║");
  // The run goes on to the main menu by itself, so the version screen can be seen only while it is
  // passing.
  Outcome out = Run();
  EXPECT_EQ(out.kind, Outcome::KeysRanOut);
  EXPECT_GT(sightings, 0) << "the version screen came first";
  EXPECT_TRUE(MainMenuShown()) << t.Dump();
  EXPECT_EQ(state.record.entryAction, "ON");
  EXPECT_EQ(state.failedAttempts, 0);
  EXPECT_EQ(state.timedWaitLength, 3);
}

TEST_F(Login, WrongEntryShowsTheMessageThenTheTitleAgain) {
  t.keys.Type("WRONG").Key(kEnter);
  WatchFor(15, 25, "Invalid Password, Try again.");
  Outcome out = Run();
  EXPECT_EQ(out.kind, Outcome::KeysRanOut);
  EXPECT_GT(sightings, 0);
  EXPECT_FALSE(t.Shows(15, 25, "Invalid")) << "the title screen is drawn anew";
  EXPECT_TRUE(t.Shows(11, 20, "Enter your Password: "));
  EXPECT_EQ(state.failedAttempts, 1);
  EXPECT_EQ(t.screen.beeps, 3) << "tone, bell, tone";
}

// The message stays for the two polls of a one-second wait, or until a key is pressed.
TEST_F(Login, AKeyCutsTheMessageWaitShort) {
  // The x is there at the first poll and ends the wait, so the message is seen once and not twice.
  t.keys.Type("WRONG").Key(kEnter).Key("x");
  WatchFor(15, 25, "Invalid Password, Try again.");
  Run();
  EXPECT_EQ(sightings, 1);
}

TEST_F(Login, UntouchedMessageStaysForTheWholeWait) {
  t.keys.Type("WRONG").Key(kEnter);
  WatchFor(15, 25, "Invalid Password, Try again.");
  Run();
  EXPECT_EQ(sightings, 2);
}

TEST_F(Login, TwoWrongEntriesEndTheProgram) {
  struct Case {
    const char* name;
    std::string first, second;
  } cases[] = {
      {"two wrong words", "WRONG", "AGAIN"},
      {"empty entries count", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own host and state, because the attempts and beeps are counted from zero
    // and the program ends every time.
    testing_support::TestHost h;
    wirepost::WirepostState s(*h.host);
    s.commandLine = "C:\\";
    std::vector<std::string> lines(13);
    lines[0] = "C";
    lines[11] = "U";
    // The password is stored encoded with the host's offset, so the file must be written with the
    // same setting the program will decode it with.
    lines[12] = kit::EncodePassword(kPassword, h.settings.passwordOffset);
    h.WriteLines("WPOST.PAR", lines);
    // The pause lets the message's timed wait run out instead of taking the next key.
    h.keys.Type(c.first).Key(kEnter).Wait(2).Type(c.second).Key(kEnter);
    try {
      wirepost::RunWirepost(s);
      ADD_FAILURE();
    } catch (const kit::EndProgram& end) {
      EXPECT_NE(end.status, 0);
    }
    EXPECT_EQ(s.failedAttempts, 2);
    EXPECT_EQ(h.screen.beeps, 4) << "tone, bell, tone, the closing beep";
    // The screen must be blank and the colour bright white when the program gives up.
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(h.Row(row), std::string(80, ' ')) << row;
    EXPECT_EQ(h.display.Foreground(), kit::BrightWhite);
  }
}

TEST_F(Login, F10EndsWithoutCountingAnAttempt) {
  // The attempt count of 1 comes from WRONG. The unfinished second entry is dropped by F10, and
  // the status is 0, where too many wrong entries give another value.
  t.keys.Type("WRONG").Key(kEnter).Type("ALMOST").Key(F(10));
  Outcome out = Run();
  ASSERT_EQ(out.kind, Outcome::Ended);
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(state.failedAttempts, 1);
  EXPECT_EQ(t.Row(11), std::string(80, ' ')) << "cleared";
}

TEST_F(Login, OtherKeysEndingTheFieldSubmitTheEntry) {
  // Tab ends the field just as Enter does, and the entry is judged in the same way.
  t.keys.Type("SECRET").Key(host::keys::kTab);
  Run();
  EXPECT_TRUE(MainMenuShown());
}

TEST_F(Login, StoredCharactersBelowTheOffsetNeverMatch) {
  // Codes below L + K decode to nothing a typed password can hold.
  std::vector<std::string> lines(13);
  lines[0] = "C";
  lines[11] = "U";
  lines[12] = std::string("\x01\x02 A", 4);
  t.WriteLines("WPOST.PAR", lines);
  // Neither entry may match, so the run has to end on the second failure and not reach the main
  // menu.
  t.keys.Type("A").Key(kEnter).Type(" A").Key(kEnter);
  Outcome out = Run();
  EXPECT_EQ(out.kind, Outcome::Ended);
  EXPECT_FALSE(MainMenuShown());
}

TEST_F(Login, VersionScreenBanner) {
  // Drawn directly, without a sign-on, so that the finished screen stays to be examined.
  wirepost::VersionScreen(state);
  // Counts the blank rows among the 14 of the banner. Some are allowed, but all 14 blank would
  // mean nothing was drawn, and the loop alone would not notice.
  int empty = 0;
  for (int row = 2; row <= 15; ++row) {
    std::string text = t.Row(row);
    if (text.find_first_not_of(' ') == std::string::npos) {
      ++empty;
      continue;
    }
    EXPECT_EQ(text.find_first_not_of(" /_"), std::string::npos) << row;
    kit::Colour colour = row <= 9 ? kit::Yellow : kit::LightCyan;
    // The last non-blank index plus one gives the width, so the colour check covers the blanks
    // inside the lettering but not those after it.
    int length = static_cast<int>(text.find_last_not_of(' ')) + 1;
    EXPECT_TRUE(testing_support::ColoursAre(t.display, row, 1, length, colour, kit::Black)) << row;
  }
  EXPECT_GT(empty, 0);
  EXPECT_LT(empty, 14);
  EXPECT_TRUE(t.Shows(19, 28, "╔" + Repeat(22, "═") + "╗"));
  EXPECT_TRUE(t.Shows(20, 28, "║ V E R S I O N    1.1 ║"));
  EXPECT_TRUE(t.Shows(25, 16, std::string(wirepost::kCopyrightLine)));
  EXPECT_FALSE(t.display.CursorVisible());
}

}  // namespace
}  // namespace wirepost_test
