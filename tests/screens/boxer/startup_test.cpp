// Start-up of the filing program: the check of the record, the parameter file and the choice of
// the first screen, and the error trap's outcomes.
#include "boxer/startup.h"

#include "boxer/error_handler.h"
#include "boxes_fixture.h"
#include "kit/handoff.h"

namespace boxer_tests {
namespace {

using boxer::Location;
using boxer::Screen;

TEST_F(BoxerTest, StartedWithoutARecordPrintsIllegalAccessAtTheCursorAndEnds) {
  const std::string before = t.ReadBytes("WPOST.PAR");
  state.record = kit::HandoffRecord{};
  // Odd colours and a cursor away from the corner show that the message is printed where the
  // cursor stands, in the colours in force, with nothing set up first.
  t.display.SetColour(kit::White, kit::Blue);
  t.display.Locate(4, 10);
  EXPECT_THROW(boxer::StartUp(state), kit::EndProgram);
  EXPECT_TRUE(t.Shows(4, 10, "ILLEGAL ACCESS"));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 4, 10, 14, kit::White, kit::Blue));
  EXPECT_EQ(t.ReadBytes("WPOST.PAR"), before);
  EXPECT_TRUE(t.programs.starts.empty());
}

TEST_F(BoxerTest, StartUpReadsTheParameterFileAndTakesTheDriveFromLineOne) {
  std::vector<std::string> lines = ParamLines(" 5");
  lines[0] = "D";
  // ParamLines gives 46 lines, so this one is the 47th, past the end of the list that StartUp
  // fills.
  lines.push_back("line 47 is ignored");
  t.WriteLines("WPOST.PAR", lines);
  state.params = kit::ParameterList{kit::kParameterLinesWritten};
  EXPECT_EQ(boxer::StartUp(state), Screen::BoxMenu);
  EXPECT_EQ(state.record.systemDrive, "D");
  EXPECT_EQ(state.params.Line(33), " 5");
  // Line counts from 1, so lines[0] is Line(1). A comma and quotation marks stay in the text: the
  // line is taken whole, not split into fields.
  EXPECT_EQ(state.params.Line(12), "line 12, \"kept\"");
  EXPECT_EQ(state.params.Line(47), "");
}

// One start: two fields of the record as they arrive, the screen StartUp chooses from them, and
// the same fields afterwards, since StartUp uses up some of the values.
struct Entry {
  const char* entryAction;
  const char* commentsFlag;
  Screen first;
  const char* entryActionAfter;
  const char* commentsFlagAfter;
};

class StartUpDispatch : public BoxerTest, public ::testing::WithParamInterface<Entry> {};

// StartUp is called directly, not through Run, so the chosen screen is only returned and not
// shown, and the record is seen just as StartUp left it.
TEST_P(StartUpDispatch, TheRecordChoosesTheFirstScreen) {
  const Entry& e = GetParam();
  state.record.entryAction = e.entryAction;
  state.record.commentsFlag = e.commentsFlag;
  EXPECT_EQ(boxer::StartUp(state), e.first);
  EXPECT_EQ(state.record.entryAction, e.entryActionAfter);
  EXPECT_EQ(state.record.commentsFlag, e.commentsFlagAfter);
}

// BOXER and READ become ON once they have chosen the screen, but stay when COMMENTS was there,
// since then they have not been used yet. MODIFY is left as it came. ON and an empty action both
// give the box menu.
INSTANTIATE_TEST_SUITE_P(
    Entries, StartUpDispatch,
    ::testing::Values(
        // Comments are tested first; EntryAction keeps "BOXER" until the next hand-over.
        Entry{"BOXER", "COMMENTS", Screen::ForwardCompletion, "BOXER", ""},
        Entry{"MODIFY", "", Screen::ModifyContinuation, "MODIFY", ""},
        Entry{"BOXER", "", Screen::ComposeFilingOptions, "ON", ""},
        // The disk utilities' search: a message in the reader.
        Entry{"READ", "", Screen::Reader, "ON", ""},
        Entry{"READ", "COMMENTS", Screen::ForwardCompletion, "READ", ""},
        Entry{"ON", "", Screen::BoxMenu, "ON", ""}, Entry{"", "", Screen::BoxMenu, "", ""}));

// The place in the list travels as text with a leading blank, " 2" for B. F2 moves on to C, and
// the script runs out there, which leaves C's status line on the screen.
TEST_F(BoxerTest, AStartForTheReaderShowsTheMessageOfTheListAndGoesOnFromThere) {
  Message("WORK.BOX", "A", {"first"});
  Message("WORK.BOX", "B", {"From:   BOB", "the one searched for"});
  Message("WORK.BOX", "C", {"third"});
  state.record.entryAction = "READ";
  state.record.boxName = "WORK.BOX";
  state.record.messageList = {"A", "B", "C"};
  state.record.messageCount = " 3";
  state.record.messageNumber = " 2";
  t.keys.Key(F(2));
  Run(Screen::StartUp);
  EXPECT_TRUE(t.Shows(25, 35, "READING C 3 of 3")) << "F2 goes on to the next of the list";
  t.keys.Key(F(10));
  // The first start turned READ into ON, so it has to be set again to reach the reader; F10 then
  // leaves the reader for the menu of its box.
  state.record.entryAction = "READ";
  Ended ended = Run(Screen::StartUp);
  EXPECT_TRUE(ended.scriptRanOut);
  EXPECT_TRUE(t.Shows(5, 12, "CURRENT BOX: WORK BOX"));
  EXPECT_EQ(state.record.entryAction, "ON");

  // A record whose place is not in its list shows the box menu.
  state.record.entryAction = "READ";
  state.record.messageNumber = " 9";
  Run(Screen::StartUp);
  EXPECT_TRUE(t.Shows(5, 12, "Electronic Filing System"));
}

