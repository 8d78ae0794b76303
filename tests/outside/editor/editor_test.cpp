// EDITOR: the filing program's message edited with the user's editor and handed back with the
// record unchanged; a document of the data directory from F7 of the main menu.
#include "outside/editor/editor.h"

#include <gtest/gtest.h>

#include "outside/outside_support.h"

namespace outside_tests {
namespace {

using host::keys::F;

// The reply before the user has written anything. Tests compare the file with it to show that
// nothing was touched, or expect the new lines after its last one.
const std::vector<std::string> kReply = {"From:   BOB", "To:     ALICE",
                                         "CC:     ", "Subj:   RE: lunch", "Text: "};

// A test chooses an editor in start.editors, calls Run with a record, then looks at the files, the
// shell commands, the screen and how the program ended. Each test gets its own fixture, but within
// one test the state stays between runs, so loops over cases must reset what they changed.
class Editor : public ::testing::Test {
 protected:
  Editor() {
    InstallSuite(t);
    t.WriteLines("MAIL/OUT.BOX/OUT.007", kReply);
    // The editor command is really carried out, so the scripts below do change files; the host
    // also keeps each command in shellCommands for the tests to look at.
    t.programs.onShell = [](const std::vector<std::string>& argv) { return RunForReal(argv); };
  }

  // The record of an answer: the filing program chains to EDITOR for the reply's text.
  kit::HandoffRecord AnswerRecord() {
    // The values are awkward on purpose: blanks in front of the numbers, a comma and quotes in
    // spare11. A record that was trimmed or badly quoted on its way would no longer equal this
    // one.
    kit::HandoffRecord record = SignedOnRecord();
    record.entryAction = "BOXER";
    record.callerMode = "COMPOSE";
    record.boxName = "IN.BOX";
    // The DOS name of the file that the constructor wrote as MAIL/OUT.BOX/OUT.007; the two must
    // stay in step.
    record.messagePath = "C:\\MAIL\\OUT.BOX\\OUT.007";
    record.outFileName = "OUT.007";
    record.messageNumber = " 2";
    record.messageCount = " 3";
    record.spare11 = "a, \"quoted\" value";
    record.messageList = {"MSG1", "MSG2", "MSG3"};
    return record;
  }

  // The user's editor: a script that does `body` to the file "$1".
  void UserEditor(const std::string& body) {
    // Only visual is set, which is tried before editor. The script must put $1 in quotes itself,
    // as the tests' bodies do.
    start.editors.visual = WriteScript(t, "bin/edit", body);
  }

  // Sets the record only; editors and messageFile have to be in place before the call. Of the
  // result, start is filled when the program chained onward, and scriptRanOut is true when it was
  // still waiting after the last queued key.
  Ended Run(const kit::HandoffRecord& record) {
    start.record = record;
    return RunToEnd([&] { editor::RunEditor(*t.host, start); });
  }

