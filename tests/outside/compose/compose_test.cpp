// COMPOSE: the envelope form and the hand-over to the compose launcher, then the filing of
// the finished message in a new out-box file and the chain to the filing program.
#include "outside/compose/compose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "outside/common/compose_work.h"
#include "outside/outside_support.h"

namespace outside_tests {
namespace {

using host::keys::F;
using host::keys::kEnter;
using host::keys::kTab;

// Fixture for both halves of COMPOSE. A run with SignedOnRecord() shows the form, writes the work
// files and starts QUILL. A run with BackFromQuill() finds those files and files the message. The
// tests give the second half its files through WorkFiles(), so the two halves are checked apart.
// They meet only in the file names, the record and its mark.
class Compose : public ::testing::Test {
 protected:
  Compose() {
    InstallSuite(t);
    WriteParameters(t);
    // The out-box has to exist even for the tests that expect it empty, because the
    // directory_iterator in OutBox() throws on a missing directory.
    fs::create_directories(t.Path("MAIL/OUT.BOX"));
  }

  // The result tells how the run came to its end: start is set when another program was started or
  // chained to, scriptRanOut when the form was still waiting after the last scripted key,
  // endStatus when the program ended itself.
  Ended Run(const std::optional<kit::HandoffRecord>& record) {
    return RunToEnd([&] { compose::RunCompose(*t.host, record); });
  }

  // The record QUILL chains back with once COMPOSE1 has run.
  kit::HandoffRecord BackFromQuill(const char* callerMode = "QUILL") {
    kit::HandoffRecord record = SignedOnRecord();
    // The mark in spare10 is what tells COMPOSE that it is coming back and not starting a new
    // message. Without it the same signed-on record brings up the form.
    record.spare10 = compose::kComposingMark;
    record.boxName = "OUT.BOX";
    // An empty callerMode stands for a return on which COMPOSE1 never ran. COMPOSE then drops the
    // message even if a text file is there.
    record.callerMode = callerMode;
    return record;
  }

  void WorkFiles(const std::vector<std::string>& text) {
    t.WriteLines("MAIL/COMPOSE.ENV", {"From:   BOB", "To:     ALICE@EXAMPLE.ORG",
                                      "CC:     ", "Subj:   Lunch", "Text: "});
    // An empty vector still makes a file, one with no lines. A test that wants no text file at all
    // must remove it afterwards.
    t.WriteLines("MAIL/COMPOSE.TXT", text);
  }

  std::vector<std::string> OutBox() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(t.Path("MAIL/OUT.BOX")))
      names.push_back(e.path().filename().string());
    // directory_iterator gives names in no fixed order, so they are sorted before a test compares
    // them.
    std::sort(names.begin(), names.end());
    return names;
  }

  testing_support::TestHost t;
};

TEST_F(Compose, TheFormHandsTheEnvelopeAndTheRecordToQuill) {
  t.WriteLines("MAIL/COMPOSE.TXT", {"the text of a message never filed"});
  // ENTER goes to the next line of the same part and TAB to the next part, so CAROL lands on the
  // second To line and DAVE in CC.
  t.keys.Type("ALICE@EXAMPLE.ORG").Key(kEnter).Type("CAROL@EXAMPLE.ORG").Key(kTab);
  t.keys.Type("DAVE@EXAMPLE.ORG").Key(kTab).Type("Lunch on Friday").Key(F(2));
  Ended ended = Run(SignedOnRecord());
  ASSERT_TRUE(ended.start) << t.Dump();
  EXPECT_EQ(ended.start->how, "run");
  EXPECT_EQ(ended.start->program, "QUILL");

  // Two filled To lines make one address list: the first gets a comma at its end, and the second
  // is written on a line of its own without a label.
  EXPECT_EQ(
      t.ReadLines("MAIL/COMPOSE.ENV"),
      (std::vector<std::string>{"From:   BOB", "To:     ALICE@EXAMPLE.ORG,", "CAROL@EXAMPLE.ORG",
                                "CC:     DAVE@EXAMPLE.ORG", "Subj:   Lunch on Friday", "Text: "}));
  EXPECT_FALSE(t.Exists("MAIL/COMPOSE.TXT")) << "an old text is not this message's";
  const auto common = t.ReadLines("COMMON.PAR");
  ASSERT_EQ(common.size(), 13u);
  EXPECT_EQ(common[0], "ON");
  EXPECT_EQ(common[2], "C:\\MAIL");
  EXPECT_EQ(common[4], "");
  EXPECT_EQ(common[5], "OUT.BOX");
  EXPECT_EQ(common[9], compose::kComposingMark);
  EXPECT_EQ(common[12], "C:\\MAIL\\");
  EXPECT_TRUE(OutBox().empty()) << "nothing is filed before the text is written";
}

