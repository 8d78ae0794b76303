// The program from COMMON.PAR to the hand-back: the session screens, the sessions by
// EntryAction, the logs and the start of the main program.
#include "outside/wpost/session/session.h"

#include "host/testing/recording_programs.h"
#include "kit/params.h"
#include "kit/program.h"
#include "outside/wpost/session/session_summary.h"
#include "wpost_fixture.h"

namespace wpost_testing {
namespace {

using ::testing::HasSubstr;
namespace keys = host::keys;

// Each drive test writes COMMON.PAR, WPOST.PAR and the mail first, queues any keys, then runs the
// whole program through RunWpost and reads the result from the screen, the boxes, the logs and
// COMMON.PAR. Everything must be in place before the run, because control comes back only when the
// program has thrown the start of the next one. The EntryAction in COMMON.PAR picks the session:
// AUTO1 sends, AUTO2 receives, AUTO3 sends and then receives, ON waits for keys. The wording of
// the summary is tested apart from this, on hand-made counts without a drive.
class SessionTest : public WpostFixture {
 protected:
  // The hand-back starts this program. It is listed here in lower case, while the start the tests
  // compare reports it as WIREPOST.
  SessionTest() { t.programs.installed = {"wirepost"}; }

  void WriteCommonPar(const std::string& entryAction, const std::string& callerMode) {
    t.WriteLines("COMMON.PAR", {entryAction, "C", "C:\\MAIL", "C:\\MAIL\\OUT.BOX\\OUT.004",
                                callerMode, "", "", "", "", "", "", "1", "C:\\"});
  }
  // WPOST.PAR with the given lines 4 to 6 (the rest configured as CONFIG writes it).
  void WriteParameters(const std::string& command, const std::string& maildir,
                       const std::string& address, const std::string& monochrome = "") {
    std::vector<std::string> lines(46);
    lines[0] = "C";
    lines[1] = "MAIL";
    lines[2] = "1";
    lines[3] = command;
    lines[4] = maildir;
    lines[5] = address;
    lines[11] = "JSMITH";
    // ThePasswordIsWrittenNowhere searches for this same encoding, so the text and the 64 must
    // stay equal in both places.
    lines[12] = kit::EncodePassword("SECRET", 64);
    lines[32] = " 4";
    lines[45] = monochrome;
    t.WriteLines("WPOST.PAR", lines);
  }
  // Runs the program; returns the start it ended with.
  host::ProgramStarted Run(wpost::WpostOptions options = {}) {
    // Replaces whatever the caller put in the options, so that an automatic session without
    // problems pauses for about a second on the test clock.
    options.autoPause = 1;
    try {
      // A good run leaves by exception: the start of the main program arrives as ProgramStarted.
      // kit::EndProgram is not caught here and would reach the test, which is why the test without
      // COMMON.PAR calls RunWpost itself.
      wpost::RunWpost(*t.host, options);
    } catch (const host::ProgramStarted& started) {
      return started;
    }
    // ADD_FAILURE does not stop the test. The empty start returned next also fails the caller's
    // comparison with WIREPOST.
    ADD_FAILURE() << "wpost did not start another program\n" << t.Dump();
    return {};
  }
  // The activity column (60-79) of each activity record, trimmed.
  std::vector<std::string> Activities() const {
    std::vector<std::string> out;
    for (const std::string& record : ActivityLog()) {
      EXPECT_EQ(record.size(), 80u);
      // Offset 59 is column 60. A record shorter than that would make substr throw, after the size
      // check above has already reported it.
      std::string a = record.substr(59, 20);
      // For a blank column find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
      // an empty string.
      out.push_back(a.substr(0, a.find_last_not_of(' ') + 1));
    }
    return out;
  }
};

// Without COMMON.PAR there is no main program to go back to: the run ends with EndProgram, no
// start is recorded and no activity log is created.
TEST_F(SessionTest, WithoutCommonParItRefusesToRun) {
  EXPECT_THROW(wpost::RunWpost(*t.host, {}), kit::EndProgram);
  EXPECT_TRUE(t.Shows(1, 1, "ILLEGAL ACCESS"));
  EXPECT_FALSE(t.Exists("MAIL/WPOST.LOG"));
  EXPECT_TRUE(t.programs.starts.empty());
}

TEST_F(SessionTest, AutoSendSendsAndHandsBackToTheMainMenu) {
  fs::path into = t.root / "sent-mail";
  WriteParameters(RecordingCommand(into), "", "jsmith@example.org");
  WriteCommonPar("AUTO1", "AUTO");
  PutOutMessage("OUT.001", {"jane@example.com"}, "Hello", {"text"});

  host::ProgramStarted started = Run();
  EXPECT_EQ(started.how, "run");
  EXPECT_EQ(started.program, "WIREPOST");
  // COMMON.PAR for the main program: EntryAction "ON", everything else as it came.
  EXPECT_EQ(t.ReadLines("COMMON.PAR"),
            (std::vector<std::string>{"ON", "C", "C:\\MAIL", "C:\\MAIL\\OUT.BOX\\OUT.004", "AUTO",
                                      "", "", "", "", "", "", "1", "C:\\"}));
  EXPECT_EQ(Recorded(into).size(), 1u);
  EXPECT_EQ(Files("MAIL/SENT.BOX"), (std::vector<std::string>{"OUT.001"}));
  EXPECT_EQ(Activities(),
            (std::vector<std::string>{"CONNECT AUTO SEND", "SENT 1 OF 1", "DISCONNECT"}));
  std::vector<std::string> activity = ActivityLog();
  // The first 34 characters are the program name padded to 14, the date (10), two blanks and the
  // time (8). The user name follows from column 38, padded to ten.
  EXPECT_EQ(activity[0].substr(0, 34), "WIREPOST      01-15-1988  10:30:00");
  EXPECT_EQ(activity[0].substr(37, 10), "JSMITH    ");
  ASSERT_EQ(StatusLog().size(), 1u);
  EXPECT_EQ(StatusLog()[0].substr(55, 12), "OUT.001 sent");

  EXPECT_TRUE(t.Shows(2, 5, " AUTO SEND "));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 2, 5, 11, kit::Black, kit::White));
  EXPECT_TRUE(t.Shows(4, 5, "Outgoing:  '" + t.root.string()));
  EXPECT_TRUE(t.Shows(6, 5, "Address:   jsmith@example.org"));
  EXPECT_TRUE(t.Shows(20, 5, "Sending message 1 of 1"));
  EXPECT_TRUE(t.Shows(15, 5, "OUT.001 sent to jane@example.com."));
  EXPECT_TRUE(t.Shows(24, 1, "Session complete. The main menu follows."));
}

