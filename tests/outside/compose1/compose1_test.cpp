// COMPOSE1: the text of a new message, written with the user's editor into the data
// directory's text work file, from the two arguments the compose launcher gives.
#include "outside/compose1/compose1.h"

#include <gtest/gtest.h>

#include "outside/outside_support.h"

namespace outside_tests {
namespace {

// Fixture for COMPOSE1 with an envelope already in the data directory. Shell commands are really
// run, so an editor here is a small script that gets the text file as "$1". A normal return leaves
// its code in status, while a refused start ends the program and shows in Ended::endStatus
// instead.
class Compose1 : public ::testing::Test {
 protected:
  Compose1() {
    InstallSuite(t);
    t.WriteLines("MAIL/COMPOSE.ENV",
                 {"From:   BOB", "To:     ALICE", "CC:     ", "Subj:   Hi", "Text: "});
    t.programs.onShell = [](const std::vector<std::string>& argv) { return RunForReal(argv); };
  }

  void UserEditor(const std::string& body) { editors.visual = WriteScript(t, "bin/edit", body); }

  Ended Run(const std::vector<std::string>& arguments) {
    return RunToEnd([&] { status = compose1::RunCompose1(*t.host, arguments, editors); });
  }

  testing_support::TestHost t;
  outside::EditorEnvironment editors;
  // Starts at -1, which is no result of COMPOSE1, so that a run that never returned is not taken
  // for a success.
  int status = -1;
};

TEST_F(Compose1, TheTextIsWrittenWithTheUsersEditorInTheDataDirectory) {
  UserEditor("printf 'Dear Alice,\\nlunch at noon?\\n' >> \"$1\"");
  Ended ended = Run({"OUT.BOX", "C:\\MAIL\\"});
  EXPECT_FALSE(ended.endStatus);
  EXPECT_EQ(status, 0);
  // The editor writes plain LF line ends. COMPOSE1 turns them into CR LF once the editor has
  // ended.
  EXPECT_EQ(t.ReadBytes("MAIL/COMPOSE.TXT"), "Dear Alice,\r\nlunch at noon?\r\n");
  ASSERT_EQ(t.programs.shellCommands.size(), 1u);
  EXPECT_TRUE(t.programs.shellCommands[0].back().ends_with("/COMPOSE.TXT"));
}

TEST_F(Compose1, ADataDirectoryThatIsADriveRootWorks) {
  // The envelope has to lie in the directory named by the second argument, here the root itself.
  // "C:\\" already ends in the backslash the arguments must have.
  t.WriteLines("COMPOSE.ENV", {"From:   BOB"});
  UserEditor("echo hello >> \"$1\"");
  Run({"IN.BOX", "C:\\"});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(t.ReadBytes("COMPOSE.TXT"), "hello\r\n");
}

TEST_F(Compose1, AnEmptyTextOrAFailingEditorAbandonsTheMessage) {
  struct Case {
    const char* name;
    const char* editor;
    int status;
    const char* shown;  // the notice, or "" for none
  } cases[] = {
      {"nothing written", "true", 0, ""},
      {"only blank lines", "printf '\\n  \\n' > \"$1\"", 0, ""},
      {"failing editor", "echo half >> \"$1\"; exit 4", 1, "ended with status 4."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    t.display.Clear();
    UserEditor(c.editor);
    t.keys.Key(" ");
    // The one envelope from the constructor serves all three runs, so abandoning a text must leave
    // COMPOSE.ENV alone. It is COMPOSE that removes it on the way back.
    Run({"OUT.BOX", "C:\\MAIL\\"});
    EXPECT_EQ(status, c.status);
    EXPECT_FALSE(t.Exists("MAIL/COMPOSE.TXT"));
    if (*c.shown) {
      EXPECT_TRUE(NoticeSays(t, c.shown)) << t.Dump();
      EXPECT_TRUE(NoticeSays(t, "The message is abandoned; nothing is filed."));
    }
  }
}

TEST_F(Compose1, WithNoEditorToBeHadTheTypedEnvelopeIsKeptAndTheScreenSaysWhere) {
  const auto envelope = t.ReadLines("MAIL/COMPOSE.ENV");
  t.WriteLines("MAIL/UNSENT.ENV", {"From:   BOB", "To:     AN OLDER ONE", "Subj:   old"});
  struct Case {
    const char* name;
    std::optional<std::string> editor;
  } cases[] = {{"no editor anywhere", std::nullopt}, {"$EDITOR not there", "/nonexistent/ed"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Keeping the envelope moves it from COMPOSE.ENV to UNSENT.ENV, so each case needs it written
    // again. The lines were read before the loop for this reason.
    t.WriteLines("MAIL/COMPOSE.ENV", envelope);
    editors = {};
    editors.editor = c.editor;
    t.keys.Key(" ");
    Run({"OUT.BOX", "C:\\MAIL\\"});
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(NoticeSays(t,
                           "The envelope you typed is kept in C:\\MAIL\\UNSENT.ENV: the next "
                           "COMPOSE (F4 of the main menu) starts from it."))
        << t.Dump();
    EXPECT_EQ(t.ReadLines("MAIL/UNSENT.ENV"), envelope) << "in place of the older one";
    EXPECT_FALSE(t.Exists("MAIL/COMPOSE.ENV"));
    EXPECT_FALSE(t.Exists("MAIL/COMPOSE.TXT"));
  }
}

TEST_F(Compose1, AStartWithoutTheLaunchersArgumentsIsRefused) {
  // A working editor is set up so that a start accepted by mistake would show itself as a shell
  // command and a text file.
  UserEditor("echo text >> \"$1\"");
  // Exactly two arguments are taken, the second must end in a backslash, and the directory it
  // names must hold an envelope.
  const std::vector<std::vector<std::string>> starts = {
      {},
      {"OUT.BOX"},
      {"OUT.BOX", "C:\\MAIL"},
      {"OUT.BOX", "C:\\MAIL\\", "extra"},
      {"OUT.BOX", "C:\\OTHER\\"},  // no envelope of COMPOSE there
  };
  for (const auto& arguments : starts) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    t.display.Clear();
    t.display.Locate(1, 1);
    Ended ended = Run(arguments);
    EXPECT_EQ(ended.endStatus, 1);
    EXPECT_TRUE(t.Shows(1, 1, "ILLEGAL ACCESS"));
    EXPECT_TRUE(t.programs.shellCommands.empty());
    EXPECT_FALSE(t.Exists("MAIL/COMPOSE.TXT"));
  }
}

}  // namespace
}  // namespace outside_tests
