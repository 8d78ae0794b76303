/*
 * Scripts key presses into a test host, runs the disk-swap prompts and reads back the text they
 * leave on the screen. The return value tells how a prompt ended: Space gives false and F10 gives
 * true.
 */
#include "kit/diskswap.h"

#include <gtest/gtest.h>

#include "support/support.h"

namespace {

using testing_support::TestHost;

TEST(DiskSwap, UtilityDiskPromptOfTheMainProgram) {
  TestHost t;
  t.keys.Type("xy").Key(" ");
  EXPECT_FALSE(kit::AskUtilityDisk(*t.host, kit::Program::Wirepost));
  EXPECT_EQ(t.screen.beeps, 0) << "other keys neither beep nor change anything";
  EXPECT_TRUE(t.Shows(7, 21, "╔"));
  EXPECT_TRUE(t.Shows(11, 60, "╝"));
  EXPECT_TRUE(t.Shows(8, 29, "REPLACE THE PROGRAM DISK"));
  EXPECT_TRUE(t.Shows(10, 30, "WITH THE  UTILITY DISK"));
  EXPECT_TRUE(t.Shows(13, 28, "PRESS SPACE BAR WHEN READY"));
  EXPECT_FALSE(t.display.CursorVisible());
}

TEST(DiskSwap, QuillPromptsAndF10) {
  TestHost t;
  t.keys.Key(host::keys::F(10));
  EXPECT_TRUE(kit::AskUtilityDisk(*t.host, kit::Program::Quill));
  EXPECT_TRUE(t.Shows(10, 30, " WITH THE UTILITY  DISK"));
  EXPECT_TRUE(t.Shows(7, 23, "╔"));
  EXPECT_TRUE(t.Shows(8, 61, "║"));
  // F10 was used up by the first prompt, so the second needs a key of its own.
  t.keys.Key(" ");
  EXPECT_FALSE(kit::AskProgramDisk(*t.host));
  EXPECT_TRUE(t.Shows(8, 29, "REPLACE THE  UTILITY DISK"));
  EXPECT_TRUE(t.Shows(10, 31, "WITH THE PROGRAM DISK"));
}

}  // namespace
