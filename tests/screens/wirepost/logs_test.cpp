/*
 * Covers the log menu: showing, printing and purging the activity log and the status log. Most
 * tests write a log under MAIL, play keys from the main menu and then look at the screen, at the
 * file that stands in for the printer, or at the log itself. Pages and messages that are gone by
 * the end of a run are caught by a hook called at each keyboard poll. Where the program carries on
 * after an error depends on the operation that failed, so the failure tests check the next screen
 * as well as the message. The permission tests run in a child process as an ordinary user.
 */
#include <set>

#include "support/fs_helpers.h"
#include "wirepost/error_handler.h"
#include "wirepost_fixture.h"

namespace wirepost_test {
namespace {

using host::keys::F;
using wirepost::Location;
using wirepost::Screen;

class Logs : public WirepostTest {
 protected:
  Logs() {
    SignedOn();
    // Printer output goes to a file in the test's own directory, where Printed reads it back byte
    // for byte.
    t.settings.printers[1] = t.Path("printer.out").string();
  }
  // Records of 80 characters: "record n" padded.
  static std::vector<std::string> Records(int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) {
      std::string r = "record " + std::to_string(i);
      // At 80 characters a record fills a screen row exactly, so record n of the first page stands
      // on row n + 5.
      r.resize(80, '.');
      out.push_back(r);
    }
    return out;
  }
  bool LogMenuShown() const { return t.Shows(2, 21, " ACTIVITY & STATUS LOG "); }
  std::string Printed() const { return t.ReadBytes("printer.out"); }
};

TEST_F(Logs, MenuLayout) {
  // The letter a is no choice in this menu, and it accounts for the single beep expected below.
  t.keys.Key(F(6)).Type("a");
  Run();
  EXPECT_TRUE(LogMenuShown()) << t.Dump();
  EXPECT_TRUE(t.Shows(4, 21, "│F1 │ Help"));
  EXPECT_TRUE(t.Shows(7, 48, "│F4 │ Display Status Log"));
  EXPECT_TRUE(t.Shows(13, 21, "│F7 │ Purge Activity Log"));
  EXPECT_TRUE(t.Shows(16, 48, "│F10│ Return to Main Menu"));
  EXPECT_EQ(t.CellAt(7, 21).fg, kit::LightCyan);
  EXPECT_EQ(t.CellAt(3, 19).fg, kit::Yellow) << "the frame";
  EXPECT_EQ(t.screen.beeps, 1) << "an unknown key beeps";
}

TEST_F(Logs, MissingLogIsCreatedEmptyAndShownWithItsHeadings) {
  t.keys.Key(F(6)).Key(F(3));
  Run();
  EXPECT_TRUE(t.Exists("MAIL/WPOST.LOG"));
  // The log is created with no bytes at all, not even a line end.
  EXPECT_EQ(t.ReadBytes("MAIL/WPOST.LOG"), "");
  EXPECT_TRUE(t.Shows(1, 1, Repeat(79, "═")));
  EXPECT_TRUE(t.Shows(2, 23, "  A C T I V I T Y     L O G   "));
  EXPECT_TRUE(t.Shows(4, 1, "SYSTEM NAME      DATE       TIME     CAP. NAME"));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 4, 1, 11, kit::Yellow, kit::Black));
  EXPECT_TRUE(t.Shows(25, 1, "PRESS SPACE BAR TO RETURN TO PREVIOUS MENU."));
  EXPECT_EQ(t.Row(6), std::string(80, ' '));

  t.keys.Key(" ").Key(F(7)).Key("Y");
  // This run enters at the log menu. It deletes the file that merely showing the log created.
  Run(Screen::LogMenu);
  EXPECT_FALSE(t.Exists("MAIL/WPOST.LOG")) << "purging it afterwards succeeds";
  EXPECT_TRUE(LogMenuShown());
}

TEST_F(Logs, StatusLogHeading) {
  t.WriteLines("MAIL/STATUS.LOG", {"short one", "two"});
  t.keys.Key(F(6)).Key(F(4));
  Run();
  EXPECT_TRUE(t.Shows(2, 26, "  S T A T U S    L O G   "));
  EXPECT_TRUE(t.Shows(4, 1, "Seq     Date/Time           Subject                    Msg"));
  EXPECT_EQ(t.CellAt(4, 1).fg, kit::Brown);
  // Records are written one after another with no line break, so a new row begins only when the 80
  // columns are full.
  EXPECT_TRUE(t.Shows(6, 1, "short onetwo")) << "a short record runs on into the next";
}