// Sending comes before receiving in AUTO3, so the local service already holds the note when the
// same session looks for new mail. The order of the activity records below shows it.
TEST_F(SessionTest, AMessageSentToOneselfComesBackOnAutoSendAndReceive) {
  WriteParameters("", "", "");  // the local mail service, the user name as the address
  WriteCommonPar("AUTO3", "AUTO");
  PutOutMessage("OUT.001", {"JSMITH"}, "Note to self", {"Remember the milk."});

  EXPECT_EQ(Run().program, "WIREPOST");
  EXPECT_EQ(Files("MAIL/SENT.BOX"), (std::vector<std::string>{"OUT.001"}));
  std::vector<std::string> in = Files("MAIL/IN.BOX");
  ASSERT_EQ(in.size(), 1u);
  std::vector<std::string> lines = t.ReadLines("MAIL/IN.BOX/" + in[0]);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "From:   JSMITH");
  EXPECT_EQ(lines[1], "To:     JSMITH");
  EXPECT_EQ(lines[3], "Subj:   Note to self");
  EXPECT_EQ(lines.back(), "Remember the milk.");
  EXPECT_EQ(Activities(), (std::vector<std::string>{"CONNECT AUTO BOTH", "SENT 1 OF 1",
                                                    "RECEIVED 1 OF 1", "DISCONNECT"}));
  EXPECT_EQ(StatusLog().size(), 2u);
  EXPECT_TRUE(t.Shows(20, 5, "Receiving message 1 of 1"));
}

// A send and receive reads from the top down in the order it happened: what was sent, what
// came, then the last step under them; the summary stands under the window's frame.
TEST_F(SessionTest, TheScreenReadsInTheOrderThingsHappenedAndTheSummaryLeavesTheFrame) {
  WriteParameters("", "", "");  // the local mail service: the message comes back
  WriteCommonPar("AUTO3", "AUTO");
  PutOutMessage("OUT.001", {"JSMITH"}, "Note to self", {"Remember the milk."});
  EXPECT_EQ(Run().program, "WIREPOST");
  const std::vector<std::string> in = Files("MAIL/IN.BOX");
  ASSERT_EQ(in.size(), 1u);
  EXPECT_TRUE(t.Shows(15, 5, "OUT.001 sent to JSMITH.")) << t.Dump();
  EXPECT_TRUE(t.Shows(16, 5, in[0] + " received from JSMITH."));
  // Results fill the window from row 15 down. Two of them take rows 15 and 16, so row 17 must
  // still be blank over its 74 columns.
  EXPECT_EQ(t.Text(17, 5, 74), std::string(74, ' '));
  EXPECT_TRUE(t.Shows(20, 5, "Receiving message 1 of 1"));
  // The lower frame runs from column 2 to 79, two corners and 76 bars. Repeat is needed because a
  // bar is several bytes in UTF-8 and std::string(n, c) repeats a single char.
  EXPECT_EQ(t.Text(21, 2, 78), "╚" + testing_support::Repeat(76, "═") + "╝");
  EXPECT_TRUE(t.Shows(22, 1, "Sent 1 of 1. Received 1 of 1."));
}