// Every character of the PC set is written as typed; a key the PC keyboard cannot give (a
// character the set lacks, a control character in pasted text) beeps and is not stored.
TEST_F(Compose, PcCharactersAreWrittenAsTypedAndUntypableKeysRefused) {
  using testing_support::PcText;
  t.keys.Type(PcText("Jürgen Müller <carol@example.test>")).Key(host::kUntypableKey).Key(kTab);
  t.keys.Type(PcText("ñ ç")).Key(kTab);
  t.keys.Type(PcText("Größenänderung: Überprüfung é")).Key(host::kUntypableKey);
  t.keys.Key(host::kUntypableKey).Key(F(2));
  Ended ended = Run(SignedOnRecord());
  ASSERT_TRUE(ended.start) << t.Dump();
  EXPECT_EQ(t.ReadLines("MAIL/COMPOSE.ENV"),
            (std::vector<std::string>{
                "From:   BOB", PcText("To:     Jürgen Müller <carol@example.test>"),
                PcText("CC:     ñ ç"), PcText("Subj:   Größenänderung: Überprüfung é"), "Text: "}));
  // One beep for each refused key: one after the To text, one after the subject and one just
  // before F2.
  EXPECT_EQ(t.screen.beeps, 3);
}

TEST_F(Compose, TheFormLooksLikeTheForwardForm) {
  // No keys are scripted, so the run stops at the form's first read and leaves the untouched form
  // on the display.
  Ended ended = Run(SignedOnRecord());
  EXPECT_TRUE(ended.scriptRanOut);
  EXPECT_TRUE(t.Shows(1, 28, "COMPOSE A WIREPOST MESSAGE"));
  EXPECT_TRUE(t.Shows(3, 3, "ENVELOPE DATA"));
  EXPECT_TRUE(t.Shows(4, 3, "From:  BOB"));
  EXPECT_TRUE(t.Shows(5, 3, "To:"));
  EXPECT_TRUE(t.Shows(12, 3, "CC:"));
  EXPECT_TRUE(t.Shows(19, 3, "Subj:"));
  // The numbers are row, first column and width. 69 cells from column 10 end at column 78, just
  // inside the frame at column 79. The 3 cells of row 4 are the name BOB, which is shown in other
  // colours than the input fields.
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 5, 10, 69, kit::Black, kit::White));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 19, 10, 55, kit::Black, kit::White));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 4, 10, 3, kit::LightCyan, kit::Black));
  // 0xC9 and 0xBC are the upper left and lower right double-line corners of the PC character set,
  // so the frame runs from row 3, column 1 to row 21, column 79.
  EXPECT_EQ(t.CellAt(3, 1).ch, 0xC9);
  EXPECT_EQ(t.CellAt(21, 79).ch, 0xBC);
}

// F4 in a To or CC line: the address list of the book and the alias file. A name the PC set
// shows goes into the envelope in it; one it cannot show is shown transliterated and only
// its address goes.
TEST_F(Compose, F4InAToOrCcLineTakesAnAddressFromTheBook) {
  // A line of the book is the address, a tab and the name. The first name can be written in the PC
  // set; the first character of the second cannot.
  t.WriteLines("MAIL/ADDRESS.DAT",
               {"jg@example.es\tJos\u00e9 Garc\u00eda", "li@example.cn\t\u674e Li"});
  t.WriteBytes("aliases", "alias al Alice <alice@example.org>\n");
  t.settings.aliasFile = t.Path("aliases").string();
  t.keys.Key(F(4)).Type("garc").Key(kEnter).Key(kTab);
  t.keys.Key(F(4)).Key(host::keys::kDown).Key(host::keys::kDown).Key(kEnter);  // Alice
  // The cursor is still in the CC line that already holds Alice, so this second choice is added
  // after a comma and a blank and does not replace her.
  t.keys.Key(F(4)).Type("li@").Key(kEnter).Key(kTab).Type("Hello").Key(F(2));
  Ended ended = Run(SignedOnRecord());
  ASSERT_TRUE(ended.start) << t.Dump();
  // \x82 and \xA1 are the PC codes of the two accented letters. The literal is broken after \xA1
  // because a hex escape takes in every hex digit that follows, and the "a" of the name would
  // become part of it.
  EXPECT_EQ(t.ReadLines("MAIL/COMPOSE.ENV"),
            (std::vector<std::string>{"From:   BOB",
                                      "To:     Jos\x82 Garc\xA1"
                                      "a <jg@example.es>",
                                      "CC:     Alice <alice@example.org>, li@example.cn",
                                      "Subj:   Hello", "Text: "}));
}

