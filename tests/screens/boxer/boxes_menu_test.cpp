// The box menu, the box list and its pager, creating and purging boxes.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "boxer/boxes/boxes.h"
#include "boxes_fixture.h"

namespace boxer_tests {
namespace {

using boxer::Screen;

// Plays scripted keys against the box menu and then reads the memory console, the record and the
// temporary drive. Each test queues its keys in t.keys, calls AtBoxMenu, and the run ends when a
// screen asks for a key the script no longer has, so the last screen drawn is the one checked. A
// second AtBoxMenu in a test starts again at the box menu, which is why the keys leading to a
// later screen are queued anew, while the record and the directories keep what earlier runs did.
// PurgeTest adds the keys that choose a box and answer its question.
class BoxMenuTest : public BoxerTest {
 protected:
  // Boxes BOX01.BOX .. BOXnn.BOX made in order, so they list in that order.
  void MakeBoxes(int count) {
    for (int n = 1; n <= count; ++n) {
      char name[24];  // room for any int, so that no name is cut short
      // The names are B01.BOX, B02.BOX and so on. Two digits keep the order even where boxes share
      // an age and list by name: B02 sorts before B10, as B2 would not.
      std::snprintf(name, sizeof name, "B%02d.BOX", n);
      fs::create_directories(Path(name));
    }
  }
  // Removes the fixed boxes so that the list holds only what a test makes.
  void NoFixedBoxes() {
    // With the fixed boxes gone, box number n of the list is the n-th one made, so number 60 is
    // B60.BOX.
    for (const char* box : {"IN.BOX", "OUT.BOX", "SENT.BOX"}) fs::remove_all(Path(box));
  }
  // Keys must be queued before the call. With none queued the run ends at the menu's first wait,
  // leaving the freshly drawn menu to look at.
  Ended AtBoxMenu() { return Run(Screen::BoxMenu); }
};

TEST_F(BoxMenuTest, TheMenuIsDrawnInRedWithItsKeysAndLabels) {
  AtBoxMenu();
  EXPECT_TRUE(t.Shows(5, 12, "Electronic Filing System"));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 5, 12, 24, kit::Black, kit::White));
  EXPECT_EQ(t.display.Border(), kit::Red);
  EXPECT_EQ(t.CellAt(1, 1).bg, kit::Red);
  EXPECT_TRUE(t.Shows(7, 12, "│F1 │"));
  EXPECT_TRUE(t.Shows(7, 19, "Help"));
  EXPECT_TRUE(t.Shows(7, 54, "IN BOX"));
  EXPECT_TRUE(t.Shows(10, 24, "OUT BOX"));
  EXPECT_TRUE(t.Shows(10, 53, "SENT BOX"));
  EXPECT_TRUE(t.Shows(13, 23, "OTHER BOXES"));
  EXPECT_TRUE(t.Shows(13, 48, "Create a"));
  EXPECT_TRUE(t.Shows(12, 57, "┌─────┐"));
  EXPECT_TRUE(t.Shows(13, 59, "BOX"));
  EXPECT_TRUE(t.Shows(16, 20, "Purge a"));
  EXPECT_TRUE(t.Shows(16, 41, "│F10│"));
  EXPECT_TRUE(t.Shows(16, 48, "Return to Main Menu"));
  // Six columns from 54 cover just the label IN BOX.
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 7, 54, 6, kit::LightCyan, kit::Black));
  EXPECT_FALSE(t.display.CursorVisible());
}

TEST_F(BoxMenuTest, MonochromeDrawsOnBlackWithAWhiteTitle) {
  WriteParams("", true);
  LoadParams();
  AtBoxMenu();
  EXPECT_EQ(t.display.Border(), kit::Black);
  EXPECT_EQ(t.CellAt(1, 1).bg, kit::Black);
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 5, 12, 24, kit::BrightWhite, kit::Black));
}

// Each round starts again at the box menu with the same state, so the box name left at the end is
// that of the last key, F4.
TEST_F(BoxMenuTest, TheFixedBoxKeysOpenTheirBoxes) {
  const std::pair<int, const char*> keys[] = {{2, "IN BOX"}, {3, "OUT BOX"}, {4, "SENT BOX"}};
  for (auto [key, shown] : keys) {
    t.keys.Key(F(key));
    AtBoxMenu();
    EXPECT_TRUE(t.Shows(5, 12, std::string("CURRENT BOX: ") + shown));
  }
  EXPECT_EQ(state.record.boxName, "SENT.BOX");
}

