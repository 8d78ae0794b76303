// The notices the filing program and the kit show beyond the filing program's own texts fit
// their rows: each is shown with its longest values, and read back whole from the screen. A
// notice that ran on past column 80 would break a word across two rows; one cut at the row's
// end would lose its last words.
#include <sys/stat.h>

#include <functional>

#include "boxer/boxes/scan_table.h"
#include "boxer/mail_lock.h"
#include "host/files/directory_lock.h"
#include "kit/errors.h"
#include "messages_fixture.h"

namespace boxer_tests {
namespace {

// The screen's rows, trailing blanks dropped, joined by single blanks: a sentence broken at
// blanks across rows reads back whole, one broken inside a word does not.
std::string ScreenText(const testing_support::TestHost& t) {
  std::string text;
  for (int row = 1; row <= host::kRows; ++row) {
    std::string line = t.Row(row);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) text += (text.empty() ? "" : " ") + line;
  }
  return text;
}

// A long DOS path of 8.3 names: C:\MAIL\ARCHIVE1\ARCHIVE2\ARCHIVE3\ARCHIVE4.
constexpr const char* kLongDataPath = "C:\\MAIL\\ARCHIVE1\\ARCHIVE2\\ARCHIVE3\\ARCHIVE4";

TEST_F(BoxerTest, TheNoticesOfTheAdditionsFitTheirRows) {
  struct Case {
    std::string what;
    std::function<void()> show;
    std::string sentence;  // as it reads back from the screen
  };
  std::vector<Case> cases;

  // The filing program waiting for a session, on a deep mail directory.
  cases.push_back({"a session holds the boxes",
                   [&] {
                     fs::create_directories(Path("ARCHIVE1/ARCHIVE2/ARCHIVE3/ARCHIVE4"));
                     host::DirectoryLock session(Path("ARCHIVE1/ARCHIVE2/ARCHIVE3/ARCHIVE4"),
                                                 host::DirectoryLock::Holder::MailSession);
                     ASSERT_EQ(session.Status(), host::DirectoryLock::State::Held);
                     state.record.dataPath = kLongDataPath;
                     t.keys.Key(F(10));
                     EXPECT_FALSE(boxer::TakeMailLock(state, true));
                   },
                   std::string("A mail session is using ") + kLongDataPath +
                       "; the boxes open when it ends. F10: main menu"});
  // The one-line notices that name a failure, with each failure's words and a deep path.
  for (int code : {53, 58, 61, 64, 67, 70, 71, 72, 75, 76, 999}) {
    const std::string forwarded =
        "The attachments were not forwarded: " + kit::FailureWords(code) + ".";
    cases.push_back({"forward, " + std::to_string(code),
                     [&t = t, forwarded] { kit::OneLineMessageScreen(*t.host, forwarded); },
                     forwarded});
    const std::string written =
        "COMMON.PAR cannot be written: " + kit::FailureWords(code) + " (" + kLongDataPath + ").";
    cases.push_back({"hand-off, " + std::to_string(code),
                     [&t = t, written] { kit::OneLineMessageScreen(*t.host, written); }, written});
  }
  cases.push_back({"a session refused",
                   [&] {
                     kit::OneLineMessageScreen(
                         *t.host, std::string(kLongDataPath) +
                                      " is in use by another session or the filing program;"
                                      " nothing was done.");
                   },
                   std::string(kLongDataPath) +
                       " is in use by another session or the filing program; nothing was done."});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.display.Clear();
    c.show();
    EXPECT_NE(ScreenText(t).find(c.sentence), std::string::npos) << t.Dump();
  }
}

// The count of a box fuller than the table stands at the right of row 1, after the longest
// title a scan has ("NORMAL SCAN OF " and a box name of 8 and 3 characters), with room to spare.
TEST_F(BoxerTest, TheScansCountOfAFullerBoxFitsBesideItsTitle) {
  const std::string shown = boxer::EntriesShown(9999, 4294967295u);
  EXPECT_EQ(shown, "9,999 of 4,294,967,295 shown");
  const std::size_t title = std::string("NORMAL SCAN OF ABCDEFGH XYZ").size();
  EXPECT_LT(title + 1 + shown.size(), 80u);
}

// "A" in the reader on a message whose record of attachments cannot be read (something that is
// not a file stands where it would be): the notice names the message and why, and the space
// bar's prompt follows it on a row of its own.
TEST_F(MessagesTest, AnAttachmentRecordThatCannotBeReadIsSaidWithinItsRows) {
  Box("IN.BOX", {{"IN041526.001", {"From:   BOB", "Subj:   files", "Text: "}}});
  fs::create_directories(Path("ATTACHMENTS/IN.BOX"));
  ASSERT_EQ(mkfifo(Path("ATTACHMENTS/IN.BOX/IN041526.001").c_str(), 0600), 0);
  t.keys.Key("a");
  EXPECT_TRUE(Read(1).scriptRanOut);
  const std::string text = ScreenText(t);
  const std::string start = "The attachments of IN041526.001 cannot be read: ";
  const std::size_t at = text.find(start);
  ASSERT_NE(at, std::string::npos) << t.Dump();
  const std::size_t end = text.find(". PRESS SPACE BAR TO CONTINUE.", at);
  ASSERT_NE(end, std::string::npos) << t.Dump();
  const std::string words = text.substr(at + start.size(), end - at - start.size());
  bool known = false;
  for (int code = 0; code < 256; ++code) known |= words == kit::FailureWords(code);
  EXPECT_TRUE(known) << words;
  EXPECT_TRUE(t.Shows(t.display.CursorRow(), 1, "PRESS SPACE BAR TO CONTINUE."));
}

}  // namespace
}  // namespace boxer_tests