// StartUp refills the scan's list and the reader's number from the text fields of the record.
// Names are counted from 1, so number 2 is B.MSG.
TEST_F(BoxerTest, TheChainedMessageListComesBackWithTheRecord) {
  state.record.messageList = {"A.MSG", "B.MSG", "C.MSG"};
  state.record.messageCount = " 3";
  state.record.messageNumber = " 2";
  boxer::StartUp(state);
  EXPECT_EQ(state.scan.entryCount, 3);
  EXPECT_EQ(state.scan.NameAt(2), "B.MSG");
  EXPECT_EQ(state.reader.n, 2);
}

TEST_F(BoxerTest, AMissingParameterFileIsReportedAndTheMainProgramFollows) {
  fs::remove(t.Path("WPOST.PAR"));
  t.keys.Key(kSpace);
  Ended ended = Run(Screen::StartUp);
  ASSERT_TRUE(ended.started) << t.Dump();
  EXPECT_EQ(ended.start.how, "chain");
  EXPECT_EQ(ended.start.program, "WIREPOST");
  EXPECT_TRUE(t.Shows(1, 1, "  FILE NOT FOUND  "));
  EXPECT_TRUE(t.Shows(3, 1, "Error opening Parameter file."));
  EXPECT_TRUE(t.Shows(4, 1, "PRESS SPACE BAR TO CONTINUE."));
  auto carried = kit::DecodeChainRecord(ended.start.chainRecord);
  ASSERT_TRUE(carried);
  EXPECT_EQ(carried->dataPath, "C:\\MAIL");
}

TEST_F(BoxerTest, F10AtTheBoxMenuChainsToTheMainProgramWithTheRecordUnchanged) {
  state.record.boxName = "SENT.BOX";
  // The comma and quotation marks test the coding of the chained record, where they must not be
  // taken for the ends of a field; the comparison below covers the record as a whole.
  state.record.spare10 = "a, \"b\"";
  t.keys.Key(F(10));
  Ended ended = Run(Screen::StartUp);
  ASSERT_TRUE(ended.started) << t.Dump();
  EXPECT_EQ(ended.start.program, "WIREPOST");
  auto carried = kit::DecodeChainRecord(ended.start.chainRecord);
  ASSERT_TRUE(carried);
  EXPECT_EQ(*carried, state.record);
}

// The error trap, operation by operation.
struct TrapCase {
  Location location;
  const char* operationMessage;  // at row 3 under a code that has a message
  Screen then;                   // Screen::ReturnToMain: the main program is chained to
};

class TrapOutcome : public BoxerTest, public ::testing::WithParamInterface<TrapCase> {};

// The trap is run twice for each operation: without a key, to look at the screen while it waits at
// the prompt, and with a space, to see where it leads.
TEST_P(TrapOutcome, TheCodesMessageThenTheOperationsMessageThenWhereItLeads) {
  const TrapCase& c = GetParam();
  auto trap = [&] { return boxer::ErrorHandler(state, host::dos::kDiskFull, c.location); };
  Call(trap);  // the script runs out at the space-bar prompt
  EXPECT_TRUE(t.Shows(1, 1, "  DISK FULL  "));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 1, 1, 13, kit::Black, kit::White));
  EXPECT_TRUE(t.Shows(3, 1, c.operationMessage));
  // The row is left open because it varies: row 4 under an operation's message, row 3 where there
  // is none.
  EXPECT_TRUE(ScreenHolds("PRESS SPACE BAR TO CONTINUE.")) << t.Dump();

  t.keys.Key(kSpace);
  Ended ended = Call(trap);
  if (c.then == Screen::ReturnToMain) {
    ASSERT_TRUE(ended.started);
    EXPECT_EQ(ended.start.program, "WIREPOST");
  } else {
    EXPECT_EQ(ended.returned, c.then);
  }
}