TEST_F(BoxMenuTest, OtherKeysAreIgnored) {
  t.keys.Key("a").Key(kEnter).Key(F(7)).Key(F(8));
  AtBoxMenu();
  EXPECT_TRUE(t.Shows(5, 12, "Electronic Filing System"));
  // An empty script proves that the menu took all four keys and went on waiting; the title alone
  // would also show if the run had ended early.
  EXPECT_TRUE(t.keys.Empty());
}

// The fixed boxes take numbers 1 to 3, in the order they were made, and the two made here follow
// as 4 and 5. Below the two heading rows, box n stands on row n + 2.
TEST_F(BoxMenuTest, TheBoxListShowsEveryBoxByItsDisplayName) {
  fs::create_directories(Path("OTHER.BOX"));
  t.WriteBytes("MAIL/X.BOX", "a plain file is listed too");
  t.keys.Key(F(5));
  AtBoxMenu();
  EXPECT_TRUE(t.Shows(1, 1, "DIRECTORY OF ALL BOXES"));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 1, 1, 22, kit::Yellow, kit::Black));
  EXPECT_TRUE(t.Shows(2, 1, Repeat(79, "═")));
  EXPECT_TRUE(t.Shows(3, 1, " 1    IN BOX          "));
  EXPECT_TRUE(t.Shows(4, 1, " 2    OUT BOX         "));
  EXPECT_TRUE(t.Shows(5, 1, " 3    SENT BOX        "));
  EXPECT_TRUE(t.Shows(6, 1, " 4    OTHER BOX       "));
  EXPECT_TRUE(t.Shows(7, 1, " 5    X BOX           "));
  EXPECT_TRUE(t.Shows(25, 1, "Enter number of box to use: "));
}

TEST_F(BoxMenuTest, WithNoBoxAtAllEveryNumberIsRefused) {
  NoFixedBoxes();
  t.keys.Key(F(5)).Type("1").Key(kEnter);
  AtBoxMenu();
  EXPECT_EQ(state.scan.entryCount, 0);
  EXPECT_TRUE(t.Shows(5, 12, "Electronic Filing System"));
  EXPECT_EQ(state.record.boxName, "");
}

// What is typed at the number prompt and the box it should open.
struct Typed {
  const char* entry;
  const char* boxName;  // "" when the box menu returns
};

class BoxNumberEntry : public BoxMenuTest, public ::testing::WithParamInterface<Typed> {};

// Three boxes make 1 to 3 the valid numbers. Reading stops at the first character that is no
// digit: 2A opens box 2, while 7A gives 7, which is past the end, and ABC gives no number at all.
TEST_P(BoxNumberEntry, OnlyAValidLeadingNumberChoosesABox) {
  NoFixedBoxes();
  MakeBoxes(3);
  t.keys.Key(F(5)).Type(GetParam().entry).Key(kEnter);
  AtBoxMenu();
  EXPECT_EQ(state.record.boxName, GetParam().boxName);
  // A refused entry leads back to the box menu, a valid one to the chosen box's own menu, so the
  // title on row 5 tells the two apart.
  if (*GetParam().boxName == '\0') {
    EXPECT_TRUE(t.Shows(5, 12, "Electronic Filing System"));
  } else {
    EXPECT_TRUE(t.Shows(5, 12, "CURRENT BOX: "));
  }
}

INSTANTIATE_TEST_SUITE_P(Entries, BoxNumberEntry,
                         ::testing::Values(Typed{"0", ""}, Typed{"ABC", ""}, Typed{"7A", ""},
                                           Typed{"4", ""}, Typed{"", ""}, Typed{"2A", "B02.BOX"},
                                           Typed{"3", "B03.BOX"}));

// A page holds three columns of 20 rows, starting at row 3. Box 41 has 40 before it, two full
// columns, so it heads the third one at column 50; box 60 ends that column on row 22.
TEST_F(BoxMenuTest, SixtyBoxesFillOnePageInThreeColumnsThenThePagerAsks) {
  NoFixedBoxes();
  MakeBoxes(60);
  t.keys.Key(F(5));
  AtBoxMenu();
  EXPECT_TRUE(t.Shows(3, 1, " 1    B01 BOX"));
  EXPECT_TRUE(t.Shows(22, 1, " 20   B20 BOX"));
  EXPECT_TRUE(t.Shows(3, 25, " 21   B21 BOX"));
  EXPECT_TRUE(t.Shows(3, 50, " 41   B41 BOX"));
  EXPECT_TRUE(t.Shows(22, 50, " 60   B60 BOX"));
  EXPECT_TRUE(t.Shows(25, 1, "More..."));

  t.keys.Key(F(5)).Key(kSpace);
  AtBoxMenu();
  // The pager asks after the 60th box although none is left, so the next page has no rows, just
  // the number prompt.
  EXPECT_EQ(t.Row(3), std::string(80, ' ')) << t.Dump();
  EXPECT_TRUE(t.Shows(25, 1, "Enter number of box to use: "));

  // Boxes listed on an earlier page can still be chosen from the later one.
  t.keys.Key(F(5)).Key(kSpace).Type("60").Key(kEnter);
  AtBoxMenu();
  EXPECT_EQ(state.record.boxName, "B60.BOX");
}

