// F3 in the reader: the envelope form, the "CREATE MESSAGE TEXT" menu and the forwarded
// message written with or without comments.
#include <algorithm>

#include "boxer/startup.h"
#include "messages_fixture.h"

namespace boxer_tests {
namespace {

using boxer::Screen;
using host::keys::kTab;
using host::keys::kUp;

// The reader beeps once at the end of this short source, before any key of the form.
constexpr int kReaderBeep = 1;

// The last line looks like an envelope line inside the text. A forward has to carry it over as it
// stands, with its leading spaces.
const Lines kSource = {"From:   BOB",
                       "To:     ME",
                       "CC:     ",
                       "Subj:   news",
                       "Text: ",
                       "the text",
                       "  From: inside the text"};

class Forwarding : public MessagesTest {
 protected:
  // MSG2 gives the scan a second entry, so the tests can tell the message number from the message
  // count in the handed over record.
  Forwarding() {
    Box("IN.BOX", {{"MSG1", kSource}, {"MSG2", {"From:   X"}}});
    // Each topic is a numbered title, its text and a line with the single byte E4. The form's F1
    // is expected to show topic 9, whose text is "nine".
    t.WriteLines("HELP.FIL", {"8 filing help", "eight", "\xE4", "9 envelope help", "nine", "\xE4",
                              "10 text help", "ten", "\xE4"});
  }
  // Reads message 1, presses F3 and plays the keys.
  Ended Forward(const std::vector<std::string>& keys) {
    t.keys.Key(F(3));
    for (const auto& key : keys) t.keys.Key(key);
    return Read(1);
  }
  // The counter at 7 gives the name OUT.007. A second forward after a finished one goes to
  // OUT.008, so this reads the first one only.
  Lines Written() const { return MessageLines("OUT.BOX", "OUT.007"); }
  // The envelope lines of the forward file, up to "Text: ".
  Lines Envelope() const {
    Lines lines = Written();
    auto text = std::find(lines.begin(), lines.end(), "Text: ");
    // With no "Text: " line the whole file is returned; adding 1 to the end iterator would step
    // outside the vector.
    return Lines(lines.begin(), text == lines.end() ? text : text + 1);
  }
};

TEST_F(Forwarding, TheFormShowsTheEnvelopeFieldsAndReservesTheFile) {
  Forward({});
  EXPECT_TRUE(t.Shows(1, 28, "FORWARD A WIREPOST MESSAGE"));
  EXPECT_TRUE(t.Shows(3, 3, "ENVELOPE DATA"));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 3, 3, 13, kit::Black, kit::White));
  // Values above 127 are negative in a signed char, so the cast is needed for the comparison with
  // 201 and 188 to hold on any platform.
  EXPECT_EQ(static_cast<unsigned char>(t.CellAt(3, 1).ch), 201);
  EXPECT_EQ(static_cast<unsigned char>(t.CellAt(21, 79).ch), 188);
  EXPECT_TRUE(t.Shows(4, 3, "From:  ME"));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 4, 10, 2, kit::LightCyan, kit::Black));
  EXPECT_TRUE(t.Shows(5, 3, "To:"));
  EXPECT_TRUE(t.Shows(12, 3, "CC:"));
  EXPECT_TRUE(t.Shows(19, 3, "Subj:"));
  EXPECT_TRUE(t.Shows(25, 1, "[F1] HELP   [F2] NEXT SCREEN"));
  EXPECT_TRUE(t.Shows(25, 61, "[F10] EXIT/CANCEL"));
  // The form has six To lines on rows 5 to 10 and six CC lines on rows 12 to 17; the first and
  // last of each block stand for the rest.
  for (int row : {5, 10, 12, 17})
    EXPECT_TRUE(testing_support::ColoursAre(t.display, row, 10, 69, kit::Black, kit::White));
  // The Subj field is 55 columns wide, from 10 to 64, shorter than the 69 of the address lines.
  // Column 65 is checked to show that the field colour stops there.
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 19, 10, 55, kit::Black, kit::White));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 19, 65, 1, kit::Yellow, kit::Black));
  EXPECT_EQ(t.display.CursorRow(), 5);
  EXPECT_EQ(t.display.CursorCol(), 10);
  // Nothing is in the file while the form is open; the envelope is written when F2 is accepted.
  EXPECT_EQ(t.ReadBytes("MAIL/OUT.BOX/OUT.007"), "");
}

