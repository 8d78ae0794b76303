// Keys a screen has no use for sound the bell and change nothing, on the menus and in the
// fields alike, as a real terminal sends them.
#include <string>
#include <vector>

#include "e2e/suite_drive.h"

namespace e2e {
namespace {

struct NamedKey {
  const char* name;
  std::string bytes;
};
const std::vector<NamedKey> kUnknownKeys = {
    {"Home", keys::kHome},
    {"End", keys::kEnd},
    {"PgUp", keys::kPgUp},
    {"Ins", keys::kIns},
    {"F11", keys::kF11},
    {"F12", keys::kF12},
    {"Shift+Tab", keys::kShiftTab},
    {"Ctrl+Left", "\x1b[1;5D"},
};

// Sends each key and waits for its bell.
void EachBeeps(Terminal& term) {
  for (const NamedKey& key : kUnknownKeys) {
    const int bells = term.Bells();
    term.Send(key.bytes);
    EXPECT_TRUE(term.WaitUntil([&] { return term.Bells() == bells + 1; }, "the bell")) << key.name;
  }
}

class UnknownKeys : public testing::Test {
 protected:
  Options WithBell() const {
    Options options = suite.Wirepost();
    options.env["WIREPOST_BEEP"] = "on";
    return options;
  }
  SuiteDrive suite;
};

TEST_F(UnknownKeys, BeepInThePasswordFieldAndTypeNothing) {
  Terminal term(WithBell());
  ASSERT_TRUE(term.WaitForTextAtCell(11, 20, "Enter your Password:"));
  term.Send("P");
  ASSERT_NO_FATAL_FAILURE(EachBeeps(term));
  term.Send("W\r");
  // Only the two letters were taken: the password is accepted.
  EXPECT_TRUE(term.WaitForText("V E R S I O N")) << term.Dump();
}

TEST_F(UnknownKeys, BeepAtTheMainMenuAndTheFilingProgramsMenusAndFields) {
  suite.SignedOn();
  Terminal term(WithBell());
  ASSERT_TRUE(term.WaitForText("Exit to DOS"));
  ASSERT_NO_FATAL_FAILURE(EachBeeps(term));
  EXPECT_TRUE(term.Shows("Exit to DOS"));

  term.Send(keys::F(5));
  ASSERT_TRUE(term.WaitForText("OTHER BOXES"));
  term.Send(keys::F(2));
  ASSERT_TRUE(term.WaitForText("Read Message(s)"));
  term.Send(keys::F(2));
  ASSERT_TRUE(term.WaitForText("Enter starting message number:"));
  term.Send("1");
  ASSERT_NO_FATAL_FAILURE(EachBeeps(term));
  EXPECT_TRUE(term.WaitForTextAtCell(25, 31, "1   "));
}

}  // namespace
}  // namespace e2e