TEST_F(SessionTest, AutoReceiveShowsProgressForEveryMessage) {
  fs::path maildir = MakeMaildir("Maildir");
  for (int i = 1; i <= 3; ++i)
    PutMail(maildir, std::to_string(i), "From: a@b.c\nSubject: m" + std::to_string(i) + "\n\nx\n");
  WriteParameters("", maildir.string(), "");
  WriteCommonPar("AUTO2", "AUTO");
  EXPECT_EQ(Run().program, "WIREPOST");
  EXPECT_EQ(Files("MAIL/IN.BOX").size(), 3u);
  EXPECT_TRUE(t.Shows(2, 5, " AUTO RECEIVE "));
  EXPECT_TRUE(t.Shows(20, 5, "Receiving message 3 of 3"));
  // The third result stands on row 17 (15 + 2). The box file's name holds the date 01-15-88 and
  // the running number 003.
  EXPECT_TRUE(t.Shows(17, 5, "IN011588.003 received from a@b.c."));
  EXPECT_EQ(Activities(),
            (std::vector<std::string>{"CONNECT AUTO RECEIVE", "RECEIVED 3 OF 3", "DISCONNECT"}));
}

TEST_F(SessionTest, InteractiveSessionTakesItsKeys) {
  WriteParameters("", "", "");
  WriteCommonPar("ON", "");
  PutOutMessage("OUT.001", {"JSMITH"}, "Loop", {"x"});
  // F3 finds nothing (0 of 0), "x" only beeps, F2 sends the message, F4 sends nothing more and
  // receives it. F10 is held back until the menu asks, because an F10 already typed while mail
  // moves would end the session during the F4 run.
  t.keys.Key(keys::F(3)).Key("x").Key(keys::F(2)).Key(keys::F(4)).KeyWhenAsked(keys::F(10));

  EXPECT_EQ(Run().program, "WIREPOST");
  EXPECT_TRUE(t.Shows(2, 5, " WIREPOST CONNECTION "));
  EXPECT_TRUE(t.Shows(9, 5, "│F2 │ Send"));
  EXPECT_TRUE(t.Shows(9, 41, "│F3 │ Receive"));
  EXPECT_TRUE(t.Shows(12, 5, "│F4 │ Send & Receive"));
  EXPECT_TRUE(t.Shows(12, 41, "│F10│ Return to Main Menu"));
  EXPECT_EQ(t.screen.beeps, 1);  // for "x"
  EXPECT_EQ(Activities(),
            (std::vector<std::string>{"CONNECT INTERACTIVE", "RECEIVED 0 OF 0", "SENT 1 OF 1",
                                      "SENT 0 OF 0", "RECEIVED 1 OF 1", "DISCONNECT"}));
  EXPECT_EQ(Files("MAIL/IN.BOX").size(), 1u);
  EXPECT_EQ(t.ReadLines("COMMON.PAR").at(0), "ON");
}

TEST_F(SessionTest, TheWindowIsBlackOnCyanOrWhiteOnBlackWhenMonochrome) {
  for (const char* monochrome : {"", "YES"}) {
    WriteParameters("", "", "", monochrome);
    WriteCommonPar("ON", "");
    // No mail moves here, so F10 can be queued at once. Each pass needs its own, as the session
    // before has used up the last.
    t.keys.Key(keys::F(10));
    Run();
    bool mono = std::string(monochrome) == "YES";
    EXPECT_TRUE(testing_support::ColoursAre(
        t.display, 4, 5, 9, mono ? kit::BrightWhite : kit::Black, mono ? kit::Black : kit::Cyan))
        << monochrome;
  }
}

