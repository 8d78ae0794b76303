// A new message from start to end on `make demo`'s drive, with a test script as the user's
// editor: the password, F4, the envelope form, the text, the compose filing options, F2, the
// message in OUT.BOX with its envelope, and the main menu again without a password; the
// scratch drive goes with the suite.
#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "e2e/outside_support.h"

namespace e2e_outside {
namespace {

using namespace e2e;

// The files of the shipped demo drive, to show that a run never changes them.
std::string DemoSnapshot() {
  std::string all;
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(SourceDir() / "data/demo"))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) all += f.string() + "\n" + ReadFile(f);
  return all;
}

// `make demo` in a terminal, its drive under the scratch directory: the programs of this
// build, no setting of the suite's from outside, no pause as windows grow.
Options DemoOptions(const Scratch& scratch) {
  Options options;
  options.argv = {(SourceDir() / "scripts/demo").string(),
                  Binary("wirepost").substr(0, Binary("wirepost").rfind('/'))};
  options.unsetEnv = SuiteVariables();
  options.env["TMPDIR"] = scratch.Path().string();
  options.env["WIREPOST_ANIMATION_MS"] = "0";
  return options;
}

// From the demo's first words to the main menu: ENTER, the password, the version screen.
void SignOnToTheDemo(Terminal& term) {
  ASSERT_TRUE(term.WaitForText("The password is DEMO."));
  term.Send(keys::kEnter);
  ASSERT_TRUE(term.WaitForTextAtCell(11, 20, "Enter your Password:"));
  term.Send("demo\r");
  ASSERT_TRUE(term.WaitForText("V E R S I O N"));
  term.Send(keys::kSpace);
  ASSERT_TRUE(term.WaitForText("Compose a Message"));
}

// The drive the demo made under the scratch directory; empty when there is none.
fs::path DemoDrive(const Scratch& scratch) {
  for (const auto& e : fs::directory_iterator(scratch.Path()))
    if (e.path().filename().string().starts_with("wirepost-demo-")) return e.path();
  return {};
}

TEST(OutsideCompose, FromTheDemoDriveToANewMessageInTheOutBoxAndBack) {
  Scratch scratch;
  const std::string shipped = DemoSnapshot();
  const fs::path editor =
      WriteScript(scratch.Path() / "edit", "printf 'Lunch at noon on Friday?\\nPat\\n' >> \"$1\"");
  Options options = DemoOptions(scratch);
  options.env["VISUAL"] = editor.string();
  options.env["WIREPOST_BEEP"] = "off";
  Terminal term(options);

  ASSERT_NO_FATAL_FAILURE(SignOnToTheDemo(term));

  term.Send(keys::F(4));
  ASSERT_TRUE(term.WaitForText("ENVELOPE DATA"));
  ASSERT_TRUE(term.WaitForTextAtCell(4, 10, "PMORGAN"));
  term.Send("ALICE.GREEN@EXAMPLE.ORG\rTOM.BAKER@EXAMPLE.COM\t");
  term.Send("JANE.DOE@EXAMPLE.COM\tFriday");
  term.Send(keys::F(2));

  // QUILL runs COMPOSE1, whose editor writes the text; COMPOSE files the message.
  ASSERT_TRUE(term.WaitForText("COMPOSE FILING OPTIONS")) << term.Dump();
  term.Send(keys::F(2));
  ASSERT_TRUE(term.WaitForText("OTHER BOXES"));
  term.Send(keys::F(10));
  ASSERT_TRUE(term.WaitForText("Compose a Message"));
  EXPECT_FALSE(term.Shows("Enter your Password")) << term.Dump();

  const fs::path drive = DemoDrive(scratch);
  ASSERT_FALSE(drive.empty());
  EXPECT_EQ(ReadFile(drive / "MAIL/OUT.BOX/OUT.002"),
            CrLf({"From:   PMORGAN", "To:     ALICE.GREEN@EXAMPLE.ORG,", "TOM.BAKER@EXAMPLE.COM",
                  "CC:     JANE.DOE@EXAMPLE.COM", "Subj:   Friday",
                  "Text: ", "Lunch at noon on Friday?", "Pat"}));
  EXPECT_FALSE(fs::exists(drive / "MAIL/COMPOSE.ENV"));
  EXPECT_FALSE(fs::exists(drive / "MAIL/COMPOSE.TXT"));
  EXPECT_FALSE(fs::exists(drive / "COMMON.PAR"));
  EXPECT_EQ(DemoSnapshot(), shipped) << "the shipped demo drive never changes";

  ASSERT_NO_FATAL_FAILURE(ExitToDos(term));
  EXPECT_FALSE(fs::exists(drive)) << "the demo's scratch drive is removed when the suite ends";
}