TEST_F(Forwarding, F2WithAnEmptyFirstToLineWarnsAndWritesNothing) {
  Forward({F(2)});
  EXPECT_EQ(t.screen.beeps, kReaderBeep + 1);
  EXPECT_TRUE(t.Shows(22, 1, std::string(40, ' ')));  // the notice is gone again
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 22, 1, 40, kit::BrightWhite, kit::Black));
  EXPECT_EQ(t.ReadBytes("MAIL/OUT.BOX/OUT.007"), "");
  EXPECT_EQ(t.display.CursorRow(), 5);  // back in To line 1
  EXPECT_EQ(t.display.CursorCol(), 10);
}

// F4 in a To or CC line opens the address list over the form: the book beside the boxes and
// the alias file; ENTER puts the one chosen into the line, F10 leaves it as it was.
TEST_F(Forwarding, F4InAToOrCcLineTakesAnAddressFromTheBook) {
  // The two sources have different formats: the book has address, tab and name, the alias file a
  // mail alias line with the address in angle brackets. The list offers both together.
  t.WriteLines("MAIL/ADDRESS.DAT", {"alice@example.org\tAlice Green", "bob@example.com\tBob"});
  t.WriteBytes("aliases", "alias carol Carol King <carol@example.net>\n");
  t.settings.aliasFile = t.Path("aliases").string();
  // Typing "ali" and "car" leads to Alice and Carol. F10 after "b" drops the choice, so CC 1 keeps
  // d@x. On CC 2 no letters are typed, so Down and Enter take the second entry of the full list,
  // which is Bob.
  Forward({F(4),   "a",    "l",
           "i",    kEnter,  // To 1
           F(4),   "c",    "a",
           "r",    kEnter,  // To 1 again: after a comma
           kTab,   "d",    "@",
           "x",    F(4),   "b",
           F(10),  // CC 1: left as typed
           kEnter, F(4),   host::keys::kDown,
           kEnter,                  // CC 2: the second of all
           kTab,   F(4),   F(2)});  // Subj: F4 beeps
  EXPECT_EQ(Envelope(), (Lines{"From:   ME",
                               "To:     Alice Green <alice@example.org>, Carol King "
                               "<carol@example.net>",
                               "CC:     d@x,", "Bob <bob@example.com>", "Subj:   ", "Text: "}));
  EXPECT_EQ(t.screen.beeps, kReaderBeep + 1);
}

TEST_F(Forwarding, TheAddressListOpensOverTheFormAndGivesItBack) {
  t.WriteLines("MAIL/ADDRESS.DAT", {"alice@example.org\tAlice Green"});
  Forward({"x", "@", "y", F(4)});
  EXPECT_TRUE(t.Shows(1, 1, "ADDRESS BOOK"));
  EXPECT_TRUE(t.Shows(6, 1, "Alice Green                     alice@example.org"));

  Forward({"x", "@", "y", F(4), F(10)});
  EXPECT_TRUE(t.Shows(1, 28, "FORWARD A WIREPOST MESSAGE"));
  EXPECT_TRUE(t.Shows(5, 10, "x@y "));
  EXPECT_TRUE(t.Shows(23, 3, "F4 in a To or CC line: the address book"));
  EXPECT_EQ(t.display.CursorRow(), 5);
  // The cursor is back behind the three characters typed: column 10 plus 3.
  EXPECT_EQ(t.display.CursorCol(), 13);
}