TEST_F(Logs, SeventeenRecordsFillOnePageThenThePrompt) {
  // 17 records fill rows 6 to 22, one full page. The prompt comes even though nothing is left, x
  // does not answer it, and the space leads to a last page without records.
  t.WriteLines("MAIL/WPOST.LOG", Records(17));
  t.keys.Key(F(6)).Key(F(3)).Key("x").Key(" ");
  bool fullPage = false;
  // The full page is replaced before the run ends, so it has to be recognised while the prompt is
  // waiting for a key.
  snoop.onPoll = [&] {
    if (t.Shows(25, 1, "More...            Press SPACE BAR to continue, or Press F10") &&
        t.Shows(6, 1, "record 1.") && t.Shows(22, 1, "record 17.") && t.CellAt(25, 1).blink)
      fullPage = true;
  };
  Run();
  EXPECT_TRUE(fullPage);
  EXPECT_EQ(t.Row(6), std::string(80, ' ')) << t.Dump();
  EXPECT_TRUE(t.Shows(25, 1, "PRESS SPACE BAR TO RETURN TO PREVIOUS MENU."));
}

TEST_F(Logs, F10AtThePagePromptReturnsToTheLogMenu) {
  // 40 records make pages of 17, 17 and 6. The space turns to the second page, and F10 leaves from
  // its prompt with records still unseen.
  t.WriteLines("MAIL/WPOST.LOG", Records(40));
  t.keys.Key(F(6)).Key(F(3)).Key(" ").Key(F(10));
  Run();
  EXPECT_TRUE(LogMenuShown()) << t.Dump();
}

TEST_F(Logs, ControlBytesAndLongRecordsStayOnTheirPages) {
  // The length is given because the string holds a NUL, which would otherwise end it after the A.
  // The escape sequences would clear the screen and set the title if they reached a terminal as
  // they are.
  std::string odd = std::string("A\0B\x1b[2J\x1b]0;x\a", 13);
  t.WriteLines("MAIL/WPOST.LOG", {odd, std::string(5000, 'L'), "last"});
  t.keys.Key(F(6)).Key(F(3));
  for (int i = 0; i < 3; ++i) t.keys.Key(" ");
  int pages = 0;
  bool firstPageHasTheBytes = false;
  snoop.onPoll = [&] {
    // Polls without the page prompt are passed over. One space answers each prompt, so the polls
    // counted here equal the full pages: 3 pages of 17 rows take 51 of the 63, and 12 are left for
    // the last page.
    if (!t.Shows(25, 1, "More...")) return;
    if (++pages == 1) firstPageHasTheBytes = t.Shows(6, 1, odd);
    // The headings must be in place on each page; a long record that scrolled the screen would
    // push them away.
    EXPECT_TRUE(t.Shows(2, 23, "  A C T I V I T Y     L O G   ")) << pages;
    EXPECT_TRUE(t.Shows(5, 1, "-----------")) << pages;
  };
  Run();
  EXPECT_TRUE(firstPageHasTheBytes) << "NUL and ESC are glyphs in their cells";
  EXPECT_EQ(pages, 3) << "5,017 characters fill 63 rows: three full pages";
  EXPECT_TRUE(t.Shows(2, 23, "  A C T I V I T Y     L O G   "));
  EXPECT_TRUE(t.Shows(25, 1, "PRESS SPACE BAR TO RETURN"));
}

