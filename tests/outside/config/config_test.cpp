// CONFIG on the screen: the form filled in and saved (46 lines, mode 0600, the boxes made),
// the reason shown for a value that cannot be stored, and F10 leaving nothing written.
#include "outside/config/config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "kit/server_password.h"
#include "outside/outside_support.h"

namespace outside_tests {
namespace {

using host::keys::F;
using host::keys::kDel;
using host::keys::kEnter;
using host::keys::kUp;
using testing_support::Repeat;

// Fixture for CONFIG. It writes no parameter file, so a test starts unconfigured unless it calls
// WriteParameters() itself. Where a run ends with scriptRanOut the form is still on the display,
// and many tests stop there on purpose to look at it. Where it ends with a start, the form was
// saved or left.
class Config : public ::testing::Test {
 protected:
  Config() { InstallSuite(t); }

  Ended Run(const std::optional<kit::HandoffRecord>& record) {
    return RunToEnd([&] {
      // The one program that can be found is "sendmail". The name is compared whole, so a command
      // such as "sendmail -t -i" passes only because the form looks up its first word without the
      // arguments.
      config::RunConfig(*t.host, record, [](const std::string& p) { return p == "sendmail"; });
    });
  }

  // The record of the main program's start-up check on a system never configured, started
  // as `wirepost` with no directory.
  static kit::HandoffRecord Unconfigured() { return {}; }