TEST_F(Forwarding, EnterOnAnEmptyFirstToLineBeepsAndStaysThere) {
  Forward({kEnter, kEnter, "A", F(2)});
  EXPECT_EQ(t.screen.beeps, kReaderBeep + 2);
  EXPECT_EQ(Envelope().at(1), "To:     A") << t.Dump();
}

TEST_F(Forwarding, TabFromAnEmptyFirstToLineGoesToTheFirstCopyLine) {
  Forward({kTab, "S", "U", "E", F(2), "A", F(2)});
  EXPECT_EQ(t.screen.beeps, kReaderBeep + 1);  // the notice of the first F2 only
  EXPECT_EQ(Envelope(), (Lines{"From:   ME", "To:     A", "CC:     SUE", "Subj:   ", "Text: "}));
}

TEST_F(Forwarding, UpOnTheFirstToLineGoesToSubjAndOnTheFirstCopyLineToTheSixthToLine) {
  Forward({kUp, "n", "e", "w", F(2), "A", kTab, kUp, "Z", ",", F(2)});
  EXPECT_EQ(Envelope(),
            (Lines{"From:   ME", "To:     A", "Z", "CC:     ", "Subj:   new", "Text: "}));
}

// The PC set's letters are written as typed; keys the PC keyboard cannot give beep.
TEST_F(Forwarding, PcCharactersAreWrittenAsTypedAndUntypableKeysRefused) {
  std::vector<std::string> keys;
  auto type = [&](const std::string& glyphs) {
    // PcText turns the source text into the PC set first, so an accented letter becomes one byte
    // and therefore one key.
    for (char c : testing_support::PcText(glyphs)) keys.push_back(std::string(1, c));
  };
  type("Jürgen Müller <j@example.test>");
  keys.push_back(host::kUntypableKey);
  keys.push_back(kTab);
  type("ñ ç");
  keys.push_back(kTab);
  type("Größe é ß");
  keys.push_back(host::kUntypableKey);
  keys.push_back(F(2));
  Forward(keys);
  EXPECT_EQ(Envelope(),
            (Lines{"From:   ME", testing_support::PcText("To:     Jürgen Müller <j@example.test>"),
                   testing_support::PcText("CC:     ñ ç"),
                   testing_support::PcText("Subj:   Größe é ß"), "Text: "}));
  EXPECT_EQ(t.screen.beeps, kReaderBeep + 2);
}

TEST_F(Forwarding, TabAfterSubjGoesBackToTheFirstToLine) {
  Forward({"A", kTab, kTab, "s", kTab, "B", F(2)});
  EXPECT_EQ(Envelope(), (Lines{"From:   ME", "To:     AB", "CC:     ", "Subj:   s", "Text: "}));
}

TEST_F(Forwarding, EveryFieldOfTheFormReachesTheEnvelopeWithItsCommas) {
  std::vector<std::string> keys;
  auto type = [&](const std::string& text) {
    for (char c : text) keys.push_back(std::string(1, c));
    // Enter moves on to the next line, so six calls fill a block of six lines and an empty text
    // leaves its line blank.
    keys.push_back(kEnter);
  };
  for (const char* to : {"T1", "T2,", "T3", "", "T5,", "T6,"}) type(to);
  for (const char* cc : {"C1", "C2", "C3", "", "", ""}) type(cc);
  type("subject");
  keys.push_back(F(2));
  Forward(keys);
  EXPECT_EQ(Envelope(), (Lines{"From:   ME", "To:     T1,", "T2,", "T3", "T5,", "T6", "CC:     C1,",
                               "C2,", "C3", "Subj:   subject", "Text: "}))
      << t.Dump();
}