TEST_F(BoxMenuTest, TheSixtyFirstBoxStandsAloneAtTheTopOfTheSecondPage) {
  NoFixedBoxes();
  MakeBoxes(61);
  t.keys.Key(F(5)).Key(kSpace);
  AtBoxMenu();
  // Numbering runs on across pages while the position starts over: 61 stands where 1 stood.
  EXPECT_TRUE(t.Shows(3, 1, " 61   B61 BOX"));
  EXPECT_EQ(t.Row(4), std::string(80, ' '));
  EXPECT_TRUE(t.Shows(25, 1, "Enter number of box to use: "));
}

TEST_F(BoxMenuTest, F10AtTheBoxListPagerReturnsToTheBoxMenu) {
  NoFixedBoxes();
  MakeBoxes(61);
  t.keys.Key(F(5)).Key(F(10));
  AtBoxMenu();
  EXPECT_TRUE(t.Shows(5, 12, "Electronic Filing System"));
}

TEST_F(BoxMenuTest, SmallLettersMakeABoxInCapitals) {
  t.keys.Key(F(6));
  AtBoxMenu();
  EXPECT_TRUE(t.Shows(20, 21, "Enter the name you wish to give this Box"));
  // The frame is 8 columns wide inside, the length of a DOS name without its extension.
  EXPECT_TRUE(t.Shows(21, 36, "╔" + Repeat(8, "═") + "╗"));

  // F5 after the name opens the box list, which shows that the new box is found by a scan and not
  // merely made on disk.
  t.keys.Key(F(6)).Type("work").Key(kEnter).Key(F(5));
  AtBoxMenu();
  EXPECT_TRUE(fs::is_directory(Path("WORK.BOX")));
  EXPECT_TRUE(ScreenHolds("WORK BOX")) << t.Dump();
}

TEST_F(BoxMenuTest, AnEmptyNameOrF10MakesNoBox) {
  // Counting the entries of the data directory catches a box made under any name.
  const auto before = std::distance(fs::directory_iterator(t.Path("MAIL")), {});
  t.keys.Key(F(6)).Key(kEnter).Key(F(6)).Key(F(10));
  AtBoxMenu();
  EXPECT_EQ(std::distance(fs::directory_iterator(t.Path("MAIL")), {}), before);
  EXPECT_TRUE(t.keys.Empty());
}

TEST_F(BoxMenuTest, CreatingABoxThatExistsReportsTheCodeAndErrorCreatingBox) {
  // IN is completed to IN.BOX, which the fixture has already made.
  t.keys.Key(F(6)).Type("IN").Key(kEnter);
  AtBoxMenu();
  // Making a directory that exists is a path/file access error, as DOS reports it.
  EXPECT_TRUE(t.Shows(1, 1, "  PATH / FILE ACCESS ERROR  "));
  EXPECT_TRUE(t.Shows(3, 1, "Error Creating Box"));
  EXPECT_TRUE(t.Shows(4, 1, "PRESS SPACE BAR TO CONTINUE."));

  // The message waits for the space bar, and the box menu follows it.
  t.keys.Key(F(6)).Type("IN").Key(kEnter).Key(kSpace);
  AtBoxMenu();
  EXPECT_TRUE(t.Shows(5, 12, "Electronic Filing System"));
}