// F4 in the To and CC lines of the envelope form: the address list of the user's alias file,
// narrowed by what is typed; ENTER fills the line, F10 leaves it as it was. Nothing of the
// alias file is run.
TEST(OutsideCompose, TheAddressListFillsTheEnvelopeFromTheAliasFile) {
  Scratch scratch;
  const fs::path editor = WriteScript(scratch.Path() / "edit", "printf 'See you\\n' >> \"$1\"");
  const fs::path marker = scratch.Path() / "RAN";
  const fs::path aliases = scratch.Path() / "aliases";
  std::ofstream(aliases) << "alias alice Alice Green <alice.green@example.org>\n"
                         << "alias run `touch " << marker.string() << "` <run@example.org>\n"
                         << "alias tom Tom Baker <tom.baker@example.com>\n";
  Options options = DemoOptions(scratch);
  options.env["VISUAL"] = editor.string();
  options.env["WIREPOST_BEEP"] = "off";
  options.env["WIREPOST_ALIASES"] = aliases.string();
  Terminal term(options);

  ASSERT_NO_FATAL_FAILURE(SignOnToTheDemo(term));
  term.Send(keys::F(4));
  ASSERT_TRUE(term.WaitForText("ENVELOPE DATA"));
  ASSERT_TRUE(term.WaitForText("F4: address book"));

  term.Send(keys::F(4));
  ASSERT_TRUE(term.WaitForTextAtCell(1, 1, "ADDRESS BOOK")) << term.Dump();
  ASSERT_TRUE(term.WaitForTextAtCell(6, 1, "Alice Green")) << term.Dump();
  term.Send("TOM");
  ASSERT_TRUE(term.WaitForTextAtCell(6, 1, "Tom Baker                       tom.baker@example.com"))
      << term.Dump();
  term.Send(keys::kEnter);
  ASSERT_TRUE(term.WaitForTextAtCell(5, 10, "Tom Baker <tom.baker@example.com>")) << term.Dump();

  term.Send("\t");  // CC line 1: F10 leaves it empty, then the first of the list
  term.Send(keys::F(4));
  ASSERT_TRUE(term.WaitForTextAtCell(1, 1, "ADDRESS BOOK")) << term.Dump();
  term.Send("ali");
  ASSERT_TRUE(term.WaitForTextAtCell(3, 1, "Find: ali")) << term.Dump();
  term.Send(keys::F(10));
  ASSERT_TRUE(term.WaitForText("ENVELOPE DATA")) << term.Dump();
  term.Send(keys::F(4));
  ASSERT_TRUE(term.WaitForTextAtCell(1, 1, "ADDRESS BOOK")) << term.Dump();
  term.Send(keys::kEnter);
  ASSERT_TRUE(term.WaitForTextAtCell(12, 10, "Alice Green <alice.green@example.org>"))
      << term.Dump();
  term.Send("\tLunch");
  term.Send(keys::F(2));

  ASSERT_TRUE(term.WaitForText("COMPOSE FILING OPTIONS")) << term.Dump();
  term.Send(keys::F(2));
  ASSERT_TRUE(term.WaitForText("OTHER BOXES"));
  term.Send(keys::F(10));
  ASSERT_TRUE(term.WaitForText("Compose a Message"));
  const fs::path drive = DemoDrive(scratch);
  ASSERT_FALSE(drive.empty());
  EXPECT_EQ(ReadFile(drive / "MAIL/OUT.BOX/OUT.002"),
            CrLf({"From:   PMORGAN", "To:     Tom Baker <tom.baker@example.com>",
                  "CC:     Alice Green <alice.green@example.org>", "Subj:   Lunch",
                  "Text: ", "See you"}));
  EXPECT_FALSE(fs::exists(marker)) << "nothing of the alias file is run";
  ASSERT_NO_FATAL_FAILURE(ExitToDos(term));
}