TEST_F(SessionTest, AFailureIsShownOnTheScreenAndTheMessageStays) {
  WriteParameters("/nonexistent/sendmail -t -i", "", "");
  WriteCommonPar("AUTO1", "AUTO");
  PutOutMessage("OUT.001", {"jane@example.com"}, "Hello", {"text"});
  EXPECT_EQ(Run().program, "WIREPOST");
  EXPECT_TRUE(t.Shows(15, 5, "OUT.001 not sent: the outgoing mail command"));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 15, 5, 10, kit::Red, kit::Cyan));
  std::string shown;
  for (int row = 15; row <= 19; ++row) {
    std::string text = t.Text(row, 5, 73);
    // The report wraps over several rows. Cutting each row's trailing blanks and adding one blank
    // joins it again, so that a phrase broken between two words is still found.
    shown += text.substr(0, text.find_last_not_of(' ') + 1) + " ";
  }
  EXPECT_THAT(shown, HasSubstr("\"/nonexistent/sendmail\" was not found; it stays in"));
  EXPECT_EQ(Files("MAIL/OUT.BOX"), (std::vector<std::string>{"OUT.001"}));
  // The text starts at column 56 and runs to the end of the record: 55 + 25 characters make 80, so
  // the last blank belongs to the expected value.
  EXPECT_EQ(StatusLog().at(0).substr(55), "OUT.001 kept: no command ");
}

