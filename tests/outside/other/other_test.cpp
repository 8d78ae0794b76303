// OTHER: the command of WPOST.PAR line 7 run as a program with its arguments, never through a
// shell; an empty line explained; then back to the main menu.
#include "outside/other/other.h"

#include <gtest/gtest.h>

#include "outside/outside_support.h"

namespace outside_tests {
namespace {

class Other : public ::testing::Test {
 protected:
  Other() { InstallSuite(t); }

  Ended Run(const std::optional<kit::HandoffRecord>& record) {
    return RunToEnd([&] { other::RunOther(*t.host, record); });
  }

  testing_support::TestHost t;
};

TEST_F(Other, TheCommandRunsAsAProgramWithItsArgumentsThenTheMainMenu) {
  // Writes its arguments to a file beside the script, each followed by a bar, so that the borders
  // between words can be seen.
  const std::string script = WriteScript(t, "bin/connect", "printf '%s|' \"$@\" > \"$0.args\"");
  t.programs.installed.insert("connect");
  t.programs.onShell = [](const std::vector<std::string>& argv) { return RunForReal(argv); };
  WriteParameters(t, {{7, script + " -p 22 'bob@host; rm -rf x' \"$HOME\" `id`"}});
  kit::HandoffRecord record = SignedOnRecord();
  Ended ended = Run(record);
  ASSERT_TRUE(ended.start) << t.Dump();
  EXPECT_EQ(ended.start->program, "WIREPOST");
  EXPECT_EQ(ended.Record(), record);
  EXPECT_EQ(t.ReadBytes("bin/connect.args"), "-p|22|bob@host; rm -rf x|$HOME|`id`|")
      << "every word reaches the program as it was written";
}

TEST_F(Other, ABareProgramNameIsFoundOnPath) {
  WriteParameters(t, {{7, "sh -c exit"}});
  // Reports success without starting anything, since only the recorded arguments matter: the bare
  // "sh" must have become a full path.
  t.programs.onShell = [](const std::vector<std::string>&) { return 0; };
  ASSERT_TRUE(Run(SignedOnRecord()).start);
  ASSERT_EQ(t.programs.shellCommands.size(), 1u);
  const auto& argv = t.programs.shellCommands[0];
  EXPECT_TRUE(argv[0].ends_with("/sh")) << argv[0];
  EXPECT_EQ(argv[0].front(), '/');
  EXPECT_EQ(std::vector<std::string>(argv.begin() + 1, argv.end()),
            (std::vector<std::string>{"-c", "exit"}));
}

TEST_F(Other, WhatCannotBeRunIsExplainedAndTheMainMenuFollows) {
  struct Case {
    const char* line;
    int status;  // what the program ends with
    const char* shown;
  } cases[] = {
      {"", 0, "No other system is set up: line 7 of C:\\MAIL\\WPOST.PAR is empty."},
      {"   ", 0, "No other system is set up"},
      {"ssh 'bob@host", 0, "The other-system command has a quote that is not closed:"},
      {"no-such-program-here --x", 0, "The program no-such-program-here was not found on PATH."},
      {"/bin/sh -c 'exit 5'", 5, "The connection ended with status 5."},
  };
  t.programs.onShell = [](const std::vector<std::string>& argv) { return RunForReal(argv); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    WriteParameters(t, {{7, c.line}});
    // Closes the notice; without a waiting key the run would stop there and never reach the main
    // menu.
    t.keys.Key(" ");
    Ended ended = Run(SignedOnRecord());
    EXPECT_TRUE(NoticeSays(t, c.shown)) << t.Dump();
    ASSERT_TRUE(ended.start);
    EXPECT_EQ(ended.start->program, "WIREPOST");
  }
}

TEST_F(Other, AStartWithoutTheHandOffIsRefused) {
  // A command that would run, so an empty list of starts can only come from the missing record.
  WriteParameters(t, {{7, "/bin/sh -c true"}});
  t.display.Locate(5, 1);
  Ended ended = Run(std::nullopt);
  EXPECT_EQ(ended.endStatus, 1);
  EXPECT_TRUE(t.Shows(5, 1, "ILLEGAL ACCESS"));
  EXPECT_TRUE(t.programs.shellCommands.empty());
}

}  // namespace
}  // namespace outside_tests