  int Mode(const std::string& relative) {
    struct stat st;
    // Gives the permission bits without the file type, or -1 for a file that is not there, which
    // matches no mode a test expects.
    return stat(t.Path(relative).c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
  }

  testing_support::TestHost t;
};

TEST_F(Config, AFirstConfigurationWritesTheFileMakesTheBoxesAndAsksForThePassword) {
  // Drive C, directory MAIL and printer 1 are offered; the user types a name and a password.
  t.keys.Key(kEnter).Key(kEnter).Key(kEnter).Type("ALICE").Key(kEnter);
  t.keys.Type("open sesame").Key(kEnter).Type("open sesame").Key(F(2));
  Ended ended = Run(Unconfigured());
  ASSERT_TRUE(ended.start) << t.Dump();
  EXPECT_EQ(ended.start->program, "WIREPOST");
  auto record = ended.Record();
  EXPECT_EQ(record->entryAction, "") << "the main program asks for the password";
  EXPECT_EQ(record->dataPath, "C:\\MAIL");

  // With no directory in the record the file goes to the root of the drive, not into MAIL, though
  // the boxes are made under MAIL.
  auto lines = t.ReadLines("WPOST.PAR");
  ASSERT_EQ(lines.size(), 46u);
  EXPECT_EQ(lines[0], "C");
  EXPECT_EQ(lines[1], "MAIL");
  EXPECT_EQ(lines[2], "1");
  EXPECT_EQ(lines[11], "ALICE");
  // The sign-on password is put into capitals before it is encoded, so the case in which it was
  // typed does not matter.
  EXPECT_EQ(lines[12], kit::EncodePassword("OPEN SESAME", 64));
  EXPECT_EQ(lines[45], "NO");
  EXPECT_EQ(Mode("WPOST.PAR"), 0600);
  for (const char* box : {"MAIL/IN.BOX", "MAIL/OUT.BOX", "MAIL/SENT.BOX"})
    EXPECT_TRUE(fs::is_directory(t.Path(box))) << box;
}

TEST_F(Config, TheHelpFileOfTheProgramDirectoryIsCopiedBesideANewParameterFile) {
  t.WriteLines("programs/HELP.FIL", {"1 MAIN MENU", "help text"});
  t.keys.Key(kEnter).Key(kEnter).Key(kEnter).Type("ALICE").Key(kEnter);
  t.keys.Type("pw").Key(kEnter).Type("pw").Key(F(2));
  ASSERT_TRUE(Run(Unconfigured()).start) << t.Dump();
  EXPECT_EQ(t.ReadLines("HELP.FIL"), (std::vector<std::string>{"1 MAIN MENU", "help text"}));

  // One that is there already is the user's.
  t.WriteLines("HELP.FIL", {"1 MY OWN HELP"});
  t.keys.Key(F(2));
  ASSERT_TRUE(Run(Unconfigured()).start) << t.Dump();
  EXPECT_EQ(t.ReadLines("HELP.FIL"), std::vector<std::string>{"1 MY OWN HELP"});
}

TEST_F(Config, EveryOtherLineIsKeptAndEmptyPasswordsKeepTheStoredOne) {
  WriteParameters(t, {{8, "smtps://mail.example.org:465"},
                      {9, "pop3://127.0.0.1:1110"},
                      {10, "bob@example.org"},
                      {11, "C:\\CERTS\\CA.PEM"},
                      {14, "YES"},
                      {15, "20"},
                      {17, "seventeen, \"quoted\""},
                      {20, "twenty"},
                      {33, " 12"}});
  // The file gets a 47th line, which the save drops: the form writes 46 lines, whatever the length
  // of the file it read.
  t.WriteLines("MAIL/WPOST.PAR", [&] {
    auto lines = t.ReadLines("MAIL/WPOST.PAR");
    lines.push_back("line 47 is not the suite's");
    return lines;
  }());
  fs::create_directories(t.Path("MAIL/IN.BOX"));
  t.WriteLines("MAIL/IN.BOX/MSG1", {"From:   EVE"});
  auto before = t.ReadLines("MAIL/WPOST.PAR");

  // User name: BOB becomes BOBBY; the outgoing command (field 8) is set.
  t.keys.Key(kEnter).Key(kEnter).Key(kEnter).Type("BY").Key(kEnter);
  t.keys.Key(kEnter).Key(kEnter).Key(kEnter).Type("sendmail -t -i").Key(F(2));
  kit::HandoffRecord record = SignedOnRecord();
  Ended ended = Run(record);
  ASSERT_TRUE(ended.start) << t.Dump();

  auto after = t.ReadLines("MAIL/WPOST.PAR");
  ASSERT_EQ(after.size(), 46u);
  for (int n = 1; n <= 46; ++n) {
    SCOPED_TRACE(n);
    if (n == 12)
      EXPECT_EQ(after[n - 1], "BOBBY");
    else if (n == 4)
      EXPECT_EQ(after[n - 1], "sendmail -t -i");
    else
      EXPECT_EQ(after[n - 1], before[n - 1]);
  }
  EXPECT_EQ(t.ReadLines("MAIL/IN.BOX/MSG1"), std::vector<std::string>{"From:   EVE"});
}

TEST_F(Config, AValueThatCannotBeStoredIsExplainedAndNothingIsWritten) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    const char* shown;
  } cases[] = {
      {"drive not a letter", {kDel, "1"}, "THE SYSTEM DRIVE MUST BE ONE LETTER, A TO Z."},
      {"printer not a digit",
       {kEnter, kEnter, kDel, "X"},
       "THE PRINTER NUMBER MUST BE ONE DIGIT, 1 TO 9 (1 IS LPT1)."},
      {"passwords differ",
       {kEnter, kEnter, kEnter, kEnter, "A", "B", "C", kEnter, "A", "B", "D"},
       "THE TWO PASSWORDS DIFFER: TYPE THE SAME PASSWORD TWICE."},
      {"a password of 21 characters",
       {kEnter, kEnter, kEnter, kEnter, "@21", kEnter, "@21"},
       "A PASSWORD HAS AT MOST 20 CHARACTERS."},
      {"an outgoing server URL of the wrong scheme",
       {F(3), "imaps://mail.example.org"},
       "OUTGOING SERVER: IT DOES NOT BEGIN WITH SMTP:// OR SMTPS://."},
      {"an incoming server URL with a bad port",
       {F(3), kEnter, "pop3s://mail.example.org:99x"},
       "INCOMING SERVER: ITS PORT IS NOT A NUMBER FROM 1 TO 65535."},
      {"a repeat of more than a day",
       {F(3), F(3), "2000"},
       "RECEIVE AGAIN EVERY: MINUTES FROM 1 TO 1440, OR EMPTY (0: ONCE ONLY)."},
  };
  // Written once for all cases, because a refused save must leave the file as it is. The check at
  // the end of each case compares its bytes.
  WriteParameters(t);
  const std::string before = t.ReadBytes("MAIL/WPOST.PAR");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The beeps add up over runs, so the count is set back for each case.
    t.screen.beeps = 0;
    for (const auto& key : c.keys) {
      // "@21" is this table's sign for 21 letters, one more than a sign-on password may have.
      if (key == "@21")
        t.keys.Type(std::string(21, 'x'));
      else if (key.size() > 1 && key[0] != '\0')
        t.keys.Type(key);  // a text, typed key by key
      else
        t.keys.Key(key);
    }
    t.keys.Key(F(2));
    // A refused F2 leaves the form open and waiting, so the run ends because the script is empty
    // and not because a program was started.
    Ended ended = Run(SignedOnRecord());
    EXPECT_TRUE(ended.scriptRanOut) << "the form stays for the value to be put right";
    EXPECT_TRUE(t.Shows(22, 2, c.shown));
    EXPECT_TRUE(testing_support::ColoursAre(t.display, 22, 2, 10, kit::Yellow, kit::LightBlue));
    EXPECT_GE(t.screen.beeps, 1);
    EXPECT_EQ(t.ReadBytes("MAIL/WPOST.PAR"), before);
    EXPECT_TRUE(t.programs.starts.empty());
  }
}