// Makes the data directory read-only and tries to create a box there. Root ignores file
// modes, so as root the attempt runs in a child that has given up its privileges.
TEST_F(BoxMenuTest, ARefusedDirectoryGivesTheCodesMessageAndErrorCreatingBox) {
  // Reading and searching stay allowed, so that the refusal comes from making the directory and
  // not from reaching it.
  const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(t.Path("MAIL"), readOnly);
  // The result is a plain bool because a failed expectation in a forked child would not be counted
  // in the parent; the child passes it on as its exit status.
  auto attempt = [&] {
    t.keys.Key(F(6)).Type("NEW").Key(kEnter);
    AtBoxMenu();
    // Either message is accepted for the refusal, but the second line and the missing directory
    // are required with both.
    const bool codeShown =
        t.Shows(1, 1, "  DISK WRITE PROTECTED  ") || t.Shows(1, 1, "  PATH / FILE ACCESS ERROR  ");
    return codeShown && t.Shows(3, 1, "Error Creating Box") && !fs::exists(Path("NEW.BOX"));
  };
  if (geteuid() != 0) {
    EXPECT_TRUE(attempt()) << t.Dump();
    return;
  }
  // Root ignores file modes: the attempt runs in a child that has given up its privileges.
  fs::permissions(t.root, fs::perms::all);
  // The temporary root was opened to all just before, since the unprivileged user of the child
  // must still pass through it to reach the drive.
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // The group goes first: once the user id is no longer root's, the process may not change its
    // group. If either call fails the attempt is skipped, as it would prove nothing with root's
    // rights.
    const bool dropped = setgid(65534) == 0 && setuid(65534) == 0;
    // _exit leaves without running destructors or exit handlers, so the child does not clean up
    // the temporary drive or report test results in the parent's place.
    _exit(dropped && attempt() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // The exit status has a meaning only if the child ended by itself; one killed by a signal fails
  // here too.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "creating a box in a read-only directory as uid 65534 did not show the code's message "
         "and \"Error Creating Box\"";
}

class PurgeTest : public BoxMenuTest {
 protected:
  // Purges box number n of the list, answering the question with `answer`.
  Ended Purge(const std::string& number, const std::string& answer) {
    // The number is ended with Enter, but the answer is a single key. With the three fixed boxes
    // present, a box made by a test is number 4.
    t.keys.Key(F(9)).Type(number).Key(kEnter).Key(answer);
    return AtBoxMenu();
  }
};

TEST_F(PurgeTest, PurgingTheInBoxDeletesItsFilesAndKeepsTheDirectory) {
  Message("IN.BOX", "MSG1", {"From:   a"});
  Message("IN.BOX", "MSG2", {"From:   b"});
  Purge("1", "y");
  EXPECT_TRUE(t.Shows(1, 1, "BOX NAME = IN BOX"));
  EXPECT_TRUE(t.Shows(2, 1, "Are you sure you want to purge this BOX (Y/N)"));
  EXPECT_TRUE(t.Shows(3, 1, "Box has been purged."));
  EXPECT_TRUE(t.Shows(4, 1, "PRESS SPACE BAR TO CONTINUE."));
  // A fixed box loses its files but not its directory; a user box loses both.
  EXPECT_TRUE(fs::is_directory(Path("IN.BOX")));
  EXPECT_TRUE(fs::is_empty(Path("IN.BOX")));
}

TEST_F(PurgeTest, PurgingAnEmptyUserBoxRemovesItWithoutAnError) {
  fs::create_directories(Path("OLD.BOX"));
  Purge("4", "Y");
  EXPECT_TRUE(t.Shows(3, 1, "Box has been purged."));
  EXPECT_FALSE(fs::exists(Path("OLD.BOX")));
  t.keys.Key(kSpace);
  Run(Screen::BoxMenu);
}

TEST_F(PurgeTest, AUserBoxWithFilesLosesThemAndItsDirectory) {
  Message("OLD.BOX", "A", {"x"});
  Purge("4", "y");
  EXPECT_FALSE(fs::exists(Path("OLD.BOX")));
}

TEST_F(PurgeTest, AnythingButYesChangesNothing) {
  Message("OLD.BOX", "A", {"x"});
  // Nothing changes between the rounds, so OLD BOX is still number 4 each time.
  for (const std::string& answer : {std::string("N"), kEnter, std::string("n")}) {
    Purge("4", answer);
    EXPECT_TRUE(t.Shows(5, 12, "Electronic Filing System"));
    EXPECT_EQ(t.ReadBytes("MAIL/OLD.BOX/A"), "x\r\n");
  }
}

// The files are deleted before the directory is removed. SUB is not a file, so it stays and makes
// the removal fail after A is already gone.
TEST_F(PurgeTest, ABoxThatStillHoldsADirectoryReportsErrorPurgingBox) {
  Message("OLD.BOX", "A", {"x"});
  fs::create_directories(Path("OLD.BOX/SUB"));
  Purge("4", "y");
  EXPECT_TRUE(t.Shows(3, 1, "Error Purging Box"));
  EXPECT_FALSE(fs::exists(Path("OLD.BOX/A")));  // what was deleted stays deleted
}

}  // namespace
}  // namespace boxer_tests