TEST_F(Logs, PrintedPageHeadByteForByte) {
  // The head carries the date and time, so the clock is fixed to make the output comparable byte
  // for byte.
  t.clock.Set("03-07-1988", "14:05:09");
  t.WriteLines("MAIL/WPOST.LOG", {"rec one", "rec two"});
  t.keys.Key(F(6)).Key(F(5));
  Run();
  std::string dateItem = " DATE: 03-07-1988";
  // The date item is 17 characters long and is filled with 25 blanks, which puts TIME at offset 42
  // of its line.
  dateItem.resize(42, ' ');
  std::string expected = std::string(58, '-') + "\r\n ACTIVITY LOG\r\n" + dateItem +
                         "TIME: 14:05:09\r\n" + std::string(58, '-') + "\r\n\r\n\r\n\r\n" +
                         "SYSTEM NAME      DATE      TIME      CAP. NAME                  "
                         "ACTIVITY\r\n"
                         "-----------   ----------  --------   ----------            "
                         "--------------------\r\n"
                         "rec one\r\nrec two\r\n\f";
  EXPECT_EQ(Printed(), expected);
  EXPECT_EQ(expected.find("TIME: ") - expected.find(" DATE"), 42u);
  EXPECT_TRUE(LogMenuShown());
}

TEST_F(Logs, EmptyStatusLogStillPrintsItsHeadAndFormFeed) {
  t.keys.Key(F(6)).Key(F(6));
  Run();
  std::string out = Printed();
  // The head opens with 58 dashes, so offset 58 is the line end after them: 2 bytes of it and the
  // 11 of the title make 13.
  EXPECT_EQ(out.substr(58, 13), "\r\n STATUS LOG");
  EXPECT_EQ(out.find("SYSTEM NAME"), std::string::npos);
  // Three line ends and the form feed are 7 bytes. Nothing may stand between the head and the form
  // feed when the log is empty.
  EXPECT_EQ(out.substr(out.size() - 7), "\r\n\r\n\r\n\f");
}

TEST_F(Logs, F10WhilePrintingStopsWithoutAFormFeed) {
  t.WriteLines("MAIL/STATUS.LOG", {"one", "two", "three", "four"});
  // The pause holds F10 back for two polls, long enough for two records to be printed. The key is
  // then noticed before the third, so printing can be stopped between records.
  t.keys.Key(F(6)).Key(F(6)).Wait(2).Key(F(10));
  Run();
  std::string out = Printed();
  EXPECT_NE(out.find("one\r\ntwo\r\n"), std::string::npos);
  EXPECT_EQ(out.find("three"), std::string::npos);
  EXPECT_EQ(out.find('\f'), std::string::npos);
  EXPECT_TRUE(LogMenuShown());
}

TEST_F(Logs, PrintedControlBytesAndLongLinesGoOutAsTheyAre) {
  // The explicit length keeps the bytes after the NUL, as the printer must receive them too.
  std::string odd = std::string("A\0B\x1b[2J", 7);
  t.WriteLines("MAIL/STATUS.LOG", {odd, std::string(500, 'L')});
  t.keys.Key(F(6)).Key(F(6));
  Run();
  std::string out = Printed();
  EXPECT_NE(out.find(odd + "\r\n"), std::string::npos);
  // A printed line is broken after 233 characters, so 500 come out as 233, 233 and 34.
  EXPECT_NE(out.find("\r\n" + std::string(233, 'L') + "\r\n" + std::string(233, 'L') + "\r\n" +
                     std::string(34, 'L') + "\r\n\f"),
            std::string::npos);
}

TEST_F(Logs, PurgeAnsweredOtherThanYKeepsTheLog) {
  t.WriteLines("MAIL/WPOST.LOG", {"keep me"});
  t.keys.Key(F(6)).Key(F(7));
  WatchFor(25, 16, "  ARE YOU SURE YOU WANT TO PURGE THE LOG (Y/N) ?   ");
  // N refuses the purge of the activity log, then F8 asks about the status log and Enter refuses
  // that. There is no status log, so an Enter taken as yes would end in FILE NOT FOUND and at the
  // main menu, not at the log menu.
  t.keys.Key("N").Key(F(8)).Key(host::keys::kEnter);
  Run();
  EXPECT_GT(sightings, 0);
  EXPECT_EQ(t.ReadLines("MAIL/WPOST.LOG"), std::vector<std::string>{"keep me"});
  EXPECT_TRUE(LogMenuShown());
}

TEST_F(Logs, PurgingALogThatIsNotThereIsFileNotFound) {
  // Purging does not create a missing log first, as showing it does; the error leads to the main
  // menu.
  t.keys.Key(F(6)).Key(F(8));
  WatchFor(1, 1, "FILE NOT FOUND");
  t.keys.Key("y");
  Run();
  EXPECT_GT(sightings, 0);
  EXPECT_TRUE(MainMenuShown());
}

