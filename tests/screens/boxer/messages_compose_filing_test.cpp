// Back from EDITOR: the modified message shown again, and the compose filing options for a new
// reply or forward.
#include "boxer/startup.h"
#include "messages_fixture.h"

namespace boxer_tests {
namespace {

using boxer::Screen;

// Tests the return from EDITOR to the filing program, with the fixture playing EDITOR's part. A
// key in the reader ends the run with a program start, whose handoff record and message path
// EditorReturns takes over. It appends a line to that file, puts the record in the state and runs
// StartUp, which shows a modified message again or offers the filing options for a reply. Keys for
// those options are queued after Reply and before EditorReturns, because each run takes its keys
// from the script in order.
class AfterEditor : public MessagesTest {
 protected:
  AfterEditor() {
    fs::create_directories(Path("ZZZ.BOX"));
    t.WriteLines("HELP.FIL", {"8 filing help", "eight", "\xE4"});
    Box("IN.BOX", {{"MSG1", {"From:   BOB", "Subj:   lunch", "Text: ", "hello"}},
                   {"MSG2", {"From:   EVE", "Subj:   tea"}}});
  }
  // EDITOR's part: the file gets a line, and the filing program starts again with the record.
  Ended EditorReturns(const Ended& started, const std::string& added) {
    EXPECT_TRUE(started.started);
    kit::HandoffRecord record = Handed(started);
    const std::string path = started.start.messageHostPath;
    // The start names the file by its host path, while ReadBytes and WriteBytes take paths below
    // the test root, so the root is stripped first.
    std::string bytes = t.ReadBytes(fs::path(path).lexically_relative(t.root).string());
    t.WriteBytes(fs::path(path).lexically_relative(t.root).string(), bytes + added + "\r\n");
    state.record = record;
    // Scan and reader state are emptied as in a newly started program, so whatever position is
    // restored can come only from the record.
    state.scan = boxer::ScanState{};
    state.reader = boxer::ReaderState{};
    return Run(Screen::StartUp);
  }
  // Answers message 1 to its author: the reply OUT.007 goes to EDITOR.
  Ended Reply() {
    t.keys.Key(F(6)).Key(F(3));
    return Read(1);
  }
};

TEST_F(AfterEditor, AModifiedMessageIsShownAgainFromItsTopAndTheCounterMovesOn) {
  t.keys.Key(F(5));
  Ended started = Read(1);
  ASSERT_TRUE(started.started);
  kit::HandoffRecord record = Handed(started);
  EXPECT_EQ(started.start.program, "EDITOR");
  EXPECT_EQ(record.entryAction, "MODIFY");
  EXPECT_EQ(record.callerMode, "COMPOSE");
  EXPECT_EQ(record.messagePath, "C:\\MAIL\\IN.BOX\\MSG1");
  EXPECT_EQ(record.messageNumber, " 1");
  EXPECT_EQ(record.messageCount, " 2");

  Ended shown = EditorReturns(started, "a modified line");
  EXPECT_TRUE(shown.scriptRanOut);
  EXPECT_TRUE(t.Shows(25, 35, "READING MSG1"));
  EXPECT_TRUE(t.Shows(1, 1, "From:   BOB "));
  // The four lines of MSG1 fill rows 1 to 4, so the line EDITOR appended lands on row 5.
  EXPECT_TRUE(t.Shows(5, 1, "a modified line "));
  EXPECT_EQ(state.record.entryAction, "ON");
  EXPECT_EQ(Counter(), " 8");
}

TEST_F(AfterEditor, TheOptionsAreOfferedForTheReply) {
  Ended shown = EditorReturns(Reply(), "my answer");
  EXPECT_TRUE(shown.scriptRanOut);
  EXPECT_TRUE(t.Shows(5, 21, "COMPOSE FILING OPTIONS"));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 5, 21, 22, kit::Black, kit::White));
  // The cast matters where char is signed: 201 would otherwise read as -55 and never match.
  EXPECT_EQ(static_cast<unsigned char>(t.CellAt(5, 19).ch), 201);
  EXPECT_EQ(static_cast<unsigned char>(t.CellAt(20, 68).ch), 188);
  EXPECT_TRUE(t.Shows(8, 22, "│F1 │  HELP"));
  EXPECT_TRUE(t.Shows(11, 22, "│F2 │  FILE IN OUT BOX"));
  EXPECT_TRUE(t.Shows(14, 22, "│F3 │  FILE IN OTHER BOXES"));
  EXPECT_TRUE(t.Shows(17, 22, "│F10│  EXIT/CANCEL THIS MESSAGE"));
  EXPECT_FALSE(t.display.CursorVisible());
  EXPECT_EQ(state.record.entryAction, "ON");
  EXPECT_EQ(state.reader.messagePath, "C:\\MAIL\\OUT.BOX\\OUT.007");
  EXPECT_EQ(Counter(), " 8");
}