TEST_F(Config, TheMailServerLinesAreTypedOnTheSecondPageAndComeBackThere) {
  WriteParameters(t, {{17, "seventeen"}});
  const auto before = t.ReadLines("MAIL/WPOST.PAR");
  t.keys.Key(F(3)).Type("smtp://mail.example.org:587").Key(kEnter);
  t.keys.Type("imaps://[::1]:993").Key(kEnter).Type("bob@example.org").Key(kEnter);
  // "yes" in small letters is accepted and stored as "YES".
  t.keys.Type("~/certs/ca.pem").Key(kEnter).Type("yes").Key(F(2));
  ASSERT_TRUE(Run(SignedOnRecord()).start) << t.Dump();
  auto after = t.ReadLines("MAIL/WPOST.PAR");
  ASSERT_EQ(after.size(), 46u);
  // Line number in the file to expected value. The fields of the page follow each other, but their
  // lines do not: after 8 to 11 comes 14.
  const std::map<int, std::string> typed = {{8, "smtp://mail.example.org:587"},
                                            {9, "imaps://[::1]:993"},
                                            {10, "bob@example.org"},
                                            {11, "~/certs/ca.pem"},
                                            {14, "YES"}};
  for (int n = 1; n <= 46; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(after[n - 1], typed.contains(n) ? typed.at(n) : before[n - 1]);
  }
  EXPECT_EQ(Mode("MAIL/WPOST.PAR"), 0600);

  // Opened again, the second page shows them; Up from its first field is the last of page 1.
  t.keys.Key(F(3));
  EXPECT_TRUE(Run(SignedOnRecord()).scriptRanOut);
  EXPECT_TRUE(t.Shows(3, 3, "MAIL SERVERS"));
  EXPECT_TRUE(t.Shows(25, 13, "[F3] PAGE 3"));
  // Reads one cell more than the 27 characters of the URL, so the blank at the end shows that
  // nothing follows it.
  EXPECT_EQ(t.Text(5, 5, 28), "smtp://mail.example.org:587 ");
  EXPECT_EQ(t.Text(7, 5, 18), "imaps://[::1]:993 ");
  EXPECT_EQ(t.Text(9, 5, 16), "bob@example.org ");
  EXPECT_EQ(t.Text(11, 5, 15), "~/certs/ca.pem ");
  EXPECT_EQ(t.Text(13, 5, 3), "YES");
  // Goes from page 2 back to page 1 before saving, so the save has to take in the fields of pages
  // that are not on the screen.
  t.keys.Key(F(3)).Key(kUp).Key(F(2));
  ASSERT_TRUE(Run(SignedOnRecord()).start) << t.Dump();
  EXPECT_EQ(t.ReadLines("MAIL/WPOST.PAR"), after) << "saved again untouched, nothing changes";
}