TEST_F(Compose, TheAddressListShowsTheBookAndF10GivesTheFormBackUnchanged) {
  t.WriteLines("MAIL/ADDRESS.DAT", {"li@example.cn\t\u674e Li"});
  t.keys.Type("x@y").Key(F(4));
  // The script ends while the list is open, which leaves the list on the display for the next
  // checks. The run after it starts with a fresh form, so the address is typed again.
  Run(SignedOnRecord());
  EXPECT_TRUE(t.Shows(1, 1, "ADDRESS BOOK"));
  EXPECT_TRUE(t.Shows(6, 1, "? Li                            li@example.cn"));

  // F10 inside the list closes the list alone. The letters typed there to search must not turn up
  // in the To line.
  t.keys.Type("x@y").Key(F(4)).Type("li").Key(F(10));
  Ended ended = Run(SignedOnRecord());
  EXPECT_TRUE(ended.scriptRanOut);
  EXPECT_TRUE(t.Shows(1, 28, "COMPOSE A WIREPOST MESSAGE"));
  EXPECT_TRUE(t.Shows(5, 10, "x@y "));
  EXPECT_TRUE(
      t.Shows(23, 3, "TAB: next part   UP: line above   ENTER: next line   F4: address book"));
  EXPECT_EQ(t.display.CursorRow(), 5);
  // The field starts at column 10 and holds three characters, so column 13 is the place right
  // after "x@y", where typing goes on.
  EXPECT_EQ(t.display.CursorCol(), 13);
}

TEST_F(Compose, F2WithoutARecipientSaysSoAndWritesNothing) {
  t.keys.Key(F(2));
  Ended ended = Run(SignedOnRecord());
  EXPECT_TRUE(ended.scriptRanOut);
  EXPECT_GE(t.screen.beeps, 1);
  // The recipient is checked before the first file is written, so a refused F2 leaves nothing to
  // clean up.
  EXPECT_FALSE(t.Exists("MAIL/COMPOSE.ENV"));
  EXPECT_FALSE(t.Exists("COMMON.PAR"));
  EXPECT_TRUE(t.programs.starts.empty());
}

TEST_F(Compose, F10CancelsToTheMainMenuLeavingNoFile) {
  t.keys.Type("ALICE").Key(F(10));
  Ended ended = Run(SignedOnRecord());
  ASSERT_TRUE(ended.start);
  EXPECT_EQ(ended.start->program, "WIREPOST");
  // "ON" takes the user back to the main menu still signed on.
  EXPECT_EQ(ended.Record()->entryAction, "ON");
  EXPECT_FALSE(t.Exists("MAIL/COMPOSE.ENV"));
  EXPECT_FALSE(t.Exists("COMMON.PAR"));
  EXPECT_TRUE(OutBox().empty());
}

TEST_F(Compose, BackFromQuillTheMessageIsFiledInANewOutBoxFile) {
  WorkFiles({"Shall we meet at noon?", "Bob"});
  Ended ended = Run(BackFromQuill());
  ASSERT_TRUE(ended.start) << t.Dump();
  EXPECT_EQ(ended.start->how, "chain");
  EXPECT_EQ(ended.start->program, "BOXER");
  auto record = ended.Record();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->entryAction, "BOXER");
  EXPECT_EQ(record->messagePath, "C:\\MAIL\\OUT.BOX\\OUT.007");
  EXPECT_EQ(record->outFileName, "OUT.007");
  // The mark is taken out before the chain, so that the record no longer says a message is being
  // composed.
  EXPECT_EQ(record->spare10, "");
  EXPECT_EQ(ended.start->messageHostPath, t.Path("MAIL/OUT.BOX/OUT.007").string());

  // Compared as bytes to pin down the CR LF line ends and that the text follows the "Text:" line
  // directly, with no blank line between.
  EXPECT_EQ(t.ReadBytes("MAIL/OUT.BOX/OUT.007"),
            "From:   BOB\r\nTo:     ALICE@EXAMPLE.ORG\r\nCC:     \r\nSubj:   Lunch\r\n"
            "Text: \r\nShall we meet at noon?\r\nBob\r\n");
  // The counter names the file handed out; the filing program moves it on when it takes over.
  EXPECT_EQ(t.ReadLines("MAIL/WPOST.PAR")[32], " 7");
  EXPECT_FALSE(t.Exists("MAIL/COMPOSE.ENV"));
  EXPECT_FALSE(t.Exists("MAIL/COMPOSE.TXT"));
}

