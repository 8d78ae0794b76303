// The record of Message-IDs received for each login: what it knows after a new start, its
// bound, and that a failed write leaves the file as it was.
#include "outside/wpost/transport/received_ids.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "host/files/dos_error.h"
#include "support/support.h"

namespace wpost {
namespace {

class ReceivedIdsTest : public ::testing::Test {
 protected:
  ReceivedIdsTest() { std::filesystem::create_directories(t.Path("MAIL")); }
  ReceivedIds Fresh(const std::string& login = "jane") {
    ReceivedIds ids(*t.dosfs, "C:\\MAIL", login);
    ids.Load();
    return ids;
  }
  testing_support::TestHost t;
};

TEST_F(ReceivedIdsTest, WhatIsSavedIsKnownAfterANewStartForItsLoginOnly) {
  ReceivedIds ids = Fresh();
  EXPECT_FALSE(ids.Has("<a@x>"));
  EXPECT_FALSE(t.Exists("MAIL/RECEIVED.IDS"));
  ids.Add("<a@x>");
  ids.Add(" <b@x>\t");
  ids.Add("");  // a mail without a Message-ID is not known by one
  EXPECT_TRUE(ids.Has("<a@x>"));
  ids.Save();
  EXPECT_EQ(t.ReadBytes("MAIL/RECEIVED.IDS"), "jane\t<a@x>\r\njane\t<b@x>\r\n");

  ReceivedIds later = Fresh();
  EXPECT_TRUE(later.Has("<a@x>"));
  EXPECT_TRUE(later.Has("<b@x>"));
  EXPECT_FALSE(later.Has(""));
  EXPECT_FALSE(later.Has("<c@x>"));
  EXPECT_FALSE(Fresh("john").Has("<a@x>"));
}

TEST_F(ReceivedIdsTest, ALineEndInAnIdCannotMakeALineOfItsOwn) {
  ReceivedIds ids = Fresh();
  ids.Add("<a@x>\r\njohn\t<b@x>");
  ids.Save();
  EXPECT_FALSE(Fresh("john").Has("<b@x>"));
  EXPECT_TRUE(Fresh().Has("<a@x>\r\njohn\t<b@x>"));
}

TEST_F(ReceivedIdsTest, ItIsWrittenEveryFewHundredAndKeepsTheNewestOnly) {
  ReceivedIds ids = Fresh();
  for (int i = 0; i < kReceivedIdsSaveEvery - 1; ++i) ids.Add("<" + std::to_string(i) + "@x>");
  EXPECT_FALSE(t.Exists("MAIL/RECEIVED.IDS"));
  ids.Add("<last@x>");
  EXPECT_TRUE(Fresh().Has("<last@x>"));

  for (size_t i = 0; i < kReceivedIdsKept; ++i) ids.Add("<new" + std::to_string(i) + "@x>");
  ids.Save();
  ReceivedIds later = Fresh();
  EXPECT_FALSE(later.Has("<0@x>"));
  EXPECT_FALSE(later.Has("<last@x>"));
  EXPECT_TRUE(later.Has("<new0@x>"));
  EXPECT_TRUE(later.Has("<new" + std::to_string(kReceivedIdsKept - 1) + "@x>"));

  // Added to at the end until the file holds a quarter more than it keeps; then written whole
  // with the newest only.
  auto lines = [&] {
    const std::string text = t.ReadBytes("MAIL/RECEIVED.IDS");
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  };
  EXPECT_EQ(lines(), kReceivedIdsKept + kReceivedIdsSaveEvery);
  for (size_t i = 0; i < kReceivedIdsKept / 4; ++i) ids.Add("<more" + std::to_string(i) + "@x>");
  ids.Save();
  EXPECT_LT(lines(), kReceivedIdsKept + kReceivedIdsSaveEvery);
  EXPECT_EQ(t.ReadBytes("MAIL/RECEIVED.IDS").find("<new0@x>"), std::string::npos);
  EXPECT_TRUE(Fresh().Has("<more0@x>"));
}

// A line a crash cut short has no line end: it counts for nothing, and what comes after it is
// not added to it.
TEST_F(ReceivedIdsTest, ALineCutShortCountsForNothing) {
  t.WriteBytes("MAIL/RECEIVED.IDS", "jane\t<a@x>\r\njane\t<b@");
  ReceivedIds ids = Fresh();
  EXPECT_TRUE(ids.Has("<a@x>"));
  EXPECT_FALSE(ids.Has("<b@"));
  ids.Add("<c@x>");
  ids.Save();
  EXPECT_EQ(t.ReadBytes("MAIL/RECEIVED.IDS"), "jane\t<a@x>\r\njane\t<c@x>\r\n");
}

TEST_F(ReceivedIdsTest, AFailedWriteLeavesTheFileAsItWas) {
  ReceivedIds ids = Fresh();
  ids.Add("<a@x>");
  ids.Save();
  std::filesystem::remove(t.Path("MAIL/RECEIVED.IDS"));
  std::filesystem::create_directory(t.Path("MAIL/RECEIVED.IDS"));  // no rewrite replaces it
  ids.Add("<b@x>");
  EXPECT_THROW(ids.Save(), host::DosError);
  std::filesystem::remove(t.Path("MAIL/RECEIVED.IDS"));
  ids.Save();  // what was not written is written the next time
  EXPECT_TRUE(Fresh().Has("<b@x>"));
}

}  // namespace
}  // namespace wpost
