// An mbox split into its messages: a "From " line after an empty line begins one, quoted
// "From " lines lose one ">" (mboxo and mboxrd alike), Content-Length is not believed, and a
// file cut inside its last line says so.
#include "outside/wpost/archive/mbox_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wpost {
namespace {

// Runs mbox text held in memory through MboxReader and compares the messages and the details that
// come out. SplitMbox calls Next until it returns false, joins the pieces of each message and
// keeps its MboxMessage beside it, so the same index in both vectors means the same message. The
// table of cases checks the bytes of the messages, while the single tests look at start offsets, a
// cut end, very long lines and the test for an mbox by its first bytes.
struct Split {
  std::vector<std::string> messages;
  std::vector<MboxMessage> infos;
};

Split SplitMbox(const std::string& text) {
  host::MemoryReader file(text);
  MboxReader reader(file);
  Split split;
  std::string bytes;
  MboxMessage info;
  // The sink may be called more than once for a message, so pieces are appended, not assigned.
  while (reader.Next([&](std::string_view piece) { bytes.append(piece); }, info)) {
    split.messages.push_back(bytes);
    split.infos.push_back(info);
    // Without this the next message would begin with the text of the one before. A message for
    // which no piece came is still stored, as an empty string, because Next's return value decides
    // and not the sink.
    bytes.clear();
  }
  return split;
}

struct MboxCase {
  const char* what;
  std::string mbox;
  std::vector<std::string> messages;
};

class MboxSplitTest : public ::testing::TestWithParam<MboxCase> {};

TEST_P(MboxSplitTest, GivesEachMessageAsItWasBeforeQuoting) {
  EXPECT_EQ(SplitMbox(GetParam().mbox).messages, GetParam().messages) << GetParam().what;
}

// The empty line before the next From line belongs to the mbox, not to the message: "one\n\n"
// gives "one\n", and "b\n\n\n" gives "b\n\n", one line end fewer. A last message without that
// empty line keeps all its bytes. Cases are named by index because the texts in what hold blanks,
// which a test name may not.
INSTANTIATE_TEST_SUITE_P(
    Variants, MboxSplitTest,
    ::testing::Values(
        MboxCase{"two messages",
                 "From a@x Mon Dec 21 10:00:00 2026\nSubject: 1\n\none\n\n"
                 "From b@x Mon Dec 21 11:00:00 2026\nSubject: 2\n\ntwo\n\n",
                 {"Subject: 1\n\none\n", "Subject: 2\n\ntwo\n"}},
        MboxCase{"mboxrd quoting undone one level at a time",
                 "From a@x Mon Dec 21 10:00:00 2026\nS: 1\n\n>From here\n>>From there\n"
                 ">>>From far\n> From not quoted\n>Fromage\n\n",
                 {"S: 1\n\nFrom here\n>From there\n>>From far\n> From not quoted\n>Fromage\n"}},
        MboxCase{"a From line without an empty line before is text (an mboxo writer's slip)",
                 "From a@x Mon Dec 21 10:00:00 2026\nS: 1\n\nline\nFrom me to you\n\n",
                 {"S: 1\n\nline\nFrom me to you\n"}},
        MboxCase{"Content-Length is not believed",
                 "From a@x Mon Dec 21 10:00:00 2026\nContent-Length: 3\n\nlonger text\n\n"
                 "From b@x Mon Dec 21 10:00:00 2026\nContent-Length: 99999\n\nb\n",
                 {"Content-Length: 3\n\nlonger text\n", "Content-Length: 99999\n\nb\n"}},
        MboxCase{"CR LF line ends stay",
                 "From a@x Mon Dec 21 10:00:00 2026\r\nS: 1\r\n\r\nx\r\n\r\n"
                 "From b@x Mon Dec 21 10:00:00 2026\r\nS: 2\r\n\r\ny\r\n",
                 {"S: 1\r\n\r\nx\r\n", "S: 2\r\n\r\ny\r\n"}},
        MboxCase{"empty lines inside a message are kept",
                 "From a@x Mon Dec 21 10:00:00 2026\nS: 1\n\na\n\n\nb\n\n\n",
                 {"S: 1\n\na\n\n\nb\n\n"}},
        MboxCase{"a message with nothing after its From line",
                 "From a@x Mon Dec 21 10:00:00 2026\n\nFrom b@x Mon Dec 21 10:00:00 2026\nS: 2\n",
                 {"", "S: 2\n"}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(MboxReader, SaysWhereEachMessageBeganAndWhetherTheFileWasCutShort) {
  const std::string mbox =
      "From a@x Mon Dec 21 10:00:00 2026\nS: 1\n\none\n\n"
      "From b@x Mon Dec 21 11:00:00 2026\nS: 2\n\ncut in the mid";
  Split split = SplitMbox(mbox);
  ASSERT_EQ(split.messages.size(), 2u);
  EXPECT_EQ(split.messages[1], "S: 2\n\ncut in the mid");
  EXPECT_EQ(split.infos[0].start, 0);
  // The offset is that of the "F" in the From line, not of the first header after it.
  EXPECT_EQ(split.infos[1].start, static_cast<long long>(mbox.find("From b@x")));
  EXPECT_EQ(split.infos[1].fromLine, "From b@x Mon Dec 21 11:00:00 2026");
  EXPECT_FALSE(split.infos[0].endsMidLine);
  EXPECT_TRUE(split.infos[1].endsMidLine);
}

TEST(MboxReader, ALineLongerThanAnyBufferPassesWhole) {
  const std::string longLine(300 * 1024, 'x');
  // The long line is 307,200 bytes; it must come out in one run, with no line end put in where a
  // buffer ends.
  Split split =
      SplitMbox("From a@x Mon Dec 21 10:00:00 2026\nS: 1\n\n" + longLine + "\n\n" +
                "From b@x Mon Dec 21 10:00:00 2026\nS: 2\n\n>" + std::string(5000, '>') + "From\n");
  ASSERT_EQ(split.messages.size(), 2u);
  EXPECT_EQ(split.messages[0], "S: 1\n\n" + longLine + "\n");
  // All 5001 ">" stay: "From" is followed here by a line end and not by a blank, so this is no
  // quoted From line.
  EXPECT_EQ(split.messages[1], "S: 2\n\n>" + std::string(5000, '>') + "From\n");
}

TEST(MboxReader, TellsAnMboxByItsFirstBytes) {
  // "From:" differs from an mbox only in its fifth byte, and an empty file is a plain no, not an
  // error.
  for (const auto& [text, mbox] :
       std::vector<std::pair<std::string, bool>>{{"From a@x Mon Dec 21 10:00:00 2026\n", true},
                                                 {"From: a@x\n\nbody\n", false},
                                                 {"", false},
                                                 {"\x89PNG\r\n", false}}) {
    host::MemoryReader file(text);
    EXPECT_EQ(MboxReader::IsMbox(file), mbox) << text;
  }
}

}  // namespace
}  // namespace wpost
