// The shipped HELP.FIL: every topic key shows its own topic under the prefix rule.
#include <filesystem>
#include <map>
#include <set>

#include "kit/help.h"
#include "support/support.h"

namespace {

// Made absolute before any test host moves into its own directory: a compiler cache may have
// made __FILE__ relative to the build directory.
const std::filesystem::path kHelpFile = std::filesystem::absolute(
    std::filesystem::path(__FILE__).parent_path() / "../../../data/HELP.FIL");

struct Topic {
  std::string key;
  std::vector<std::string> lines;
};

// The topics as written: a header "KEY TITLE", text lines, a closing line starting with 228.
std::vector<Topic> TopicsOf(const std::vector<std::string>& lines) {
  std::vector<Topic> topics;
  bool inTopic = false;
  for (const auto& line : lines) {
    if (!line.empty() && static_cast<unsigned char>(line[0]) == 228) {
      inTopic = false;
    } else if (inTopic) {
      topics.back().lines.push_back(line);
    } else if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) {
      topics.push_back({line.substr(0, line.find(' ')), {}});
      inTopic = true;
    }
  }
  return topics;
}

TEST(HelpFile, EveryKeyShowsItsOwnTopic) {
  testing_support::TestHost t;
  std::filesystem::copy_file(kHelpFile, t.Path("HELP.FIL"));
  std::string bytes = t.ReadBytes("HELP.FIL");
  for (size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1))
    ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "CR LF line ends";
  std::vector<Topic> topics = TopicsOf(t.ReadLines("HELP.FIL"));
  std::vector<std::string> keys;
  for (const auto& topic : topics) keys.push_back(topic.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"1", "10", "11", "14", "2", "6", "7", "8", "9"}));
  for (const auto& topic : topics) {
    SCOPED_TRACE(topic.key);
    ASSERT_FALSE(topic.lines.empty());
    EXPECT_LE(topic.lines.size(), 21u) << "fits rows 4 to 24";
    for (const auto& line : topic.lines) {
      EXPECT_LE(line.size(), 80u);
      EXPECT_FALSE(!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) << line;
    }
    t.keys.Key(" ");
    kit::ShowHelp(*t.host, kit::Program::Wirepost, "C:\\", topic.key);
    for (size_t i = 0; i < topic.lines.size(); ++i) {
      std::string expected = topic.lines[i];
      expected.resize(80, ' ');
      EXPECT_EQ(t.Row(4 + static_cast<int>(i)), expected);
    }
  }
}

// A purge keeps the messages for a time and the disk utilities bring them back: the two topics
// that speak of purging messages say so alike, and neither says the messages are deleted.
TEST(HelpFile, TheBoxTopicsSayAPurgedMessageIsKeptAndWhereItComesBack) {
  testing_support::TestHost t;
  std::filesystem::copy_file(kHelpFile, t.Path("HELP.FIL"));
  std::map<std::string, std::string> text;  // each topic's lines joined, blanks run together
  for (const auto& topic : TopicsOf(t.ReadLines("HELP.FIL"))) {
    std::string joined;
    for (const auto& line : topic.lines)
      for (char c : " " + line)
        if (c != ' ' || (!joined.empty() && joined.back() != ' ')) joined += c;
    text[topic.key] = joined;
  }
  for (const std::string key : {"6", "7"}) {
    SCOPED_TRACE(key);
    EXPECT_NE(text[key].find("kept for 30 days unless configured otherwise"), std::string::npos)
        << text[key];
    EXPECT_NE(text[key].find("F8 of the main menu"), std::string::npos) << text[key];
    EXPECT_NE(text[key].find("then F6, brings it back"), std::string::npos) << text[key];
    EXPECT_EQ(text[key].find("delete"), std::string::npos) << text[key];
  }
}

// Each topic names every key its screen acts on, so that the help and the screens cannot
// drift apart unnoticed.
TEST(HelpFile, EachTopicNamesTheKeysOfItsScreen) {
  const std::map<std::string, std::vector<std::string>> screenKeys = {
      {"1", {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "Alt+S"}},  // main menu
      {"2", {"F2", "F3", "F4", "F5", "F10"}},               // connect menu
      {"14", {"F2", "F9", "F10"}},                          // now or later
      {"11", {"F3", "F4", "F5", "F6", "F7", "F8", "F10"}},  // log menu
      {"6", {"F2", "F3", "F4", "F5", "F6", "F9", "F10"}},   // box menu
      {"7", {"F2", "F3", "F4", "F5", "F6", "F10"}},         // box action menu
      {"8", {"F2", "F3", "F10"}},                           // compose filing options
      {"9", {"F1", "F2", "F10"}},                           // forward envelope form (F1 clears it)
      {"10", {"F2", "F3", "F10"}},                          // create message text
  };
  testing_support::TestHost t;
  std::filesystem::copy_file(kHelpFile, t.Path("HELP.FIL"));
  std::vector<Topic> topics = TopicsOf(t.ReadLines("HELP.FIL"));
  ASSERT_EQ(topics.size(), screenKeys.size());
  for (const auto& topic : topics) {
    SCOPED_TRACE(topic.key);
    std::set<std::string> named;
    for (const auto& line : topic.lines) {
      std::string word;
      for (char c : line + " ") {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '+') {
          word += c;
          continue;
        }
        if (word.size() >= 2 && word[0] == 'F' && std::isdigit(static_cast<unsigned char>(word[1])))
          named.insert(word);
        if (word == "Alt+S") named.insert(word);
        word.clear();
      }
    }
    for (const auto& key : screenKeys.at(topic.key)) EXPECT_EQ(named.count(key), 1u) << key;
  }
}

}  // namespace