TEST_F(Logs, NotFoundMessagesAndWhereEachCarriesOn) {
  // Brings the program up to the main menu before the error handler is called directly.
  Run();
  struct Case {
    Location location;
    const char* message;
    Screen next;
  } cases[] = {
      {Location::OpenActivityLogToShow, "Activity Log Not Found.", Screen::LogMenu},
      {Location::OpenActivityLogToPrint, "Activity Log Not Found.", Screen::LogMenu},
      {Location::OpenStatusLogToShow, "Status Log Not Found.", Screen::MainMenu},
      {Location::OpenStatusLogToPrint, "Status Log Not Found.", Screen::LogMenu},
      {Location::CreateStatusLogToShow, "PATH NOT FOUND", Screen::LogMenu},
      {Location::CreateActivityLog, "PATH NOT FOUND", Screen::MainMenu},
      {Location::OpenPrinter, "PATH NOT FOUND", Screen::MainMenu},
  };
  // The error code is 76 in every case, so the location alone decides the message and the next
  // screen. Opening a log for showing or printing has its own wording; the other locations give
  // the general one.
  for (const auto& c : cases) {
    WatchFor(1, 1, c.message);
    sightings = 0;
    EXPECT_EQ(wirepost::ErrorHandler(state, 76, c.location), c.next) << c.message;
    EXPECT_GT(sightings, 0) << c.message;
  }
}

TEST_F(Logs, MissingDataDirectoryFailsTheCreationAndReturnsToTheMainMenu) {
  // Without its directory the log cannot be created when printing asks for it, which is the
  // CreateActivityLog case of the table above met in a real run.
  std::filesystem::remove_all(t.Path("MAIL"));
  t.keys.Key(F(6)).Key(F(5));
  WatchFor(1, 1, "PATH NOT FOUND");
  Run();
  EXPECT_GT(sightings, 0);
  EXPECT_TRUE(MainMenuShown());
}

// Printers that fail in their different ways: a printer message, the main menu, no hang.
TEST_F(Logs, FailingPrinters) {
  t.WriteLines("MAIL/WPOST.LOG", {"a record"});
  std::filesystem::create_directories(t.Path("printer-dir"));
  // A directory cannot be opened for writing, /dev/full opens but refuses the data as if the disk
  // were full, and the last is a command that exits with a failure.
  const std::string printers[] = {t.Path("printer-dir").string(), "/dev/full", "|exit 1"};
  // The failures arise at different moments, so any one of these messages will do; an error about
  // files or paths will not.
  const std::set<std::string> printerMessages = {"DEVICE TIMEOUT", "DEVICE FAULT", "OUT OF PAPER",
                                                 "DEVICE I/O ERROR", "DEVICE UNAVAILABLE"};
  for (const auto& printer : printers) {
    SCOPED_TRACE(printer);
    t.settings.printers[1] = printer;
    t.keys.Key(F(6)).Key(F(5));
    std::string message;
    snoop.onPoll = [&] {
      // An error message is recognised by its white background and a first character that is not
      // blank. The last one seen is kept, without the blanks that fill the row.
      if (t.CellAt(1, 1).bg == kit::White && t.CellAt(1, 1).ch != ' ') {
        message = t.Row(1);
        message.erase(message.find_last_not_of(' ') + 1);
      }
    };
    Run();
    EXPECT_EQ(printerMessages.count(message), 1u) << message;
    EXPECT_TRUE(MainMenuShown());
  }
}

}  // namespace
}  // namespace wirepost_test