// Operations on a whole box lead to the box menu, those on its messages to the box action menu,
// and a failure with the parameter file or the editor to the main program.
INSTANTIATE_TEST_SUITE_P(
    Operations, TrapOutcome,
    ::testing::Values(
        TrapCase{Location::OpenParameterFile, "Error opening Parameter file.",
                 Screen::ReturnToMain},
        TrapCase{Location::CreateBox, "Error Creating Box", Screen::BoxMenu},
        TrapCase{Location::RemoveBoxDirectory, "Error Purging Box", Screen::BoxMenu},
        TrapCase{Location::OpenScanMessage, "Error opening Scan Table.", Screen::BoxActionMenu},
        TrapCase{Location::OpenMessageToPrint, "Error opening file for Input.",
                 Screen::BoxActionMenu},
        TrapCase{Location::OpenMessageToRead, "Error opening file for Read.",
                 Screen::BoxActionMenu},
        TrapCase{Location::ForwardOpenOutgoing, "Error opening message for Output.",
                 Screen::BoxActionMenu},
        TrapCase{Location::ForwardOpenSource, "Error opening file for Input.",
                 Screen::BoxActionMenu},
        TrapCase{Location::ForwardCopy, "Error writing to file.", Screen::BoxActionMenu},
        TrapCase{Location::AnswerOpenSource, "Error opening file for input.",
                 Screen::BoxActionMenu},
        TrapCase{Location::AnswerCreateFile, "Error opening file for output.",
                 Screen::BoxActionMenu},
        TrapCase{Location::AnswerStartEditor, "Could not find Module EDITOR.EXE",
                 Screen::ReturnToMain},
        TrapCase{Location::FileMessageRename, "Error filing message.", Screen::BoxActionMenu},
        TrapCase{Location::PurgeMessage, "Error purging file.", Screen::BoxActionMenu},
        // Any other operation has no message of its own: the prompt follows at row 3.
        TrapCase{Location::ModifyStartEditor, "PRESS SPACE BAR", Screen::ReturnToMain}),
    // Named by location: the default name dumps the case's bytes, pointers included, which
    // differ from run to run.
    [](const ::testing::TestParamInfo<TrapCase>& info) {
      // Test names must differ and hold only letters, digits and underscores. The number alone is
      // enough while each location appears once; a second case for the same location would need
      // more in its name.
      return "Location" + std::to_string(static_cast<int>(info.param.location));
    });

TEST_F(BoxerTest, ACodeWithoutAMessageShowsTheBoxThenTheOperationsMessageAtRow15) {
  t.keys.Key(kSpace);  // leaves the box; the script then runs out at the second prompt
  Call([&] {
    return boxer::ErrorHandler(state, host::dos::kDeviceIo, Location::OpenMessageToRead);
  });
  EXPECT_TRUE(ScreenHolds("An Unexpected Error has Occured.")) << t.Dump();
  EXPECT_TRUE(t.Shows(10, 58, " 57"));
  EXPECT_TRUE(t.Shows(15, 1, "Error opening file for Read."));
  EXPECT_TRUE(t.Shows(16, 1, "PRESS SPACE BAR TO CONTINUE."));

  t.keys.Key(kSpace).Key(kSpace);
  EXPECT_EQ(Call([&] {
              return boxer::ErrorHandler(state, host::dos::kDeviceIo, Location::OpenMessageToRead);
            }).returned,
            Screen::BoxActionMenu);
}

TEST_F(BoxerTest, AfterTheBoxAReturnToTheMainProgramAsksForNoSecondSpace) {
  // Only one space is given. A second prompt would find the script empty, and the main program
  // would not be started.
  t.keys.Key(kSpace);
  Ended ended = Call([&] {
    return boxer::ErrorHandler(state, host::dos::kDeviceIo, Location::ModifyStartEditor);
  });
  ASSERT_TRUE(ended.started) << t.Dump();
  EXPECT_EQ(ended.start.program, "WIREPOST");
  // Only the box's own prompt at row 14; nothing below it.
  for (int row = 15; row <= 25; ++row) EXPECT_EQ(t.Row(row), std::string(80, ' ')) << t.Dump();
}

TEST_F(BoxerTest, APrinterFailureWhileATableOrAMessagePrintsGivesOnlyTheBarePrompt) {
  for (Location location : {Location::PrintScanTable, Location::PrintMessageLines}) {
    // Clearing keeps the first location's text from passing for the second's; the cursor on row 7
    // shows that the prompt comes where the cursor stands, not at a fixed row.
    t.display.Clear();
    t.display.Locate(7, 1);
    Call([&] { return boxer::ErrorHandler(state, host::dos::kDeviceFault, location); });
    EXPECT_TRUE(t.Shows(7, 1, "PRESS SPACE BAR TO CONTINUE."));
    EXPECT_FALSE(ScreenHolds("PRINTER ERROR")) << t.Dump();

    t.keys.Key(kSpace);
    EXPECT_EQ(Call([&] {
                return boxer::ErrorHandler(state, host::dos::kDeviceFault, location);
              }).returned,
              Screen::BoxMenu);
  }
}

TEST_F(BoxerTest, WhenTheMainProgramCannotBeStartedEitherTheProgramEnds) {
  // With nothing installed the chain fails, and the way out of that failure would be the same
  // chain again; the program ends instead of going round. The spaces answer the prompts on the
  // way.
  t.programs.installed.clear();
  t.keys.Key(kSpace).Key(kSpace);
  Ended ended = Run(Screen::ReturnToMain);
  EXPECT_TRUE(ended.endProgram) << t.Dump();
}

}  // namespace
}  // namespace boxer_tests