TEST_F(Forwarding, F1ShowsHelpAndEmptiesTheForm) {
  Forward({"A", "N", "N", F(1)});
  EXPECT_TRUE(ScreenHolds("nine")) << t.Dump();
  Forward({"A", "N", "N", F(1), kSpace});
  EXPECT_TRUE(t.Shows(3, 3, "ENVELOPE DATA"));
  EXPECT_TRUE(t.Shows(5, 10, std::string(69, ' ')));
  // The two runs before this one have beeped too, so the count starts over for the last.
  t.screen.beeps = 0;
  Forward({"A", "N", "N", F(1), kSpace, F(2)});
  EXPECT_EQ(t.screen.beeps, kReaderBeep + 1);  // To line 1 is empty again
  EXPECT_EQ(t.ReadBytes("MAIL/OUT.BOX/OUT.007"), "");
}

TEST_F(Forwarding, F10OnTheFormOrTheMenuLeavesNoNewFile) {
  EXPECT_EQ(Forward({"A", F(10)}).returned, Screen::Reader);
  EXPECT_EQ(Files("OUT.BOX"), std::vector<std::string>{});
  EXPECT_EQ(Forward({"A", F(2), F(10)}).returned, Screen::Reader);
  EXPECT_EQ(Files("OUT.BOX"), std::vector<std::string>{});
  EXPECT_EQ(MessageLines("IN.BOX", "MSG1"), kSource);
}

TEST_F(Forwarding, TheMenuOffersCommentsNoCommentsAndCancel) {
  Forward({"A", F(2)});
  EXPECT_TRUE(t.Shows(3, 22, "CREATE MESSAGE TEXT"));
  EXPECT_TRUE(t.Shows(1, 27, "FORWARD A WIREPOST MESSAGE"));
  EXPECT_TRUE(t.Shows(5, 22, "│F1 │  HELP"));
  EXPECT_TRUE(t.Shows(8, 22, "│F2 │  CREATE COMMENTS WITH WORD PROCESSOR"));
  EXPECT_TRUE(t.Shows(11, 22, "│F3 │  NO COMMENTS"));
  EXPECT_TRUE(t.Shows(14, 22, "│F10│  EXIT/CANCEL THIS MESSAGE"));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 8, 29, 10, kit::LightCyan, kit::Black));
  EXPECT_EQ(static_cast<unsigned char>(t.CellAt(3, 19).ch), 201);
  // The record holds the DOS path of the new file, not its place on the test machine, because
  // another program may get it in the hand over.
  EXPECT_EQ(state.record.messagePath, "C:\\MAIL\\OUT.BOX\\OUT.007");
}

TEST_F(Forwarding, NoCommentsGivesTheEnvelopeThePreambleAndTheSourceUnchanged) {
  Ended ended = Forward({"A", "N", "N", F(2), F(3)});
  EXPECT_TRUE(ended.scriptRanOut);
  EXPECT_TRUE(t.Shows(5, 21, "COMPOSE FILING OPTIONS"));
  Lines expected = {"From:   ME",
                    "To:     ANN",
                    "CC:     ",
                    "Subj:   ",
                    "Text: ",
                    "",
                    "Forwarded message from PC Wirepost:",
                    ""};
  // The source follows whole, its own envelope lines included, after the preamble and a blank
  // line.
  expected.insert(expected.end(), kSource.begin(), kSource.end());
  EXPECT_EQ(Written(), expected);
  EXPECT_EQ(Counter(), " 8");
  EXPECT_EQ(MessageLines("IN.BOX", "MSG1"), kSource);

  // F2 keeps it in the out box and shows the message forwarded again.
  Ended kept = Forward({"A", F(2), F(3), F(2)});
  EXPECT_EQ(kept.returned, Screen::Reader);
  EXPECT_EQ(state.reader.n, 1);
  // The finished first forward moved the counter to 8, so the second one gets a file of its own.
  EXPECT_EQ(Files("OUT.BOX"), (std::vector<std::string>{"OUT.007", "OUT.008"}));
}

