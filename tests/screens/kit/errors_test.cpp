/*
 * Checks how an error code becomes a message and how that message is shown. ErrorMessage looks the
 * code up in the table of the calling program and gives nullopt where that table has no text.
 * UnexpectedErrorBox shows the figures themselves and then waits for a key, so each test scripts
 * its keys before the call.
 */
#include "kit/errors.h"

#include <gtest/gtest.h>

#include "support/support.h"

namespace {

using testing_support::Repeat;
using testing_support::TestHost;

TEST(ErrorMessage, TablesDifferByProgram) {
  struct Case {
    int code;
    kit::Program program;
    std::optional<std::string> message;
  } cases[] = {
      {61, kit::Program::Boxer, "  DISK FULL  "},
      {61, kit::Program::Wirepost, "DISK FULL"},
      {67, kit::Program::Wirepost, "SUB-DIRICTORY NOT FOUND"},
      {68, kit::Program::Boxer, "  PRINTER PORT NOT INSTALLED  "},
      {57, kit::Program::Boxer, std::nullopt},
      {57, kit::Program::Wirepost, "DEVICE I/O ERROR"},
      {62, kit::Program::Wirepost, std::nullopt},
      {62, kit::Program::Boxer, std::nullopt},
      {53, kit::Program::Quill, std::nullopt},
      {999, kit::Program::Wirepost, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(kit::ErrorMessage(c.program, c.code), c.message) << c.code;
}

TEST(UnexpectedErrorBox, LayoutAndTheFiguresInYellow) {
  TestHost t;
  t.keys.Key("x");
  kit::UnexpectedErrorBox(*t.host, kit::Program::Wirepost, 62, 1234);
  EXPECT_TRUE(t.Shows(6, 19, "╔" + Repeat(44, "═") + "╗"));
  EXPECT_TRUE(t.Shows(8, 19, "║      An Unexpected Error has Occured.      ║"));
  EXPECT_TRUE(t.Shows(10, 19, "║    Error Line =  1234"));
  EXPECT_TRUE(t.Shows(10, 58, " 62"));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 10, 58, 3, kit::Yellow, kit::Black));
  EXPECT_TRUE(t.Shows(14, 28, "PRESS SPACE BAR TO CONTINUE."));
  EXPECT_TRUE(t.keys.Empty()) << "any key ends the main program's box";
}

TEST(UnexpectedErrorBox, FilingProgramWaitsForSpaceOnly) {
  TestHost t;
  // Here a and b are passed over and the blank ends the wait, leaving z unread; the main program's
  // box would have ended on a.
  t.keys.Type("ab ").Key("z");
  kit::UnexpectedErrorBox(*t.host, kit::Program::Boxer, 57, 600);
  EXPECT_EQ(t.host->ReadKey(), "z");
  EXPECT_EQ(t.display.CursorRow(), 15);
}

TEST(OneLineMessage, ReverseVideoAtTheTopLeft) {
  TestHost t;
  // The old text is there to be overwritten, and the bright white checked at the end is the colour
  // left for later printing, not that of the message.
  t.display.Print("old text");
  kit::OneLineMessageScreen(*t.host, "  DISK FULL  ");
  EXPECT_TRUE(t.Shows(1, 1, "  DISK FULL  "));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 1, 1, 13, kit::Black, kit::White));
  EXPECT_EQ(t.display.Foreground(), kit::BrightWhite);
}

}  // namespace