// The PC set's letters are saved as typed, and the own address may carry a name (quoted when
// it holds a comma); a key the PC keyboard cannot give beeps and is not stored.
TEST_F(Config, PcLettersAndANamedOwnAddressAreSavedAsTyped) {
  using testing_support::PcText;
  WriteParameters(t);
  // DEL empties the field. Without it the name would be added to the stored BOB.
  t.keys.Key(kEnter).Key(kEnter).Key(kEnter).Key(kDel).Type(PcText("Jürgen"));
  t.keys.Key(host::kUntypableKey).Key(kEnter);
  for (int i = 0; i < 5; ++i) t.keys.Key(kEnter);  // to the own address
  t.keys.Key(kDel).Type(PcText("\"Müller, Jürgen\" <j@example.test>")).Key(F(2));
  ASSERT_TRUE(Run(SignedOnRecord()).start) << t.Dump();
  auto lines = t.ReadLines("MAIL/WPOST.PAR");
  ASSERT_EQ(lines.size(), 46u);
  EXPECT_EQ(lines[kit::param::kUserName - 1], PcText("Jürgen"));
  EXPECT_EQ(lines[kit::param::kOwnAddress - 1], PcText("\"Müller, Jürgen\" <j@example.test>"));
  // The single refused key was struck in the name field, and the comma and quotes in the address
  // cause no beep.
  EXPECT_EQ(t.screen.beeps, 1);
}

// From the first field of page 2 to the servers' password: past the URLs, login, CA and POP3.
void ToServerPassword(host::ScriptKeyboard& keys) {
  keys.Key(F(3));
  // One ENTER for each field before the password. A field added to or taken from the upper part of
  // page 2 changes this count for all tests that use it.
  for (int i = 0; i < 5; ++i) keys.Key(kEnter);
}

TEST_F(Config, TheServersOwnPasswordKeepsItsCaseAndLengthAndIsStoredScrambled) {
  WriteParameters(t);
  const auto before = t.ReadLines("MAIL/WPOST.PAR");
  std::string password;
  // Repeats eight characters with capitals, small letters, a digit, signs and a blank. 150 is 18
  // full rounds and 6 more, far beyond the 20 characters a sign-on password may have.
  for (int i = 0; i < 150; ++i) password += "aB3$ xY-"[i % 8];
  ToServerPassword(t.keys);
  t.keys.Type(password).Key(kEnter).Type(password).Key(kEnter).Type("sendmail -bv").Key(F(2));
  ASSERT_TRUE(Run(SignedOnRecord()).start) << t.Dump();
  auto after = t.ReadLines("MAIL/WPOST.PAR");
  ASSERT_EQ(after.size(), 46u);
  // Unlike the sign-on password, this one must be had back exactly as typed, so it is scrambled in
  // a way that can be undone.
  EXPECT_EQ(kit::UnscrambleServerPassword(after[19], 64), password);
  EXPECT_EQ(after[19].find("aB3"), std::string::npos) << "not in the clear";
  EXPECT_EQ(after[20], "sendmail -bv");
  EXPECT_EQ(after[12], before[12]) << "the sign-on password stays";
  EXPECT_EQ(Mode("MAIL/WPOST.PAR"), 0600);

  // Shown masked, with its length once it is longer than its field; "(kept)" when stored.
  ToServerPassword(t.keys);
  t.keys.Type(password);
  EXPECT_TRUE(Run(SignedOnRecord()).scriptRanOut);
  // The field is 40 cells wide: 36 masking blocks and the four characters " 150". The length shows
  // the user that typing beyond the field is still taken in.
  EXPECT_EQ(t.Text(15, 30, 40), Repeat(36, "▓") + " 150") << t.Dump();
  EXPECT_TRUE(t.Shows(15, 71, "(kept)"));
  // Looks through the whole screen, since the password must not appear in a message or help line
  // either.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(t.Row(row).find("aB3"), std::string::npos);

  // Empty keeps it; "-" typed twice removes it.
  ToServerPassword(t.keys);
  t.keys.Key(F(2));
  ASSERT_TRUE(Run(SignedOnRecord()).start);
  EXPECT_EQ(t.ReadLines("MAIL/WPOST.PAR"), after);
  ToServerPassword(t.keys);
  t.keys.Type("-").Key(kEnter).Type("-").Key(F(2));
  ASSERT_TRUE(Run(SignedOnRecord()).start);
  EXPECT_EQ(t.ReadLines("MAIL/WPOST.PAR")[19], "");
}