TEST_F(Compose, ATakenOutBoxNameIsSkippedAsTheFilingProgramSkipsIt) {
  // The counter still says 7 but the name is in use. COMPOSE must go on to 8 and store that
  // number, because the filing program works from the counter and not from the file name alone.
  t.WriteLines("MAIL/OUT.BOX/OUT.007", {"From:   BOB", "an earlier message"});
  WorkFiles({"text"});
  Ended ended = Run(BackFromQuill());
  ASSERT_TRUE(ended.start);
  EXPECT_EQ(ended.Record()->messagePath, "C:\\MAIL\\OUT.BOX\\OUT.008");
  EXPECT_EQ(t.ReadLines("MAIL/OUT.BOX/OUT.007")[1], "an earlier message");
  EXPECT_EQ(t.ReadLines("MAIL/OUT.BOX/OUT.008").back(), "text");
  EXPECT_EQ(t.ReadLines("MAIL/WPOST.PAR")[32], " 8");
}

TEST_F(Compose, AnOutBoxWithNoFreeNameKeepsTheTextAndSaysWhatToDo) {
  // From the counter's 7 on, more taken names than a run may pass over.
  for (int n = 7; n < 7 + 60; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "OUT.%03d", n);
    t.WriteLines(std::string("MAIL/OUT.BOX/") + name, {"From:   BOB", "older"});
  }
  WorkFiles({"text"});
  // This keyboard passes the scripted keys on and keeps a copy of the screen at each read. It
  // needs a host of its own, since Run() uses the one in t with the plain keyboard.
  ScreenAtEachKey keys(t.keys, t.display);
  host::Host host{t.display, t.screen, keys, t.clock, *t.dosfs, t.programs, t.settings};
  // One key for each of the two screens that wait.
  t.keys.Key(" ").Key(" ");
  Ended ended = RunToEnd([&] { compose::RunCompose(host, BackFromQuill()); });
  ASSERT_TRUE(ended.start) << t.Dump();
  EXPECT_EQ(ended.start->program, "WIREPOST");
  ASSERT_GE(keys.screens.size(), 2u);
  // The filing program's own screen first, then COMPOSE's word on the text.
  EXPECT_EQ(keys.screens[0][0].substr(0, 25), "UNABLE TO RENAME FILE....");
  EXPECT_EQ(keys.screens[0][3].substr(0, 30), "PRESS SPACE BAR TO CONTINUE...");
  EXPECT_TRUE(NoticeSays(t, "Your text is kept in C:\\MAIL\\COMPOSE.TXT.")) << t.Dump();
  EXPECT_EQ(t.ReadLines("MAIL/COMPOSE.TXT"), std::vector<std::string>{"text"});
  // A failed search must not move the counter, although 52 names were passed over.
  EXPECT_EQ(t.ReadLines("MAIL/WPOST.PAR")[32], " 7");
  EXPECT_FALSE(t.Exists("MAIL/OUT.BOX/OUT.067"));  // 52 names looked at, no more
  EXPECT_EQ(t.ReadLines("MAIL/OUT.BOX/OUT.058"),
            (std::vector<std::string>{"From:   BOB", "older"}));
}

