// EDITOR: the filing program's message edited with the user's editor and handed back with the
// record unchanged; a document of the data directory from F7 of the main menu.
#include "outside/editor/editor.h"

#include <gtest/gtest.h>

#include "outside/outside_support.h"

namespace outside_tests {
namespace {

using host::keys::F;

const std::vector<std::string> kReply = {"From:   BOB", "To:     ALICE",
                                         "CC:     ", "Subj:   RE: lunch", "Text: "};

class Editor : public ::testing::Test {
 protected:
  Editor() {
    InstallSuite(t);
    t.WriteLines("MAIL/OUT.BOX/OUT.007", kReply);
    t.programs.onShell = [](const std::vector<std::string>& argv) { return RunForReal(argv); };
  }

  // The record of an answer: the filing program chains to EDITOR for the reply's text.
  kit::HandoffRecord AnswerRecord() {
    kit::HandoffRecord record = SignedOnRecord();
    record.EntryAction = "BOXER";
    record.CallerMode = "COMPOSE";
    record.BoxName = "IN.BOX";
    record.MessagePath = "C:\\MAIL\\OUT.BOX\\OUT.007";
    record.OutFileName = "OUT.007";
    record.MessageNumber = " 2";
    record.MessageCount = " 3";
    record.Spare11 = "a, \"quoted\" value";
    record.messageList = {"MSG1", "MSG2", "MSG3"};
    return record;
  }

  // The user's editor: a script that does `body` to the file "$1".
  void UserEditor(const std::string& body) {
    start.editors.visual = WriteScript(t, "bin/edit", body);
  }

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
  EXPECT_EQ(t.ReadBytes("MAIL/OUT.BOX/OUT.007").find("\n\n"), std::string::npos);

  // The editor ran through sh with the file as its own argument.
  ASSERT_EQ(t.programs.shellCommands.size(), 1u);
  const auto& argv = t.programs.shellCommands[0];
  ASSERT_EQ(argv.size(), 5u);
  EXPECT_EQ(argv[0], "/bin/sh");
  EXPECT_EQ(argv[2], *start.editors.visual + " \"$1\"");
  EXPECT_EQ(argv[4].substr(argv[4].rfind('/') + 1), "OUT.007");
}

TEST_F(Editor, WithoutTheMessageFileVariableTheRecordsMessagePathIsEdited) {
  UserEditor("printf 'added\\n' >> \"$1\"");
  Ended ended = Run(AnswerRecord());
  ASSERT_TRUE(ended.start);
  EXPECT_EQ(t.ReadLines("MAIL/OUT.BOX/OUT.007").back(), "added");
}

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
    t.WriteLines("MAIL/OUT.BOX/OUT.007", kReply);
    UserEditor(std::string("printf '") + c.written + "' > \"$1\"");
    ASSERT_TRUE(Run(AnswerRecord()).start);
    EXPECT_EQ(t.ReadBytes("MAIL/OUT.BOX/OUT.007"), c.stored);
  }
}

TEST_F(Editor, EditorArgumentsStayTheUsersAndTheFileIsOneArgument) {
  // The editor text may hold arguments, as "code --wait" does.
  const std::string script = WriteScript(t, "bin/args", "printf '%s|' \"$@\" > \"$ARGS_OUT\"");
  start.editors.editor = script + " --wait -n";
  setenv("ARGS_OUT", t.Path("args.txt").c_str(), 1);
  ASSERT_TRUE(Run(AnswerRecord()).start);
  unsetenv("ARGS_OUT");
  std::string args = t.ReadBytes("args.txt");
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
  };
  const std::string before = t.ReadBytes("MAIL/OUT.BOX/OUT.007");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    t.programs.shellCommands.clear();
    start.editors = {};
    start.editors.editor = c.editor;
    // The failing editor changes the file first: the change must not reach it.
    if (c.editor && c.editor->empty())
      start.editors.editor = WriteScript(t, "bin/fail", "echo garbage >> \"$1\"; exit 3");
    t.keys.Key(" ");
    Ended ended = Run(AnswerRecord());
    EXPECT_TRUE(NoticeSays(t, c.shown)) << t.Dump();
    EXPECT_TRUE(NoticeSays(t, "Nothing was saved: C:\\MAIL\\OUT.BOX\\OUT.007 is as it was."));
    EXPECT_EQ(t.ReadBytes("MAIL/OUT.BOX/OUT.007"), before);
    ASSERT_TRUE(ended.start) << "the filing program gets its message back all the same";
    EXPECT_EQ(ended.start->program, "BOXER");
  }
}

TEST_F(Editor, AMessageFileThatIsNotThereIsNotMadeUp) {
  UserEditor("echo text >> \"$1\"");
  kit::HandoffRecord record = AnswerRecord();
  record.MessagePath = "C:\\MAIL\\OUT.BOX\\OUT.099";
  t.keys.Key(" ");
  Ended ended = Run(record);
  EXPECT_TRUE(NoticeSays(t, "The message to edit is not there:")) << t.Dump();
  EXPECT_TRUE(t.programs.shellCommands.empty());
  EXPECT_FALSE(t.Exists("MAIL/OUT.BOX/OUT.099"));
  ASSERT_TRUE(ended.start);
  EXPECT_EQ(ended.start->program, "BOXER");
}

TEST_F(Editor, FromTheMainMenuADocumentIsWrittenInTheDataDirectory) {
  UserEditor("printf 'Dear Sir,\\nthank you.\\n' >> \"$1\"");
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

TEST_F(Editor, TheDocumentScreenRefusesBadNamesAndF10LeavesWithoutEditing) {
  UserEditor("echo text >> \"$1\"");
  std::filesystem::create_directories(t.Path("MAIL/NOTES"));
  t.keys.Type("IN.BOX").Key("\r");
  t.keys.Key("\x1b");  // not taken by the field: stays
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
    t.display.Locate(3, 5);
    start.record = c.record;
    Ended ended = RunToEnd([&] { editor::RunEditor(*t.host, start); });
    EXPECT_EQ(ended.endStatus, 1);
    EXPECT_TRUE(t.Shows(3, 5, "ILLEGAL ACCESS"));
    EXPECT_TRUE(t.programs.shellCommands.empty());
    EXPECT_TRUE(t.programs.starts.empty());
  }
}

}  // namespace
}  // namespace outside_tests