TEST_F(Config, AServerPasswordTypedDifferentlyOrACommandNotThereIsRefused) {
  WriteParameters(t);
  const auto before = t.ReadLines("MAIL/WPOST.PAR");
  struct Case {
    const char* name;
    const char* first;
    const char* again;
    const char* command;
    const char* problem;
    int row;  // of the field the form returns to
  } cases[] = {
      {"mismatch", "Secret", "secret", "", "THE TWO SERVER PASSWORDS DIFFER", 15},
      {"no such program", "", "", "pass-helper show mail",
       "PASSWORD COMMAND: PROGRAM pass-helper NOT FOUND.", 19},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts the form anew on page 1, so the way to the password field is keyed again.
    ToServerPassword(t.keys);
    t.keys.Type(c.first).Key(kEnter).Type(c.again).Key(kEnter).Type(c.command).Key(F(2));
    EXPECT_TRUE(Run(SignedOnRecord()).scriptRanOut);
    EXPECT_TRUE(ScreenHas(t, c.problem)) << t.Dump();
    // The form puts the cursor on the field to be corrected: row 15 for the first password, row 19
    // for the command.
    EXPECT_EQ(t.display.CursorRow(), c.row);
    EXPECT_EQ(t.Text(15, 30, 3), "   ") << "the passwords are typed again";
    EXPECT_EQ(t.ReadLines("MAIL/WPOST.PAR"), before);
  }
}

TEST_F(Config, TheRepeatAndThePurgedMailLinesAreTypedOnTheThirdPage) {
  WriteParameters(t, {{17, "seventeen"}});
  const auto before = t.ReadLines("MAIL/WPOST.PAR");
  t.keys.Key(F(3)).Key(F(3));
  EXPECT_TRUE(Run(SignedOnRecord()).scriptRanOut);
  EXPECT_TRUE(t.Shows(3, 3, "RECEIVING AND PURGING"));
  EXPECT_TRUE(t.Shows(4, 3, "Receive again every (minutes):"));
  EXPECT_TRUE(t.Shows(6, 3, "Keep purged mail (days):"));
  // The repeat follows every automatic connection set for later, not one kind alone.
  EXPECT_TRUE(
      t.Shows(9, 3, "A connection set for later (connect menu F3 to F5, then F9) is followed by"));
  EXPECT_TRUE(t.Shows(10, 3, "a check for mail this often, until F10 on its waiting screen."));
  EXPECT_TRUE(t.Shows(25, 13, "[F3] PAGE 1"));

  t.keys.Key(F(3)).Key(F(3)).Type("15").Key(kEnter).Type("60").Key(F(2));
  ASSERT_TRUE(Run(SignedOnRecord()).start) << t.Dump();
  auto after = t.ReadLines("MAIL/WPOST.PAR");
  ASSERT_EQ(after.size(), 46u);
  for (int n = 1; n <= 46; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(after[n - 1], n == 15 ? "15" : n == 16 ? "60" : before[n - 1]);
  }
  // Reads the file back through the suite's own reader, to show that the saved text gives the
  // numbers 15 and 60 and not just the right characters.
  const kit::ParameterList list = kit::ReadParameterFile(*t.host, "C:\\MAIL\\", 50);
  EXPECT_EQ(kit::RepeatMinutes(list), 15);
  EXPECT_EQ(kit::PurgeKeepDays(list), 60);

  // Shown again as saved; F3 from the third page goes back to the first.
  t.keys.Key(F(3)).Key(F(3));
  Run(SignedOnRecord());
  EXPECT_EQ(t.Text(4, 36, 4), "15  ") << t.Dump();
  EXPECT_EQ(t.Text(6, 36, 4), "60  ");
  // Page 1 to 2, 2 to 3, and the third F3 comes round to page 1 again.
  t.keys.Key(F(3)).Key(F(3)).Key(F(3));
  Run(SignedOnRecord());
  EXPECT_TRUE(t.Shows(3, 3, "PARAMETERS"));
}