TEST_F(SessionTest, AnAutomaticSessionThatFailedWaitsForAKeyAtMostThirtySeconds) {
  // The command refuses what holds REFUSE and takes the rest.
  const std::string picky = Script("picky", "if grep -q REFUSE; then exit 1; fi\n");
  // The script's exit status decides: 1 when grep finds REFUSE in the message on standard input,
  // otherwise 0, since an if whose condition fails and has no else returns 0.
  WriteParameters("'" + picky + "'", "", "jsmith@example.org");
  struct Case {
    const char* name;
    bool refused;
    bool key;  // pressed while the summary waits
    const char* summary;
    const char* prompt;
    // The upper bound comes first: 31, 30 means at least 30 and at most 31 seconds. The pause of 1
    // set in Run gives 1 to 2 for the session without problems, and a key cuts the 30 seconds to 0
    // or 1.
    long most, least;  // seconds the clock moves on before the hand-back
  } cases[] = {
      {"all sent", false, false, "Sent 1 of 1.", "Session complete. The main menu follows.", 2, 1},
      {"refused, nobody there", true, false, "Sent 0 of 1, 1 kept in OUT.BOX. What failed",
       "Session complete with problems. Press a key for the main menu", 31, 30},
      {"refused, a key pressed", true, true, "Sent 0 of 1, 1 kept in OUT.BOX. What failed",
       "Session complete with problems. Press a key for the main menu", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A refused message stays in OUT.BOX, so the box is made anew for each case to hold that
    // case's message alone and keep "of 1" true.
    fs::remove_all(t.Path("MAIL/OUT.BOX"));
    fs::create_directories(t.Path("MAIL/OUT.BOX"));
    PutOutMessage("OUT.001", {"jane@example.com"}, "Hello", {c.refused ? "REFUSE" : "fine"});
    WriteCommonPar("AUTO1", "AUTO");
    if (c.key) t.keys.KeyWhenAsked(" ");  // once the summary asks for it
    const long before = t.clock.Ticks();
    EXPECT_EQ(Run().program, "WIREPOST");
    const long waited = t.clock.Ticks() - before;
    EXPECT_LE(waited, c.most);
    EXPECT_GE(waited, c.least);
    EXPECT_TRUE(t.Shows(22, 1, c.summary));
    EXPECT_TRUE(testing_support::ColoursAre(
        t.display, 22, 1, 5, c.refused ? kit::Yellow : kit::BrightWhite, kit::Black));
    EXPECT_TRUE(t.Shows(24, 1, c.prompt));
    // The prompt must have taken the key; one left over would reach the next case.
    EXPECT_TRUE(t.keys.Empty());
  }
}

// The key counts before the first message goes out, so even OUT.002, which the command would
// accept, is kept. Messages kept because the user ended the session bring the ordinary closing
// line, not the one that waits for a key.
TEST_F(SessionTest, ASessionTheUserEndsDoesNotWaitForAnotherKey) {
  const std::string picky = Script("picky", "if grep -q REFUSE; then exit 1; fi\n");
  WriteParameters("'" + picky + "'", "", "jsmith@example.org");
  PutOutMessage("OUT.001", {"jane@example.com"}, "Hello", {"REFUSE"});
  PutOutMessage("OUT.002", {"jane@example.com"}, "Hello", {"fine"});
  WriteCommonPar("AUTO1", "AUTO");
  t.keys.Key(keys::F(10));  // typed while mail moves
  const long before = t.clock.Ticks();
  EXPECT_EQ(Run().program, "WIREPOST");
  EXPECT_LE(t.clock.Ticks() - before, 1) << t.Dump();
  EXPECT_TRUE(t.Shows(22, 1, "Sent 0 of 2, 2 kept in OUT.BOX."));
  EXPECT_TRUE(t.Shows(24, 1, "Session complete. The main menu follows."));
}

TEST_F(SessionTest, AnInteractiveSessionSumsUpAfterEveryRun) {
  WriteParameters("", "", "");
  WriteCommonPar("ON", "");
  PutOutMessage("OUT.001", {"JSMITH"}, "One", {"x"});
  PutOutMessage("OUT.002", {"JSMITH"}, "Two", {"y"});
  // Each key at the menu, after the run before it.
  t.keys.KeyWhenAsked(keys::F(2)).KeyWhenAsked(keys::F(3)).KeyWhenAsked(keys::F(10));
  EXPECT_EQ(Run().program, "WIREPOST");
  // The F2 run only sent and the F3 run only received, so this line shows that the counts add up
  // over the whole session.
  EXPECT_TRUE(t.Shows(22, 1, "Sent 2 of 2. Received 2 of 2."));
}

TEST(SessionSummary, SaysWhatWasSentReceivedAndKept) {
  auto count = [](int total, int done, int kept, bool stopped) {
    wpost::StepCount c;
    c.total = total, c.done = done, c.kept = kept, c.stopped = stopped;
    return c;
  };
  // Here the third number is the mails already in IN.BOX and the fourth those kept, while in count
  // the third is those kept.
  auto already = [](int total, int done, int before, int kept) {
    wpost::StepCount c;
    c.total = total, c.done = done, c.already = before, c.kept = kept;
    return c;
  };
  // Each vector holds one count per run, and the summary adds them up: 21 + 2 mails give 23, 19 +
  // 1 were there already and 0 + 1 failed. With all counts at zero, stopped alone separates
  // "Nothing could be received." from "No new mail.", and a direction that never ran is not
  // mentioned.
  struct Case {
    std::vector<wpost::StepCount> sending, receiving;
    const char* summary;
  } cases[] = {
      {{count(3, 2, 1, false)}, {}, "Sent 2 of 3, 1 kept in OUT.BOX."},
      {{}, {count(0, 0, 0, false)}, "No new mail."},
      {{}, {count(0, 0, 0, true)}, "Nothing could be received."},
      {{count(0, 0, 0, false)},
       {count(4, 3, 1, true)},
       "Nothing to send. Received 3 of 4, 1 not received."},
      {{count(1, 1, 0, false), count(2, 0, 2, true)}, {}, "Sent 1 of 3, 2 kept in OUT.BOX."},
      {{},
       {already(21, 2, 19, 0), already(2, 0, 1, 1)},
       "Received 2 of 23, 20 in IN.BOX already, 1 not received."},
      {{}, {}, ""},
  };
  for (const auto& c : cases) {
    wpost::SessionTally tally;
    for (const auto& s : c.sending) tally.AddSending(s);
    for (const auto& r : c.receiving) tally.AddReceiving(r);
    EXPECT_EQ(wpost::SessionSummary(tally), c.summary);
  }
}

TEST_F(SessionTest, AMissingParameterFileIsReportedAndTheMainMenuFollows) {
  WriteCommonPar("AUTO1", "AUTO");
  EXPECT_EQ(Run().program, "WIREPOST");
  EXPECT_TRUE(t.Shows(1, 1, "Error Opening Parameter File"));
  EXPECT_EQ(t.ReadLines("COMMON.PAR").at(0), "ON");
}

TEST_F(SessionTest, ThePasswordIsWrittenNowhere) {
  WriteParameters("", "", "");
  WriteCommonPar("AUTO3", "AUTO");
  PutOutMessage("OUT.001", {"JSMITH"}, "S", {"x"});
  Run();
  for (const auto& entry : fs::recursive_directory_iterator(t.root)) {
    // WPOST.PAR is passed over because it is where the encoded password belongs; the boxes, logs,
    // COMMON.PAR and the rest are searched for both the plain and the encoded form.
    if (!entry.is_regular_file() || entry.path().filename() == "WPOST.PAR") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses around the first argument keep this from being read as the declaration
    // of a function.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("SECRET"), std::string::npos) << entry.path();
    EXPECT_EQ(bytes.find(kit::EncodePassword("SECRET", 64)), std::string::npos) << entry.path();
  }
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(t.Row(row).find("SECRET"), std::string::npos);
}

}  // namespace
}  // namespace wpost_testing
