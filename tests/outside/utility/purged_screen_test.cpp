// F6 of the disk utilities: the purged messages still kept, one brought back into its box
// (renamed when its name has been taken since), and the purged mail in the table of boxes and
// in the backup.
#include <gtest/gtest.h>

#include "mailstore/purged_mail.h"
#include "outside/outside_support.h"
#include "outside/utility/backup.h"
#include "outside/utility/utility.h"

namespace outside_tests {
namespace {

using host::keys::F;
using host::keys::kEnter;

// Messages are written into boxes and purged through the mail store itself, then scripted keys
// open the list, pick from it and leave it. The checks compare the screen with the files on the
// test's drive. Purges have to be made before Run, which plays the queued keys until they run out
// or the utilities start another program. The drive lives as long as the test, so a second Run in
// the same test sees what the first one changed.
class PurgedScreen : public ::testing::Test {
 protected:
  PurgedScreen() {
    InstallSuite(t);
    WriteParameters(t);
    for (const char* box : {"IN.BOX", "OUT.BOX", "SENT.BOX"})
      fs::create_directories(t.Path(std::string("MAIL/") + box));
  }
  // A message put into a box and purged from it on the date.
  void Purged(const std::string& box, const std::string& name,
              const std::vector<std::string>& lines, const std::string& date) {
    t.WriteLines("MAIL/" + box + "/" + name, lines);
    // The time is fixed so that a purge's directory can be foretold: 01-14-1988 at 09:15:00 gives
    // 19880114-091500-1 below MAIL\PURGED.
    mailstore::PurgeKeeper(*t.dosfs, "C:\\MAIL", date, "09:15:00").Keep(box, name);
  }
  Ended Run() {
    return RunToEnd([&] { utility::RunUtility(*t.host, SignedOnRecord(), "/tmp"); });
  }
  testing_support::TestHost t;
};

TEST_F(PurgedScreen, NothingKeptIsSaidWithTheKeysThatLeave) {
  t.keys.Key(F(6));
  EXPECT_TRUE(Run().scriptRanOut);
  EXPECT_TRUE(NoticeSays(t, "No purged message is kept.")) << t.Dump();
  EXPECT_TRUE(NoticeSays(t, "kept 30 days after their purge"));
  EXPECT_TRUE(t.Shows(25, 1, "[SPACE] [ENTER] [ESC]"));
  EXPECT_TRUE(t.Shows(25, 68, "[F10] RETURN"));
  // Each of them leaves for the utilities' menu, where F10 goes back to the main menu; any
  // other key beeps.
  for (const std::string& leave : {F(10), host::keys::kEsc, kEnter, std::string(" ")}) {
    SCOPED_TRACE(testing::PrintToString(leave));
    // The count runs on from one Run to the next, so it is cleared for each key tried.
    t.screen.beeps = 0;
    // The "x" is the one key that should beep; the leaving key then closes the notice, and the
    // last F10 leaves the menu. A leaving key that was refused would make a second beep.
    t.keys.Key(F(6)).Key("x").Key(leave).Key(F(10));
    const Ended ended = Run();
    ASSERT_TRUE(ended.start) << t.Dump();
    EXPECT_EQ(ended.start->program, "WIREPOST");
    EXPECT_EQ(t.screen.beeps, 1);
  }
}

TEST_F(PurgedScreen, TheKeptMessagesAreListedNewestFirst) {
  // Purged first but dated earlier, so the expected order is the reverse of the order in which the
  // two were filed.
  Purged("IN.BOX", "IN011588.001", {"From:   BOB", "Subj:   Lunch", "Text: "}, "01-10-1988");
  Purged("OUT.BOX", "OUT.007", {"From:   ME", "To:     EVE", "Subj:   Budget", "Text: "},
         "01-14-1988");
  t.keys.Key(F(6));
  EXPECT_TRUE(Run().scriptRanOut);
  EXPECT_TRUE(t.Shows(1, 1, " PURGED MESSAGES: 2, EACH KEPT 30 DAYS "));
  EXPECT_TRUE(
      t.Shows(2, 1, "   # PURGED ON   BOX          MESSAGE       FROM OR TO          SUBJECT"));
  // The OUT.BOX message shows its recipient, EVE, and not its sender; the IN.BOX one below shows
  // its sender, BOB.
  EXPECT_TRUE(
      t.Shows(4, 1, "   1 01-14-1988  OUT BOX      OUT.007       EVE                 Budget"));
  EXPECT_TRUE(
      t.Shows(5, 1, "   2 01-10-1988  IN BOX       IN011588.001  BOB                 Lunch"));
  EXPECT_TRUE(t.Shows(24, 1, "Number of the message to bring back: "));
}

TEST_F(PurgedScreen, APickedMessageGoesBackIntoItsBox) {
  Purged("IN.BOX", "MSG1", {"From:   BOB", "Subj:   Lunch", "Text: ", "see you"}, "01-14-1988");
  t.keys.Key(F(6)).Type("1").Key(kEnter);
  EXPECT_TRUE(Run().scriptRanOut);
  EXPECT_TRUE(NoticeSays(t, "MSG1 is back in IN BOX.")) << t.Dump();
  EXPECT_EQ(t.ReadLines("MAIL/IN.BOX/MSG1"),
            (std::vector<std::string>{"From:   BOB", "Subj:   Lunch", "Text: ", "see you"}));
  // After the space bar the list again, empty now.
  Purged("IN.BOX", "MSG2", {"two"}, "01-14-1988");
  // MSG1 went back in the run before, so MSG2 is the only entry and again has number 1.
  t.keys.Key(F(6)).Type("1").Key(kEnter).Key(" ");
  Run();
  EXPECT_TRUE(NoticeSays(t, "No purged message is kept.")) << t.Dump();
  EXPECT_TRUE(t.Exists("MAIL/IN.BOX/MSG2"));
}

TEST_F(PurgedScreen, ATakenNameIsRenumberedAndTheOtherFileStays) {
  Purged("IN.BOX", "IN011588.001", {"From:   BOB", "Subj:   old"}, "01-14-1988");
  // Written after the purge, which had freed the name; the message brought back then has to take
  // the next number, .002.
  t.WriteLines("MAIL/IN.BOX/IN011588.001", {"From:   EVE", "Subj:   new"});
  t.keys.Key(F(6)).Type("1").Key(kEnter);
  Run();
  EXPECT_TRUE(NoticeSays(t, "IN011588.001 is back in IN BOX as IN011588.002")) << t.Dump();
  EXPECT_EQ(t.ReadLines("MAIL/IN.BOX/IN011588.001"),
            (std::vector<std::string>{"From:   EVE", "Subj:   new"}));
  EXPECT_EQ(t.ReadLines("MAIL/IN.BOX/IN011588.002"),
            (std::vector<std::string>{"From:   BOB", "Subj:   old"}));
}

TEST_F(PurgedScreen, AMessageThatCannotGoBackStaysKept) {
  Purged("WORK.BOX", "NOTE", {"x"}, "01-14-1988");
  // The box has to exist for the purge and is replaced only afterwards. With a plain file under
  // its name, the directory cannot be made again.
  fs::remove_all(t.Path("MAIL/WORK.BOX"));
  t.WriteBytes("MAIL/WORK.BOX", "a file where its box was");
  t.keys.Key(F(6)).Type("1").Key(kEnter);
  Run();
  EXPECT_TRUE(NoticeSays(t, "NOTE cannot be brought back into WORK BOX")) << t.Dump();
  EXPECT_TRUE(NoticeSays(t, "It stays among the purged messages."));
  EXPECT_EQ(mailstore::ListPurged(*t.dosfs, "C:\\MAIL").size(), 1u);
}

TEST_F(PurgedScreen, LineSixteenSetsTheDaysAndOlderPurgesAreForgotten) {
  // Writes the parameter file of the fixture anew, with a term of 3 days.
  WriteParameters(t, {{16, "3"}});
  // Four days old on 01-15, so past the term of 3; RECENT, purged on 01-12, is exactly three days
  // old and still kept.
  Purged("IN.BOX", "OLD", {"x"}, "01-11-1988");  // the fake clock's date is 01-15-1988
  Purged("IN.BOX", "RECENT", {"x"}, "01-12-1988");
  t.keys.Key(F(6));
  Run();
  EXPECT_TRUE(t.Shows(1, 1, " PURGED MESSAGES: 1, EACH KEPT 3 DAYS "));
  EXPECT_TRUE(t.Shows(4, 1, "   1 01-12-1988  IN BOX       RECENT"));
  // The run removes the expired purge from the drive and does not merely leave it off the list.
  EXPECT_FALSE(t.Exists("MAIL/PURGED/19880111-091500-1"));
}

TEST_F(PurgedScreen, TheTableOfBoxesAndTheBackupCountThePurgedMail) {
  t.WriteBytes("MAIL/IN.BOX/MSG1", std::string(100, 'a'));
  Purged("IN.BOX", "MSG2", {"12345678"}, "01-14-1988");
  Purged("IN.BOX", "MSG3", {"1234"}, "01-14-1988");
  t.keys.Key(F(2));
  Run();
  EXPECT_TRUE(ScreenHas(t, "3 BOXES                1            100")) << t.Dump();
  // The two texts have 8 + 4 = 12 characters; the other 4 bytes are two more in each file as
  // WriteLines stores it.
  EXPECT_TRUE(ScreenHas(t, "PURGED, KEPT           2             16"));

  fs::create_directories(t.Path("backups"));
  t.keys.Key(F(4)).Key(kEnter);
  // Called directly because Run passes /tmp, while this backup has to land in the test's own
  // directory.
  RunToEnd([&] { utility::RunUtility(*t.host, SignedOnRecord(), t.Path("backups").string()); });
  EXPECT_TRUE(NoticeSays(t, "It holds the 2 purged messages kept for restoring as well."))
      << t.Dump();
  const std::string list = t.Path("list.txt").string();
  // The paths go in as $1 and $2, so the shell does not split or expand them; the "sh" before them
  // only fills $0.
  ASSERT_EQ(RunForReal({"/bin/sh", "-c", "tar -tf \"$1\" > \"$2\"", "sh",
                        t.Path("backups/WIREPOST-1988-01-15.TAR").string(), list}),
            0);
  EXPECT_NE(t.ReadBytes("list.txt").find("MAIL/PURGED/19880114-091500-1/IN.BOX/MSG2"),
            std::string::npos)
      << t.ReadBytes("list.txt");
}

}  // namespace
}  // namespace outside_tests
