// F7 of the main menu with the real programs: EDITOR asks for a document, the user's editor
// (a test script) writes it into the data directory with CR LF lines, and the main menu comes
// back without a password. An editor that does not exist is explained and changes nothing.
#include "e2e/outside_support.h"

namespace e2e_outside {
namespace {

using namespace e2e;

class OutsideEditor : public ::testing::Test {
 protected:
  OutsideEditor() {
    drive = scratch.Path() / "c";
    WriteFile(drive / "MAIL/WPOST.PAR", CrLf(ParametersForMe()));
    fs::create_directories(drive / "MAIL/IN.BOX");
    // Signed on already, as WPOST leaves it: the main menu opens at once.
    WriteFile(drive / "COMMON.PAR",
              CrLf({"ON", "C", "C:\\MAIL", "", "", "", "", "", "", "", "", "1", "C:\\MAIL\\"}));
  }

  Options Wirepost(const std::string& editor) const {
    Options options;
    options.argv = {Binary("wirepost"), "C:\\MAIL"};
    options.unsetEnv = SuiteVariables();
    options.env["WIREPOST_DRIVE_C"] = drive.string();
    options.env["WIREPOST_ANIMATION_MS"] = "0";
    options.env["WIREPOST_BEEP"] = "off";
    options.env["EDITOR"] = editor;
    options.cwd = drive.string();
    return options;
  }

  Scratch scratch;
  fs::path drive;
};

TEST_F(OutsideEditor, F7WritesADocumentInTheDataDirectoryAndReturnsToTheMainMenu) {
  // The user's editor also notes whether the chain record reached it (it must not).
  const fs::path editor = WriteScript(scratch.Path() / "edit",
                                      "printf 'Dear Sir,\\nthank you.\\n' >> \"$1\"\n"
                                      "echo \"chain:${WIREPOST_CHAIN:-none}\" > \"$0.env\"");
  Terminal term(Wirepost(editor.string()));
  ASSERT_TRUE(term.WaitForText("Word Processor"));
  term.Send(keys::F(7));
  ASSERT_TRUE(term.WaitForText("Document name:"));
  term.Send("letter.txt\r");
  ASSERT_TRUE(term.WaitForText("Word Processor")) << term.Dump();
  EXPECT_FALSE(term.Shows("Enter your Password"));
  EXPECT_EQ(ReadFile(drive / "MAIL/LETTER.TXT"), "Dear Sir,\r\nthank you.\r\n");
  EXPECT_EQ(ReadFile(scratch.Path() / "edit.env"), "chain:none\n");
}

TEST_F(OutsideEditor, AnAnswersTextIsWrittenAndTheFilingProgramTakesItBack) {
  WriteFile(drive / "MAIL/IN.BOX/MSG1", CrLf({"From:   BOB", "To:     ME", "CC:     ",
                                              "Subj:   lunch", "Text: ", "Lunch tomorrow?"}));
  fs::create_directories(drive / "MAIL/OUT.BOX");
  const fs::path editor =
      WriteScript(scratch.Path() / "edit", "printf 'See you at noon.\\n' >> \"$1\"");
  Terminal term(Wirepost(editor.string()));
  ASSERT_TRUE(term.WaitForText("Electronic Filing System"));
  ASSERT_NO_FATAL_FAILURE(ReadInBoxMessage(term, 1, "READING MSG1"));
  term.Send(keys::F(6));
  ASSERT_TRUE(term.WaitForText("A N S W E R    A    M E S S A G E"));
  term.Send(keys::F(3));
  ASSERT_TRUE(term.WaitForText("COMPOSE FILING OPTIONS")) << term.Dump();
  term.Send(keys::F(2));
  // The message list came back with the record: the message answered is shown again.
  ASSERT_TRUE(term.WaitForText("READING MSG1")) << term.Dump();
  EXPECT_EQ(ReadFile(drive / "MAIL/OUT.BOX/OUT.000"),
            CrLf({"From:   ME", "To:     BOB", "CC:     ", "Subj:   RE: lunch",
                  "Text: ", "See you at noon."}));
}

TEST_F(OutsideEditor, AnEditorThatDoesNotExistIsExplainedAndTheDocumentStaysAsItWas) {
  WriteFile(drive / "MAIL/LETTER.TXT", "first draft\r\n");
  Terminal term(Wirepost("/nonexistent/editor --flag"));
  ASSERT_TRUE(term.WaitForText("Word Processor"));
  term.Send(keys::F(7));
  ASSERT_TRUE(term.WaitForText("Document name:"));
  term.Send("LETTER.TXT\r");
  ASSERT_TRUE(term.WaitForText("was not found.")) << term.Dump();
  EXPECT_TRUE(term.WaitForText("Nothing was saved: C:\\MAIL\\LETTER.TXT is as it was."));
  term.Send(keys::kSpace);
  ASSERT_TRUE(term.WaitForText("Word Processor"));
  EXPECT_EQ(ReadFile(drive / "MAIL/LETTER.TXT"), "first draft\r\n");
}

}  // namespace
}  // namespace e2e_outside