TEST_F(Forwarding, CommentsTakeTwoRunsWithEditorBetween) {
  // The first F2 leaves the form and the second picks the comments on the menu.
  Ended ended = Forward({"A", "N", "N", F(2), F(2)});
  ASSERT_TRUE(ended.started) << t.Dump();
  EXPECT_EQ(ended.start.program, "EDITOR");
  kit::HandoffRecord record = Handed(ended);
  EXPECT_EQ(record.messagePath, "C:\\MAIL\\OUT.BOX\\OUT.007");
  // The field outFileName carries the path of the message being forwarded here. The second run
  // needs it to add the source after the comments.
  EXPECT_EQ(record.outFileName, "C:\\MAIL\\IN.BOX\\MSG1");
  EXPECT_EQ(record.commentsFlag, "COMMENTS");
  EXPECT_EQ(record.entryAction, "BOXER");
  EXPECT_EQ(record.callerMode, "COMPOSE");
  EXPECT_EQ(record.messageNumber, " 1");
  EXPECT_EQ(record.messageCount, " 2");
  // Only the envelope is written before the editor starts; preamble and source have to wait so
  // that the comments come between.
  EXPECT_EQ(Written(), (Lines{"From:   ME", "To:     ANN", "CC:     ", "Subj:   ", "Text: "}));

  // EDITOR adds the comments and starts the filing program again with the record.
  t.WriteBytes("MAIL/OUT.BOX/OUT.007", t.ReadBytes("MAIL/OUT.BOX/OUT.007") + "see below\r\n");
  // A program started again has no memory of the first run. Emptying the scan and the reader makes
  // sure that the second run works from the record and the files alone.
  state.record = record;
  state.scan = boxer::ScanState{};
  state.reader = boxer::ReaderState{};
  Ended resumed = Run(Screen::StartUp);
  EXPECT_TRUE(resumed.scriptRanOut);
  EXPECT_TRUE(t.Shows(5, 21, "COMPOSE FILING OPTIONS"));
  Lines expected = {"From:   ME",
                    "To:     ANN",
                    "CC:     ",
                    "Subj:   ",
                    "Text: ",
                    "see below",
                    "",
                    "Forwarded message from PC Wirepost:",
                    ""};
  expected.insert(expected.end(), kSource.begin(), kSource.end());
  EXPECT_EQ(Written(), expected);
  // The flag marks a forward waiting for its second half, so it has to be gone once the message is
  // complete.
  EXPECT_EQ(state.record.commentsFlag, "");
  EXPECT_EQ(Counter(), " 8");
  EXPECT_EQ(state.reader.n, 1);
  // The scan was emptied above, so these two entries were read from the box again.
  EXPECT_EQ(state.scan.entryCount, 2);
  EXPECT_EQ(state.scan.NameAt(2), "MSG2");
}

}  // namespace
}  // namespace boxer_tests

namespace boxer_tests {
namespace {

// Source and target are one file here. Copying it line by line onto its own end would keep finding
// the lines just added, so the run has to stop by itself with the envelope and preamble written
// once.
TEST_F(MessagesTest, ForwardingTheEmptyOutBoxFileReservedForItselfEnds) {
  // An abandoned reply left OUT.007 empty; the counter hands it out again for the forward.
  Box("OUT.BOX", {{"OUT.007", {}}});
  t.keys.Key(F(3)).Key("A").Key(F(2)).Key(F(3));
  Ended ended = Read(1);
  EXPECT_TRUE(ended.scriptRanOut);
  EXPECT_TRUE(t.Shows(5, 21, "COMPOSE FILING OPTIONS"));
  EXPECT_EQ(MessageLines("OUT.BOX", "OUT.007"),
            (Lines{"From:   ME", "To:     A", "CC:     ", "Subj:   ", "Text: ", "",
                   "Forwarded message from PC Wirepost:", ""}));
}

}  // namespace
}  // namespace boxer_tests