namespace wirepost_test {
namespace {

// Purging a log on a write-protected data directory fails: the code's message, the main menu,
// and the log still there. Root may delete anything, so the run happens as an ordinary user.
TEST_F(Logs, PurgeOnAWriteProtectedDirectoryKeepsTheLog) {
  t.WriteLines("MAIL/WPOST.LOG", {"keep me"});
  namespace fs = std::filesystem;
  // The ordinary user has to get through the test's directory to reach MAIL.
  fs::permissions(t.root, fs::perms::all);
  // Deleting a file needs write permission on its directory, not on the file, so it is MAIL that
  // loses it. Reading and searching stay allowed so that the log can still be found.
  fs::permissions(t.Path("MAIL"), fs::perms::owner_read | fs::perms::owner_exec |
                                      fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
  t.keys.Key(F(6)).Key(F(7)).Key("y");
  // What the child changes in memory does not come back, so the outcome is passed on as the
  // returned number and judged outside.
  int result = testing_support::RunUnprivileged([&] {
    bool messageSeen = false;
    snoop.onPoll = [&] {
      if (t.Shows(1, 1, "PATH / FILE ACCESS ERROR") || t.Shows(1, 1, "DISK WRITE ERROR"))
        messageSeen = true;
    };
    Run();
    if (!messageSeen) return 1;
    if (!MainMenuShown()) return 2;
    return 0;
  });
  ASSERT_NE(result, -1) << "could not give up root";
  EXPECT_EQ(result, 0) << "1: no message, 2: not back at the main menu";
  // The owner gets full access again, so that the log can be read here and the directory removed
  // afterwards.
  fs::permissions(t.Path("MAIL"), fs::perms::owner_all);
  EXPECT_EQ(t.ReadLines("MAIL/WPOST.LOG"), std::vector<std::string>{"keep me"});
}

// A log the user may read but not write is shown as it is; one that cannot be read is not
// found, and each log carries on where its message says. Root reads anything, so the runs
// happen as an ordinary user.
TEST_F(Logs, PermissionsOfAnExistingLog) {
  namespace fs = std::filesystem;
  fs::permissions(t.root, fs::perms::all);
  // Nobody may write, so a program that insisted on opening the log for both reading and writing
  // would fail to show it.
  const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  struct Case {
    const char* name;
    const char* log;
    fs::perms mode;
    std::string key;
    const char* message;  // nullptr: the log is shown
    bool logMenuAfter;
  } cases[] = {
      {"read-only activity log", "MAIL/WPOST.LOG", readOnly, F(3), nullptr, true},
      {"read-only status log", "MAIL/STATUS.LOG", readOnly, F(4), nullptr, true},
      {"unreadable activity log shown", "MAIL/WPOST.LOG", fs::perms::owner_write, F(3),
       "Activity Log Not Found.", true},
      {"unreadable activity log printed", "MAIL/WPOST.LOG", fs::perms::owner_write, F(5),
       "Activity Log Not Found.", true},
      {"unreadable status log shown", "MAIL/STATUS.LOG", fs::perms::owner_write, F(4),
       "Status Log Not Found.", false},
      {"unreadable status log printed", "MAIL/STATUS.LOG", fs::perms::owner_write, F(6),
       "Status Log Not Found.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both logs are deleted, not overwritten, because the last case may have left a file that an
    // ordinary user cannot write to. Removing one that is not there is no error.
    fs::remove(t.Path("MAIL/WPOST.LOG"));
    fs::remove(t.Path("MAIL/STATUS.LOG"));
    t.WriteLines(c.log, {"the only record"});
    fs::permissions(t.Path(c.log), c.mode);
    int result = testing_support::RunUnprivileged([&] {
      t.keys.Key(F(6)).Key(c.key);  // in the child, so that the next case starts afresh
      // A log that is shown waits for the space before the menu returns; a message runs its course
      // without it.
      if (!c.message) t.keys.Key(" ");
      bool messageSeen = false, recordSeen = false;
      snoop.onPoll = [&] {
        if (c.message && t.Shows(1, 1, c.message)) messageSeen = true;
        if (t.Shows(6, 1, "the only record")) recordSeen = true;
      };
      Run();
      // A case with a message must have shown it, and a case without one must have shown the
      // record instead.
      if (c.message ? !messageSeen : !recordSeen) return 1;
      // An unreadable status log that was to be shown is the one case that goes on at the main
      // menu, in agreement with the table of locations above.
      if (c.logMenuAfter ? !LogMenuShown() : !MainMenuShown()) return 2;
      return 0;
    });
    ASSERT_NE(result, -1) << "could not give up root";
    EXPECT_EQ(result, 0) << "1: no message or no record, 2: not where the log carries on";
    // Readable again, so that an ordinary user running the test can see it is unchanged.
    fs::permissions(t.Path(c.log), fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(t.ReadLines(c.log), std::vector<std::string>{"the only record"});
  }
}

}  // namespace
}  // namespace wirepost_test
