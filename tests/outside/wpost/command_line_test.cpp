/*
 * Checks how a configured command line is split into an argument vector without a shell. The table
 * pairs each line with its expected words and requires an empty error, while a separate test
 * covers lines that must fail. Quotes group words and shell operators stay plain text.
 */
#include "outside/wpost/transport/command_line.h"

#include <gtest/gtest.h>

namespace wpost {
namespace {

struct SplitCase {
  std::string line;
  std::vector<std::string> argv;
};

class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, SplitsIntoWords) {
  SplitCommand split = SplitCommandLine(GetParam().line);
  EXPECT_EQ(split.error, "");
  EXPECT_EQ(split.argv, GetParam().argv);
}

// Inside double quotes a backslash escapes only a quote or another backslash in these cases;
// before n it stays, giving backslash and n. An empty pair of quotes still makes a word.
INSTANTIATE_TEST_SUITE_P(
    Rules, SplitCommandLineTest,
    ::testing::Values(SplitCase{"/usr/sbin/sendmail -t -i", {"/usr/sbin/sendmail", "-t", "-i"}},
                      SplitCase{"  a \t b  ", {"a", "b"}}, SplitCase{"", {}},
                      SplitCase{"'/opt/my mail/send' -t", {"/opt/my mail/send", "-t"}},
                      SplitCase{"\"a \\\"b\\\" \\\\ \\n\"", {"a \"b\" \\ \\n"}},
                      SplitCase{"a\\ b c", {"a b", "c"}},
                      SplitCase{"pre'quoted'post x", {"prequotedpost", "x"}},
                      SplitCase{"x '' y", {"x", "", "y"}},
                      // No shell: these are ordinary characters.
                      SplitCase{
                          "mail $HOME | rm -rf ; `id` > out *",
                          {"mail", "$HOME", "|", "rm", "-rf", ";", "`id`", ">", "out", "*"}}));

TEST(SplitCommandLine, AnOpenQuoteIsAnError) {
  // Both quote kinds must fail without returning partial words.
  for (const char* line : {"sendmail 'oops", "sendmail \"oops"}) {
    SplitCommand split = SplitCommandLine(line);
    EXPECT_TRUE(split.argv.empty()) << line;
    EXPECT_NE(split.error.find("quote is not closed"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace wpost