TEST_F(AfterEditor, F10DeletesTheReplyAndShowsTheMessageAnswered) {
  Ended started = Reply();
  t.keys.Key(F(10));
  Ended shown = EditorReturns(started, "my answer");
  EXPECT_TRUE(shown.scriptRanOut);
  EXPECT_FALSE(t.Exists("MAIL/OUT.BOX/OUT.007"));
  EXPECT_TRUE(t.Shows(25, 35, "READING MSG1"));
  // EditorReturns cleared the reader, so this 1 was restored by way of the handoff record.
  EXPECT_EQ(state.reader.n, 1);
  EXPECT_EQ(state.record.callerMode, "");
}

TEST_F(AfterEditor, F2KeepsTheReplyInTheOutBox) {
  Ended started = Reply();
  t.keys.Key(F(2));
  EditorReturns(started, "my answer");
  EXPECT_TRUE(t.Shows(25, 35, "READING MSG1"));
  EXPECT_EQ(
      MessageLines("OUT.BOX", "OUT.007"),
      (Lines{"From:   ME", "To:     BOB", "CC:     ", "Subj:   RE: lunch", "Text: ", "my answer"}));
}

TEST_F(AfterEditor, F1ShowsHelpAndThenTheOptionsAgain) {
  Ended started = Reply();
  t.keys.Key(F(1));
  EditorReturns(started, "x");
  EXPECT_TRUE(ScreenHolds("eight")) << t.Dump();
  // The first pass ran out of keys inside the help, so a second reply is made, this time with the
  // space that leaves it.
  started = Reply();
  t.keys.Key(F(1)).Key(kSpace);
  EditorReturns(started, "x");
  EXPECT_TRUE(t.Shows(5, 21, "COMPOSE FILING OPTIONS"));
}

TEST_F(AfterEditor, F3FilesTheReplyUnderItsOwnNameAndTheReaderMovesOn) {
  Ended started = Reply();
  t.keys.Key(F(3)).Key("4").Key(kEnter);
  EditorReturns(started, "my answer");
  // Filing moves the reader on to MSG2, unlike F2 and F10, which return to MSG1; yet only the
  // reply is moved, and MSG1 stays in IN.BOX.
  EXPECT_TRUE(t.Shows(25, 35, "READING MSG2"));
  EXPECT_EQ(Files("ZZZ.BOX"), std::vector<std::string>{"OUT.007"});
  EXPECT_FALSE(t.Exists("MAIL/OUT.BOX/OUT.007"));
  EXPECT_EQ(Files("IN.BOX"), (std::vector<std::string>{"MSG1", "MSG2"}));
}

}  // namespace
}  // namespace boxer_tests

namespace boxer_tests {
namespace {

TEST_F(MessagesTest, OptionsEnteredWithoutAReaderPositionEndInTheBoxMenu) {
  // A program of the suite composed OUT.007 and started the filing program for it, with no
  // box or message of its own.
  Message("OUT.BOX", "OUT.007", {"From:   ME", "Text: "});
  // The fresh record has no box name or message number, only the paths and the composed message.
  state.record = kit::HandoffRecord{};
  state.record.entryAction = "ON";
  state.record.dataPath = "C:\\MAIL";
  state.record.systemPath = "C:\\";
  state.record.messagePath = "C:\\MAIL\\OUT.BOX\\OUT.007";
  state.scan = boxer::ScanState{};
  t.keys.Key(F(2));
  Ended ended = Call([&] { return boxer::ComposeFilingOptions(state); });
  EXPECT_EQ(ended.returned, boxer::Screen::Reader);
  // The options still hand back to the reader, and it is the reader that finds no message to show
  // and goes on to the box menu.
  EXPECT_EQ(Call([&] { return boxer::ReadMessage(state, state.reader.n); }).returned,
            boxer::Screen::BoxMenu);
  EXPECT_TRUE(t.Exists("MAIL/OUT.BOX/OUT.007"));
}

}  // namespace
}  // namespace boxer_tests
