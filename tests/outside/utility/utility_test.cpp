// UTILITY: the table of boxes, the removal of empty out-box files, the dated backup, and the
// way back to the main menu.
#include "outside/utility/utility.h"

#include <gtest/gtest.h>

#include "outside/outside_support.h"
#include "outside/utility/backup.h"
#include "outside/utility/box_survey.h"

namespace outside_tests {
namespace {

using host::keys::F;

// The fixture lays out boxes with known sizes and some entries that must not be counted or
// removed: a directory inside a box, a directory without the .BOX ending, and an empty file whose
// name only resembles an out-box name. Some tests call the survey, the clean-up list and the
// backup directly; others queue keys and go through Run(), which starts the whole utility at its
// menu. Each Run() begins at the menu again, so the function key has to be queued every time. The
// files stay between runs of one test.
class Utility : public ::testing::Test {
 protected:
  Utility() {
    InstallSuite(t);
    WriteParameters(t);
    t.WriteBytes("MAIL/IN.BOX/MSG1", std::string(100, 'a'));
    t.WriteBytes("MAIL/IN.BOX/MSG2", std::string(50, 'b'));
    t.WriteBytes("MAIL/OUT.BOX/OUT.003", "");
    t.WriteBytes("MAIL/OUT.BOX/OUT.004", "From:   BOB\r\n");
    t.WriteBytes("MAIL/OUT.BOX/OUT.005", "");
    t.WriteBytes("MAIL/OUT.BOX/OUTLINE", "");  // empty, but not an out-box name
    fs::create_directories(t.Path("MAIL/SENT.BOX"));
    fs::create_directories(t.Path("MAIL/FRIENDS.BOX/OLD"));
    t.WriteBytes("MAIL/FRIENDS.BOX/NOTE", "12345");
    fs::create_directories(t.Path("MAIL/NOTABOX"));
  }

  // The record can be left out to try a start without the hand-off. The backups directory is only
  // named here; a test that wants a backup written has to create it first.
  Ended Run(const std::optional<kit::HandoffRecord>& record) {
    return RunToEnd([&] { utility::RunUtility(*t.host, record, t.Path("backups").string()); });
  }