TEST_F(Config, PasswordsAreMaskedAndClearedAfterAMismatch) {
  WriteParameters(t);
  // Four ENTERs lead to the first password field, on row 8; the repeat is on row 9.
  t.keys.Key(kEnter).Key(kEnter).Key(kEnter).Key(kEnter).Type("abc").Key(kEnter).Type("abd");
  t.keys.Key(F(2));
  Run(SignedOnRecord());
  EXPECT_EQ(t.Text(8, 30, 3), "   ") << "both fields empty again";
  EXPECT_EQ(t.Text(9, 30, 3), "   ");
  // The password is typed once and the form left waiting. Three blocks followed by a blank show
  // that one block stands for one character.
  t.keys.Key(kEnter).Key(kEnter).Key(kEnter).Key(kEnter).Type("abc");
  Run(SignedOnRecord());
  EXPECT_TRUE(t.Shows(8, 30, "▓▓▓ "));
}

TEST_F(Config, F10LeavesWithoutWritingAnything) {
  kit::HandoffRecord record = SignedOnRecord();
  record.systemPath = "";
  // Both the drive and the directory are changed first, so a form that saved or made directories
  // on the way out would leave traces.
  t.keys.Key(kDel).Type("D").Key(kEnter).Type("X").Key(F(10));
  Ended ended = Run(record);
  ASSERT_TRUE(ended.start);
  EXPECT_EQ(ended.start->program, "WIREPOST");
  // Compares the whole record, so none of the values typed into the form may reach the main
  // program after F10.
  EXPECT_EQ(ended.Record(), record) << "back to the main menu, still signed on";
  EXPECT_FALSE(t.Exists("WPOST.PAR"));
  EXPECT_FALSE(t.Exists("MAIL"));
}

TEST_F(Config, ADriveThatIsNotThereIsExplainedAndNothingIsWritten) {
  // Drive D is known to the settings but leads to a host directory that does not exist, so the
  // failure comes from making the directory and not from the check of the drive letter.
  t.settings.drives['D'] = (t.root / "no-such-disk").string();
  WriteParameters(t);
  const std::string before = t.ReadBytes("MAIL/WPOST.PAR");
  t.keys.Key(kDel).Type("D").Key(F(2));
  Ended ended = Run(SignedOnRecord());
  EXPECT_TRUE(ended.scriptRanOut);
  EXPECT_TRUE(t.Shows(22, 2, "NOT SAVED: DISK NOT READY MAKING D:\\MAIL"));
  // The data directory is made before the parameter file is written. When that fails the old file
  // must still hold its old bytes, so the user can go on with the former setup.
  EXPECT_EQ(t.ReadBytes("MAIL/WPOST.PAR"), before);
}

TEST_F(Config, AStartWithoutAChainedRecordIsRefused) {
  t.display.Locate(6, 2);
  // CONFIG refuses only a missing record. An empty one is how the main program starts it on a
  // system never configured, whereas COMPOSE refuses both.
  Ended ended = Run(std::nullopt);
  EXPECT_EQ(ended.endStatus, 1);
  EXPECT_TRUE(t.Shows(6, 2, "ILLEGAL ACCESS"));
  EXPECT_FALSE(t.Exists("WPOST.PAR"));
}

}  // namespace
}  // namespace outside_tests

namespace outside_tests {
namespace {

TEST_F(Config, QuotingInAnswersIsSetOnTheThirdPageAndOnlyYesOrNoIsStored) {
  WriteParameters(t);
  t.keys.Key(F(3)).Key(F(3));
  EXPECT_TRUE(Run(SignedOnRecord()).scriptRanOut);
  EXPECT_TRUE(t.Shows(15, 3, "Quote the message in answers (YES/NO):"));

  struct Case {
    const char* typed;
    const char* stored;
  };
  // One letter is enough for an answer and is stored as the full word. An empty field is allowed
  // too and is stored as an empty line, not turned into NO.
  for (const Case& c : {Case{"yes", "YES"}, Case{"n", "NO"}, Case{"", ""}}) {
    SCOPED_TRACE(c.typed);
    // Starts each case from the same file. Otherwise the "n" of the second case would be typed
    // after the YES stored by the first.
    WriteParameters(t);
    // The third field of the third page.
    t.keys.Key(F(3)).Key(F(3)).Key(kEnter).Key(kEnter).Type(c.typed).Key(F(2));
    ASSERT_TRUE(Run(SignedOnRecord()).start) << t.Dump();
    EXPECT_EQ(t.ReadLines("MAIL/WPOST.PAR")[kit::param::kQuoteAnswers - 1], c.stored);
  }
}

}  // namespace
}  // namespace outside_tests