// Typed in a UTF-8 terminal, the PC set's letters reach the envelope as PC characters; a
// character the set lacks, and the tab and line end of a pasted text, beep and are not stored.
TEST(OutsideCompose, AccentedLettersTypedInTheTerminalAreWrittenInThePcCharacterSet) {
  Scratch scratch;
  const fs::path editor =
      WriteScript(scratch.Path() / "edit", "printf 'Gr\\303\\274\\303\\237e\\n' >> \"$1\"");
  Options options = DemoOptions(scratch);
  options.unsetEnv.push_back("WIREPOST_BEEP");
  options.env["VISUAL"] = editor.string();
  Terminal term(options);

  ASSERT_NO_FATAL_FAILURE(SignOnToTheDemo(term));
  term.Send(keys::F(4));
  ASSERT_TRUE(term.WaitForText("ENVELOPE DATA"));

  const int bells = term.Bells();
  term.Send("J\u00fcrgen M\u00fcller \u20ac<carol@example.test>");
  ASSERT_TRUE(term.WaitForTextAtCell(5, 10, "J\u00fcrgen M\u00fcller <carol@example.test>"))
      << term.Dump();
  EXPECT_TRUE(term.WaitUntil([&] { return term.Bells() == bells + 1; }, "the beep of the euro"));
  term.Send("\t\tGr\u00f6\u00dfen\u00e4nderung: ");
  term.Send("\x1b[200~\u00dcber\tpr\u00fcfung\r\x1b[201~");
  ASSERT_TRUE(
      term.WaitForTextAtCell(19, 10, "Gr\u00f6\u00dfen\u00e4nderung: \u00dcberpr\u00fcfung"))
      << term.Dump();
  EXPECT_TRUE(term.WaitUntil([&] { return term.Bells() == bells + 3; }, "the pasted tab and CR"));
  term.Send(keys::F(2));

  ASSERT_TRUE(term.WaitForText("COMPOSE FILING OPTIONS")) << term.Dump();
  term.Send(keys::F(2));
  ASSERT_TRUE(term.WaitForText("OTHER BOXES"));
  term.Send(keys::F(10));
  ASSERT_TRUE(term.WaitForText("Compose a Message"));

  const fs::path drive = DemoDrive(scratch);
  ASSERT_FALSE(drive.empty());
  EXPECT_EQ(ReadFile(drive / "MAIL/OUT.BOX/OUT.002"),
            CrLf({"From:   PMORGAN", "To:     J\x81rgen M\x81ller <carol@example.test>",
                  "CC:     ", "Subj:   Gr\x94\xE1\x65n\x84nderung: \x9A\x62\x65rpr\x81\x66ung",
                  "Text: ", "Gr\x81\xE1\x65"}));
  ASSERT_NO_FATAL_FAILURE(ExitToDos(term));
}

TEST(OutsideCompose, WithNoEditorToBeHadTheEnvelopeIsKeptForTheNextMessage) {
  Scratch scratch;
  // The editors Debian falls back on are there, but none of them starts (the shell's 127).
  for (const char* fallback : {"sensible-editor", "editor", "nano", "vi"})
    WriteScript(scratch.Path() / "bin" / fallback, "exit 127");
  const char* path = std::getenv("PATH");
  Options options = DemoOptions(scratch);
  options.unsetEnv.push_back("VISUAL");
  options.env["PATH"] = (scratch.Path() / "bin").string() + ":" + (path ? path : "/usr/bin:/bin");
  options.env["EDITOR"] = "/nonexistent/editor";
  options.env["WIREPOST_BEEP"] = "off";
  Terminal term(options);

  ASSERT_NO_FATAL_FAILURE(SignOnToTheDemo(term));
  term.Send(keys::F(4));
  ASSERT_TRUE(term.WaitForText("ENVELOPE DATA"));
  term.Send("ALICE.GREEN@EXAMPLE.ORG\t\tNot lost");
  term.Send(keys::F(2));

  ASSERT_TRUE(term.WaitForText("could be started")) << term.Dump();
  ASSERT_TRUE(term.WaitForText("UNSENT.ENV")) << term.Dump();
  term.Send(keys::kSpace);
  ASSERT_TRUE(term.WaitForText("Compose a Message")) << term.Dump();

  // The next message starts from what was typed.
  term.Send(keys::F(4));
  ASSERT_TRUE(term.WaitForText("KEPT FROM YOUR LAST MESSAGE")) << term.Dump();
  EXPECT_TRUE(term.WaitForText("ALICE.GREEN@EXAMPLE.ORG")) << term.Dump();
  EXPECT_TRUE(term.WaitForText("Not lost")) << term.Dump();
  term.Send(keys::F(10));
  ASSERT_TRUE(term.WaitForText("Compose a Message"));
  ASSERT_NO_FATAL_FAILURE(ExitToDos(term));
}

}  // namespace
}  // namespace e2e_outside
