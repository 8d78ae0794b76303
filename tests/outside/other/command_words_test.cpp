// The splitting of the setting lines 4 and 7 into a program and its arguments.
#include "outside/common/command_words.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<std::string>;

// Gives SplitCommandWords one line per rule and compares the words. Quotes hold blanks together,
// touching pieces join ('it''s' gives its), and '' is an empty word. Shell signs such as $HOME, |
// and ; stay plain text. An empty line gives no words, an open quote no result.
TEST(CommandWords, SplitsAsTheCommunicationsProgramSplitsLine4) {
  struct Case {
    const char* line;
    std::optional<Words> words;
  } cases[] = {
      {"ssh bob@host", Words{"ssh", "bob@host"}},
      {"  ssh\t -p  22 ", Words{"ssh", "-p", "22"}},
      {"cmd 'a b' \"c d\"", Words{"cmd", "a b", "c d"}},
      {"cmd 'it''s'", Words{"cmd", "its"}},
      {"cmd \"say \\\"hi\\\"\" \"back\\\\slash\" \"keep\\n\"",
       Words{"cmd", "say \"hi\"", "back\\slash", "keep\\n"}},
      {"cmd a\\ b", Words{"cmd", "a b"}},
      {"cmd '' x", Words{"cmd", "", "x"}},
      {"cmd $HOME | ; > `x`", Words{"cmd", "$HOME", "|", ";", ">", "`x`"}},
      {"", Words{}},
      {"cmd 'open", std::nullopt},
      {"cmd \"open", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(outside::SplitCommandWords(c.line), c.words);
  }
}

}  // namespace