TEST_F(Compose, AnAbandonedMessageLeavesNoFileBehind) {
  struct Case {
    const char* name;
    const char* callerMode;
    std::optional<std::vector<std::string>> text;  // nothing: COMPOSE1 left no text file
  } cases[] = {
      {"COMPOSE1 skipped at the disk prompt", "", std::vector<std::string>{"text"}},
      {"no text written", "QUILL", std::nullopt},
      {"an empty text", "QUILL", std::vector<std::string>{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case ends with both work files deleted, so they are made anew here before the text is
    // set up for the case.
    WorkFiles({});
    if (c.text)
      t.WriteLines("MAIL/COMPOSE.TXT", *c.text);
    else
      fs::remove(t.Path("MAIL/COMPOSE.TXT"));
    t.keys.Key(" ");
    Ended ended = Run(BackFromQuill(c.callerMode));
    ASSERT_TRUE(ended.start) << t.Dump();
    EXPECT_EQ(ended.start->program, "WIREPOST");
    EXPECT_EQ(ended.Record()->entryAction, "ON");
    EXPECT_EQ(ended.Record()->spare10, "");
    EXPECT_TRUE(OutBox().empty());
    EXPECT_FALSE(t.Exists("MAIL/COMPOSE.ENV"));
    EXPECT_FALSE(t.Exists("MAIL/COMPOSE.TXT"));
    EXPECT_EQ(t.ReadLines("MAIL/WPOST.PAR")[32], " 7");
  }
}

TEST_F(Compose, AKeptEnvelopeFillsTheNextFormAndIsForgottenOnceTakenOver) {
  // COMPOSE1 kept it because no editor could be started; its notice has said so.
  const std::vector<std::string> kept = {"From:   BOB",       "To:     ALICE@EXAMPLE.ORG,",
                                         "CAROL@EXAMPLE.ORG", "CC:     DAVE@EXAMPLE.ORG",
                                         "Subj:   Lunch",     "Text: "};
  t.WriteLines("MAIL/UNSENT.ENV", kept);
  // The same envelope in both files and no text file is the state COMPOSE1 leaves when it finds no
  // editor. COMPOSE must then go back without a second notice, so no key is scripted for one.
  t.WriteLines("MAIL/COMPOSE.ENV", kept);
  Ended back = Run(BackFromQuill());
  ASSERT_TRUE(back.start) << t.Dump();
  EXPECT_EQ(back.start->program, "WIREPOST");
  EXPECT_FALSE(NoticeSays(t, "abandoned")) << "COMPOSE1 said where the envelope is";
  EXPECT_TRUE(OutBox().empty());
  EXPECT_EQ(t.ReadLines("MAIL/UNSENT.ENV"), kept);

  // The next message starts from it: F10 leaves it where it is, F2 takes it over.
  t.display.Clear();
  t.keys.Key(F(10));
  Run(SignedOnRecord());
  // The blank after the address shows that the comma joining the two To lines was taken off on
  // loading. F2 puts it back, which is why the file written below equals the kept one.
  EXPECT_TRUE(t.Shows(5, 10, "ALICE@EXAMPLE.ORG "));
  EXPECT_TRUE(t.Shows(6, 10, "CAROL@EXAMPLE.ORG "));
  EXPECT_TRUE(t.Shows(12, 10, "DAVE@EXAMPLE.ORG "));
  EXPECT_TRUE(t.Shows(19, 10, "Lunch "));
  EXPECT_TRUE(ScreenHas(t, "KEPT FROM YOUR LAST MESSAGE"));
  EXPECT_TRUE(t.Exists("MAIL/UNSENT.ENV"));

  t.keys.Key(kEnter).Key(F(2));
  Ended started = Run(SignedOnRecord());
  ASSERT_TRUE(started.start) << t.Dump();
  EXPECT_EQ(started.start->program, "QUILL");
  EXPECT_EQ(t.ReadLines("MAIL/COMPOSE.ENV"), kept);
  EXPECT_FALSE(t.Exists("MAIL/UNSENT.ENV"));
}

TEST_F(Compose, AMissingLauncherIsExplainedAndNothingIsLeft) {
  // With QUILL gone the start itself fails, after F2 has been accepted. The space answers the
  // notice, and the files for the hand-over must be gone by the time the main menu is started.
  t.programs.installed.erase("quill");
  t.keys.Type("ALICE").Key(F(2)).Key(" ");
  Ended ended = Run(SignedOnRecord());
  ASSERT_TRUE(ended.start) << t.Dump();
  EXPECT_EQ(ended.start->program, "WIREPOST");
  EXPECT_TRUE(NoticeSays(t, "The compose launcher QUILL could not be started")) << t.Dump();
  EXPECT_FALSE(t.Exists("COMMON.PAR"));
  EXPECT_FALSE(t.Exists("MAIL/COMPOSE.ENV"));
}

TEST_F(Compose, AStartWithoutTheHandOffIsRefused) {
  // A missing record and one with nothing filled in are refused alike: COMPOSE needs a signed-on
  // user.
  for (const auto& record :
       {std::optional<kit::HandoffRecord>{}, std::optional(kit::HandoffRecord{})}) {
    t.display.Clear();
    // The refusal is printed where the cursor stands, so the cursor is put at a known place first.
    t.display.Locate(2, 7);
    Ended ended = Run(record);
    EXPECT_EQ(ended.endStatus, 1);
    EXPECT_TRUE(t.Shows(2, 7, "ILLEGAL ACCESS"));
    EXPECT_TRUE(t.programs.starts.empty());
    EXPECT_FALSE(t.Exists("COMMON.PAR"));
  }
}

}  // namespace
}  // namespace outside_tests