  testing_support::TestHost t;
  editor::EditorStart start;
};

TEST_F(Editor, EditsTheMessageThenChainsToBoxerWithTheRecordAsItCame) {
  UserEditor("printf 'Yes, noon is fine.\\nBob\\n' >> \"$1\"");
  const kit::HandoffRecord record = AnswerRecord();
  // The host's own path of the same file that the record names in DOS form. The next test leaves
  // it out.
  start.messageFile = t.Path("MAIL/OUT.BOX/OUT.007").string();
  Ended ended = Run(record);
  ASSERT_TRUE(ended.start) << t.Dump();
  EXPECT_EQ(ended.start->how, "chain");
  EXPECT_EQ(ended.start->program, "BOXER");
  EXPECT_EQ(ended.Record(), record) << "every value and the message list handed back unchanged";

  std::vector<std::string> expected = kReply;
  expected.push_back("Yes, noon is fine.");
  expected.push_back("Bob");
  EXPECT_EQ(t.ReadLines("MAIL/OUT.BOX/OUT.007"), expected);
  // Lines end in CR LF, so even an empty line puts a CR between two LFs. Two LFs side by side
  // would mean a line end that was not converted.
  EXPECT_EQ(t.ReadBytes("MAIL/OUT.BOX/OUT.007").find("\n\n"), std::string::npos);

  // The editor ran through sh with the file as its own argument.
  ASSERT_EQ(t.programs.shellCommands.size(), 1u);
  const auto& argv = t.programs.shellCommands[0];
  ASSERT_EQ(argv.size(), 5u);
  EXPECT_EQ(argv[0], "/bin/sh");
  EXPECT_EQ(argv[2], *start.editors.visual + " \"$1\"");
  // After the command text sh takes the next word as $0 and the one after it as $1, so the file is
  // argv[4]. Only the last part of the path is compared: the editor works on a copy in a place of
  // its own, but under the message's name.
  EXPECT_EQ(argv[4].substr(argv[4].rfind('/') + 1), "OUT.007");
}

TEST_F(Editor, WithoutTheMessageFileVariableTheRecordsMessagePathIsEdited) {
  UserEditor("printf 'added\\n' >> \"$1\"");
  Ended ended = Run(AnswerRecord());
  ASSERT_TRUE(ended.start);
  EXPECT_EQ(t.ReadLines("MAIL/OUT.BOX/OUT.007").back(), "added");
}

// A last line without an end gets one, a CR LF already there is not doubled, leading empty lines
// stay, and an empty file stays empty instead of gaining a line.
TEST_F(Editor, EveryLineEndsInCrLfWhateverTheEditorWrote) {
  struct Case {
    const char* written;  // printf format of what the editor leaves in the file
    const char* stored;
  } cases[] = {
      {"one\\ntwo\\n", "one\r\ntwo\r\n"},
      {"one\\r\\ntwo\\n", "one\r\ntwo\r\n"},
      {"one\\ntwo", "one\r\ntwo\r\n"},
      {"\\n\\nthree\\n", "\r\n\r\nthree\r\n"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    // The reply is put back each time because the first three cases expect the same bytes: without
    // this, a run that saved nothing would pass on the result of the one before.
    t.WriteLines("MAIL/OUT.BOX/OUT.007", kReply);
    UserEditor(std::string("printf '") + c.written + "' > \"$1\"");
    ASSERT_TRUE(Run(AnswerRecord()).start);
    EXPECT_EQ(t.ReadBytes("MAIL/OUT.BOX/OUT.007"), c.stored);
  }
}

TEST_F(Editor, EditorArgumentsStayTheUsersAndTheFileIsOneArgument) {
  // The editor text may hold arguments, as "code --wait" does.
  const std::string script = WriteScript(t, "bin/args", "printf '%s|' \"$@\" > \"$ARGS_OUT\"");
  // The shell splits this text into words, while the file comes in as "$1" and stays whole. The
  // script prints each argument with a bar after it, so the bars show where every argument ends.
  start.editors.editor = script + " --wait -n";
  setenv("ARGS_OUT", t.Path("args.txt").c_str(), 1);
  ASSERT_TRUE(Run(AnswerRecord()).start);
  unsetenv("ARGS_OUT");
  std::string args = t.ReadBytes("args.txt");
  // Eleven characters reach up to the first sign of the file argument; the slash shows that it is
  // a full path.
  ASSERT_EQ(args.substr(0, 11), "--wait|-n|/") << args;
  EXPECT_TRUE(args.ends_with("/OUT.007|")) << args;
}

TEST_F(Editor, AMissingOrFailingEditorExplainsAndLeavesTheFileAsItWas) {
  struct Case {
    const char* name;
    std::optional<std::string> editor;  // $EDITOR; nothing: no editor anywhere
    const char* shown;
  } cases[] = {
      {"missing", "/nonexistent/editor", "\"/nonexistent/editor\" was not found."},
      {"failing", "", "ended with status 3."},
      {"none at all", std::nullopt, "No editor was found to write with."},
      {"none of several", "/nonexistent/one",
       "None of the editors \"/nonexistent/two\" and "
       "\"/nonexistent/one\" could be started."},
  };
  const std::string before = t.ReadBytes("MAIL/OUT.BOX/OUT.007");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    t.programs.shellCommands.clear();
    // Clears visual as well, which only the last case sets; left over, it would be tried first in
    // any case added after that one.
    start.editors = {};
    start.editors.editor = c.editor;
    if (c.editor == std::optional<std::string>("/nonexistent/one"))
      start.editors.visual = "/nonexistent/two";
    // The failing editor changes the file first: the change must not reach it.
    if (c.editor && c.editor->empty())
      start.editors.editor = WriteScript(t, "bin/fail", "echo garbage >> \"$1\"; exit 3");
    // The key that dismisses the notice has to be queued before the run, since nobody can type
    // during it.
    t.keys.Key(" ");
    Ended ended = Run(AnswerRecord());
    EXPECT_TRUE(NoticeSays(t, c.shown)) << t.Dump();
    EXPECT_TRUE(NoticeSays(t, "Nothing was saved: C:\\MAIL\\OUT.BOX\\OUT.007 is as it was."));
    EXPECT_EQ(t.ReadBytes("MAIL/OUT.BOX/OUT.007"), before);
    // The chain back must happen even when no editor worked, or the filing program would never get
    // its record again.
    ASSERT_TRUE(ended.start) << "the filing program gets its message back all the same";
    EXPECT_EQ(ended.start->program, "BOXER");
  }
}

TEST_F(Editor, TheEditorSeesTheUsersCharacterSetAndTheBoxKeepsThePcSet) {
  // A received message, in the PC character set of the boxes: "Jürgen Müller" and a line of
  // box drawing.
  const std::string received = "From:   J\x81rgen M\x81ller\r\nText: \r\n\xCD\xCD caf\x82\r\n";
  struct Case {
    const char* charset;
    std::string seen;    // what the editor is given
    std::string typed;   // what it appends
    std::string stored;  // the box file after it
    const char* notice;  // "" when nothing was replaced
  } cases[] = {
      {"UTF-8", "From:   J\u00fcrgen M\u00fcller\r\nText: \r\n\u2550\u2550 caf\u00e9\r\n",
       "Gr\u00fc\u00dfe, 10 \u20ac\n",
       received + "Gr\x81\xE1"
                  "e, 10 ?\r\n",
       "1 character you typed is not in the PC character set of the mail: it was saved as one "
       "\"?\"."},
      {"ISO-8859-15", "From:   J\xFCrgen M\xFCller\r\nText: \r\n?? caf\xE9\r\n",
       "Gr\xFC\xDF"
       "e, 10 \xA4\n",
       "From:   J\x81rgen M\x81ller\r\nText: \r\n?? caf\x82\r\n"
       "Gr\x81\xE1"
       "e, 10 ?\r\n",
       "2 characters of the file are not in your character set (ISO-8859-15): each was given to "
       "the editor as \"?\"."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.charset);
    // Wipes the notice of the case before, which could otherwise be taken for this one's.
    t.display.Clear();
    t.WriteBytes("MAIL/IN.BOX/IN122426.001", received);
    t.WriteBytes("typed.txt", c.typed);
    // The copy is made before anything is appended, so it holds exactly what the editor was given.
    // The typed bytes come from a file, which keeps the shell from having to spell them.
    UserEditor("cp \"$1\" \"$SEEN_FILE\"; cat \"$TYPED_FILE\" >> \"$1\"");
    setenv("SEEN_FILE", t.Path("seen.txt").c_str(), 1);
    setenv("TYPED_FILE", t.Path("typed.txt").c_str(), 1);
    start.editors.charset = c.charset;
    kit::HandoffRecord record = AnswerRecord();
    record.entryAction = "MODIFY";
    record.messagePath = "C:\\MAIL\\IN.BOX\\IN122426.001";
    t.keys.Key(" ");
    Ended ended = Run(record);
    unsetenv("SEEN_FILE");
    unsetenv("TYPED_FILE");
    ASSERT_TRUE(ended.start) << t.Dump();
    EXPECT_EQ(t.ReadBytes("seen.txt"), c.seen);
    EXPECT_EQ(t.ReadBytes("MAIL/IN.BOX/IN122426.001"), c.stored);
    EXPECT_TRUE(NoticeSays(t, c.notice)) << t.Dump();
  }
}

TEST_F(Editor, AnEditorThatSavesNothingNewLeavesThePcBytesAsTheyWere) {
  // Converting there and back must not be taken for a change.
  const std::string received = "From:   M\x81ller\r\nText: \r\n\xC9\xCD\xBB \x9C 5\r\n";
  t.WriteBytes("MAIL/IN.BOX/MSG1", received);
  UserEditor("touch \"$1\"");
  kit::HandoffRecord record = AnswerRecord();
  record.messagePath = "C:\\MAIL\\IN.BOX\\MSG1";
  Ended ended = Run(record);
  ASSERT_TRUE(ended.start) << t.Dump();
  EXPECT_EQ(t.ReadBytes("MAIL/IN.BOX/MSG1"), received);
  // Both notices about replaced signs contain this word, so its absence rules out the one for
  // reading and the one for saving.
  EXPECT_FALSE(NoticeSays(t, "character")) << "nothing was replaced, so nothing is said";
}

TEST_F(Editor, AMissingEditorMakesWayForTheNextOneDebianOffers) {
  // $VISUAL names an editor that is not there; sensible-editor is on PATH.
  WriteScript(t, "path/sensible-editor", "printf 'from the fallback\\n' >> \"$1\"");
  const char* oldPath = getenv("PATH");
  // Copied into a string, because the pointer from getenv may no longer be good after setenv.
  const std::string savedPath = oldPath ? oldPath : "";
  // Only the test's own directory is searched, so an editor installed on the machine cannot step
  // in. The script gets by with printf, which is built into the usual sh.
  setenv("PATH", t.Path("path").c_str(), 1);
  start.editors.visual = "/nonexistent/editor";
  start.editors.installed = [](std::string_view name) { return name == "sensible-editor"; };
  Ended ended = Run(AnswerRecord());
  // Put back before the first ASSERT, which would leave the test on failure and pass the changed
  // PATH on to the tests after it.
  setenv("PATH", savedPath.c_str(), 1);
  ASSERT_TRUE(ended.start) << t.Dump();
  EXPECT_EQ(t.ReadLines("MAIL/OUT.BOX/OUT.007").back(), "from the fallback");
  ASSERT_EQ(t.programs.shellCommands.size(), 2u);
  EXPECT_EQ(t.programs.shellCommands[0][2], "/nonexistent/editor \"$1\"");
  EXPECT_EQ(t.programs.shellCommands[1][2], "sensible-editor \"$1\"");
}

TEST_F(Editor, AMessageFileThatIsNotThereIsNotMadeUp) {
  UserEditor("echo text >> \"$1\"");
  kit::HandoffRecord record = AnswerRecord();
  record.messagePath = "C:\\MAIL\\OUT.BOX\\OUT.099";
  t.keys.Key(" ");
  Ended ended = Run(record);
  EXPECT_TRUE(NoticeSays(t, "The message to edit is not there:")) << t.Dump();
  EXPECT_TRUE(t.programs.shellCommands.empty());
  // The script would create the file with >>, so this also shows that no editor was let loose on
  // that name.
  EXPECT_FALSE(t.Exists("MAIL/OUT.BOX/OUT.099"));
  ASSERT_TRUE(ended.start);
  EXPECT_EQ(ended.start->program, "BOXER");
}

TEST_F(Editor, FromTheMainMenuADocumentIsWrittenInTheDataDirectory) {
  UserEditor("printf 'Dear Sir,\\nthank you.\\n' >> \"$1\"");
  // This record names no message, and that makes the run a document from the menu. It therefore
  // goes back to WIREPOST and not to BOXER.
  const kit::HandoffRecord record = SignedOnRecord();
  // A stale message path from an earlier filing run is no business of F7.
  start.messageFile = t.Path("MAIL/OUT.BOX/OUT.007").string();
  t.keys.Type("letter.txt").Key("\r");
  Ended ended = Run(record);
  ASSERT_TRUE(ended.start) << t.Dump();
  EXPECT_EQ(ended.start->program, "WIREPOST");
  EXPECT_EQ(ended.Record(), record);
  EXPECT_EQ(t.ReadBytes("MAIL/LETTER.TXT"), "Dear Sir,\r\nthank you.\r\n");
  EXPECT_EQ(t.ReadLines("MAIL/OUT.BOX/OUT.007"), kReply);
}

// DOS takes the PC set's letters above 127 in a name; a key the PC keyboard cannot give beeps.
TEST_F(Editor, ADocumentNameMayHoldPcLetters) {
  UserEditor("printf 'Gr\\303\\274\\303\\237e\\n' >> \"$1\"");
  // The key that cannot be typed adds nothing to the name and beeps once. In the stored name only
  // the plain letters became capitals: \x81 is still the small u with dots.
  t.keys.Type(testing_support::PcText("müller")).Key(host::kUntypableKey).Type(".txt").Key("\r");
  Ended ended = Run(SignedOnRecord());
  ASSERT_TRUE(ended.start) << t.Dump();
  EXPECT_EQ(t.screen.beeps, 1);
  EXPECT_EQ(t.ReadBytes("MAIL/M\x81LLER.TXT"),
            "Gr\x81\xE1"
            "e\r\n");
}

TEST_F(Editor, TheDocumentScreenRefusesBadNamesAndF10LeavesWithoutEditing) {
  UserEditor("echo text >> \"$1\"");
  std::filesystem::create_directories(t.Path("MAIL/NOTES"));
  t.keys.Type("IN.BOX").Key("\r");
  t.keys.Key("\x1b");  // not taken by the field: stays
  // Running out of keys shows that the program was still waiting on its screen: neither the
  // refused name nor the Esc key ended it.
  Ended first = Run(SignedOnRecord());
  EXPECT_TRUE(first.scriptRanOut);
  EXPECT_TRUE(ScreenHas(t, "NAMES ENDING IN .BOX ARE MAIL BOXES.")) << t.Dump();
  EXPECT_GE(t.screen.beeps, 1);

  t.keys.Type("notes").Key("\r");
  EXPECT_TRUE(Run(SignedOnRecord()).scriptRanOut);
  EXPECT_TRUE(ScreenHas(t, "THAT NAME IS A DIRECTORY.")) << t.Dump();

  t.keys.Type("memo").Key(F(10));
  Ended left = Run(SignedOnRecord());
  ASSERT_TRUE(left.start);
  EXPECT_EQ(left.start->program, "WIREPOST");
  // The list of commands is not cleared between the three runs, so this covers the two refused
  // names as well as F10.
  EXPECT_TRUE(t.programs.shellCommands.empty());
  EXPECT_FALSE(t.Exists("MAIL/MEMO"));
}

TEST_F(Editor, AStartWithoutTheHandOffIsRefused) {
  struct Case {
    const char* name;
    std::optional<kit::HandoffRecord> record;
  } cases[] = {{"not chained", std::nullopt}, {"no data directory", kit::HandoffRecord{}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    t.display.Clear();
    // The refusal is written where the cursor stands, so the cursor is put at a known place for
    // the check below.
    t.display.Locate(3, 5);
    start.record = c.record;
    // Run takes a record and cannot pass on that there is none, so RunEditor is called directly
    // here.
    Ended ended = RunToEnd([&] { editor::RunEditor(*t.host, start); });
    EXPECT_EQ(ended.endStatus, 1);
    EXPECT_TRUE(t.Shows(3, 5, "ILLEGAL ACCESS"));
    EXPECT_TRUE(t.programs.shellCommands.empty());
    EXPECT_TRUE(t.programs.starts.empty());
  }
}

}  // namespace
}  // namespace outside_tests
