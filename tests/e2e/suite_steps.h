// Steps through the suite's menus that several end-to-end tests take on the way to what they
// check. Each asserts as it goes: call it inside ASSERT_NO_FATAL_FAILURE.
#pragma once

#include <filesystem>
#include <string>

#include "e2e/harness.h"

namespace e2e {

// The main program from a program directory, on a drive C: that is also its working
// directory: no animation pause, no bell, and no hand-off from the environment that runs the
// tests.
inline Options SuiteOnDrive(const std::filesystem::path& programs,
                            const std::filesystem::path& drive) {
  Options options;
  options.argv = {(programs / "wirepost").string(), "C:\\"};
  options.env["WIREPOST_DRIVE_C"] = drive.string();
  options.env["WIREPOST_PROGRAMS"] = programs.string();
  options.env["WIREPOST_PASSWORD_OFFSET"] = "64";
  options.env["WIREPOST_ANIMATION_MS"] = "0";
  options.env["WIREPOST_BEEP"] = "off";
  options.unsetEnv = {"WIREPOST_CHAIN", "WIREPOST_MESSAGE_FILE"};
  options.cwd = drive.string();
  return options;
}

// From the main menu to message n of IN.BOX in the reader, whose title line is `reading`.
inline void ReadInBoxMessage(Terminal& term, int n, const std::string& reading) {
  term.Send(keys::F(5));
  ASSERT_TRUE(term.WaitForText("IN BOX"));
  term.Send(keys::F(2));
  ASSERT_TRUE(term.WaitForText("Read Message(s)"));
  term.Send(keys::F(2));
  ASSERT_TRUE(term.WaitForText("Enter starting message number:"));
  term.Send(std::to_string(n));
  term.Send(keys::kEnter);
  ASSERT_TRUE(term.WaitForText(reading));
}

// F10 of the main menu, confirmed: the program ends with status 0 and leaves the terminal as
// it found it.
inline void ExitToDos(Terminal& term) {
  term.Send(keys::F(10));
  ASSERT_TRUE(term.WaitForText("Are you sure you want to exit to DOS ?"));
  term.Send("y");
  auto status = term.WaitForExit();
  ASSERT_TRUE(status);
  EXPECT_EQ(status->code, 0);
  EXPECT_TRUE(term.Restored());
}

}  // namespace e2e