  testing_support::TestHost t;
};

TEST_F(Utility, TheSurveyCountsTheMessagesAndBytesOfEveryBox) {
  auto boxes = utility::SurveyBoxes(*t.host, "C:\\MAIL");
  std::map<std::string, std::pair<long, unsigned long long>> seen;
  for (const auto& b : boxes) seen[b.name] = {b.messages, b.bytes};
  // OUT.BOX counts all four of its files, the empty ones too, and its 13 bytes are the one From:
  // line with its line end. FRIENDS.BOX shows 1 because the directory OLD is no message, and
  // NOTABOX does not appear at all.
  std::map<std::string, std::pair<long, unsigned long long>> expected = {
      {"IN.BOX", {2, 150}}, {"OUT.BOX", {4, 13}}, {"SENT.BOX", {0, 0}}, {"FRIENDS.BOX", {1, 5}}};
  EXPECT_EQ(seen, expected);
}

TEST_F(Utility, F2ShowsTheTableOfBoxes) {
  t.keys.Key(F(2));
  Ended ended = Run(SignedOnRecord());
  EXPECT_TRUE(ended.scriptRanOut);
  EXPECT_TRUE(t.Shows(4, 1, "BOX             MESSAGES          BYTES"));
  EXPECT_TRUE(ScreenHas(t, "IN BOX                 2            150"));
  EXPECT_TRUE(ScreenHas(t, "FRIENDS BOX            1              5"));
  // The totals of the four boxes: 2 + 4 + 0 + 1 messages and 150 + 13 + 0 + 5 bytes.
  EXPECT_TRUE(ScreenHas(t, "4 BOXES                7            168"));
  EXPECT_TRUE(t.Shows(25, 1, "PRESS SPACE BAR TO RETURN TO PREVIOUS MENU."));
}

TEST_F(Utility, ALongTableIsShownAPageAtATime) {
  // Sixteen more boxes make 20 with the fixture's four, too many for one page. They are empty, so
  // the totals stay at 7 and 168.
  for (int i = 1; i <= 16; ++i)
    fs::create_directories(t.Path("MAIL/B" + std::to_string(i) + ".BOX"));
  t.keys.Key(F(2));
  Run(SignedOnRecord());
  EXPECT_TRUE(t.Shows(25, 1, "More..."));
  // The totals come after the last box, so they must not show on the first page.
  EXPECT_FALSE(ScreenHas(t, "20 BOXES"));
  t.keys.Key(F(2)).Key(" ");
  Run(SignedOnRecord());
  EXPECT_TRUE(ScreenHas(t, "20 BOXES               7            168")) << t.Dump();
  t.keys.Key(F(2)).Key(F(10));
  Run(SignedOnRecord());
  EXPECT_TRUE(ScreenHas(t, "DISK UTILITIES")) << "F10 at the page prompt: the menu again";
}

TEST_F(Utility, OnlyEmptyOutBoxFilesAreRemovedAndOnlyWhenTheUserAgrees) {
  // This call only lists the candidates and removes nothing. OUT.004 is left out because it has
  // content, OUTLINE because of its name.
  EXPECT_EQ(utility::EmptyOutBoxFiles(*t.host, "C:\\MAIL"),
            (std::vector<std::string>{"OUT.003", "OUT.005"}));

  // The refusal is tried first, while the files still exist; the run with "y" then has the same
  // two to remove.
  t.keys.Key(F(3)).Key("n");
  Run(SignedOnRecord());
  EXPECT_TRUE(t.Exists("MAIL/OUT.BOX/OUT.003")) << "N keeps them";

  t.keys.Key(F(3)).Key("y");
  Ended ended = Run(SignedOnRecord());
  EXPECT_TRUE(ended.scriptRanOut);
  EXPECT_TRUE(NoticeSays(t, "2 empty out-box files were removed.")) << t.Dump();
  EXPECT_FALSE(t.Exists("MAIL/OUT.BOX/OUT.003"));
  EXPECT_FALSE(t.Exists("MAIL/OUT.BOX/OUT.005"));
  EXPECT_TRUE(t.Exists("MAIL/OUT.BOX/OUT.004"));
  EXPECT_TRUE(t.Exists("MAIL/OUT.BOX/OUTLINE"));
}

TEST_F(Utility, ABackupIsADatedTarFileOfTheDataDirectoryAndNeverReplacesOne) {
  fs::create_directories(t.Path("backups"));
  auto first = utility::BackUp(*t.host, "C:\\MAIL", t.Path("backups").string());
  ASSERT_TRUE(first.done) << testing::PrintToString(first.report);
  // Same directory and same date as the first backup, so the plain name is taken and the second
  // archive gets the ending -2.
  auto second = utility::BackUp(*t.host, "C:\\MAIL", t.Path("backups").string());
  ASSERT_TRUE(second.done);
  // The fake clock's date is 01-15-1988.
  EXPECT_TRUE(t.Exists("backups/WIREPOST-1988-01-15.TAR"));
  EXPECT_TRUE(t.Exists("backups/WIREPOST-1988-01-15-2.TAR"));
  // Exactly the two archives may be in the directory; anything else there would be a leftover of
  // the writing.
  EXPECT_EQ(std::distance(fs::directory_iterator(t.Path("backups")), fs::directory_iterator()), 2)
      << "no temporary file is left";

  // The archive holds the data directory under its own name.
  const std::string list = t.Path("list.txt").string();
  // Listed with the system's tar, which shows that the archive can be read without this program.
  // The paths are passed as $1 and $2, so no quoting is needed inside the command.
  ASSERT_EQ(RunForReal({"/bin/sh", "-c", "tar -tf \"$1\" > \"$2\"", "sh",
                        t.Path("backups/WIREPOST-1988-01-15.TAR").string(), list}),
            0);
  const std::string names = t.ReadBytes("list.txt");
  for (const char* name :
       {"MAIL/WPOST.PAR", "MAIL/IN.BOX/MSG1", "MAIL/OUT.BOX/OUT.004", "MAIL/FRIENDS.BOX/NOTE"})
    EXPECT_NE(names.find(name), std::string::npos) << name << "\n" << names;
}

TEST_F(Utility, F4AsksForTheDirectoryAndReportsTheBackup) {
  fs::create_directories(t.Path("backups"));
  // The return key alone accepts the directory offered, which is the backups path that Run()
  // passes.
  t.keys.Key(F(4)).Key("\r");
  Ended ended = Run(SignedOnRecord());
  EXPECT_TRUE(ended.scriptRanOut);
  EXPECT_TRUE(NoticeSays(t, "The mail data in C:\\MAIL is backed up into")) << t.Dump();
  EXPECT_TRUE(t.Exists("backups/WIREPOST-1988-01-15.TAR"));
}

TEST_F(Utility, ABackupThatCannotGoWhereAskedLeavesEverythingAsItWas) {
  // The first target does not exist. The second lies inside C:\MAIL, where the archive would
  // become part of the very data it is copying.
  struct Case {
    const char* target;
    const char* shown;
  } cases[] = {
      {"no-such-dir", "There is no directory"},
      {"MAIL/IN.BOX", "The backup cannot go into the data directory it backs up"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    auto outcome = utility::BackUp(*t.host, "C:\\MAIL", t.Path(c.target).string());
    EXPECT_FALSE(outcome.done);
    ASSERT_FALSE(outcome.report.empty());
    // The report has an order: its first line gives the reason, its last the assurance that
    // nothing was written.
    EXPECT_NE(outcome.report[0].find(c.shown), std::string::npos) << outcome.report[0];
    EXPECT_EQ(outcome.report.back(), "Nothing was written; your mail data is untouched.");
  }
  // Both empty out-box files are still there after the two failed backups.
  EXPECT_EQ(utility::EmptyOutBoxFiles(*t.host, "C:\\MAIL").size(), 2u);
}

TEST_F(Utility, BackupNamesSortByDate) {
  // The clock's month-day-year becomes year-month-day, so sorting by name is sorting by date.
  // Number 1 adds no ending; a higher one is put before .TAR, as -3 in the next line.
  EXPECT_EQ(utility::BackupName("01-15-2026", 1), "WIREPOST-2026-01-15.TAR");
  EXPECT_EQ(utility::BackupName("12-31-1999", 3), "WIREPOST-1999-12-31-3.TAR");
}

TEST_F(Utility, F10GoesBackToTheMainMenuAndOtherKeysBeep) {
  // The one beep expected below belongs to "x"; F10 is a key of the menu and must stay silent.
  t.keys.Key("x").Key(F(10));
  kit::HandoffRecord record = SignedOnRecord();
  Ended ended = Run(record);
  ASSERT_TRUE(ended.start);
  EXPECT_EQ(ended.start->program, "WIREPOST");
  // The record goes back to the main menu exactly as it came in.
  EXPECT_EQ(ended.Record(), record);
  EXPECT_EQ(t.screen.beeps, 1);
}

TEST_F(Utility, AStartWithoutTheHandOffIsRefused) {
  // Puts the cursor at the top left, so the refusal can be looked for at a known place.
  t.display.Locate(1, 1);
  Ended ended = Run(std::nullopt);
  EXPECT_EQ(ended.endStatus, 1);
  EXPECT_TRUE(t.Shows(1, 1, "ILLEGAL ACCESS"));
  // A refused start ends with status 1 and leaves even the empty out-box files in place.
  EXPECT_TRUE(t.Exists("MAIL/OUT.BOX/OUT.003"));
}

}  // namespace
}  // namespace outside_tests
