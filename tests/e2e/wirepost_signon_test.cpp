// The main program in a pseudo-terminal: the start-up check, the sign-on, the hand-off file,
// a chain to the filing program and the DOS shell.
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/drive_files.h"
#include "e2e/harness.h"
#include "e2e/suite_steps.h"
#include "support/scratch_dir.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Used both by Scrambled and, through WIREPOST_PASSWORD_OFFSET, by the program under test, so the
// stored password and the sign-on check agree.
constexpr int kOffset = 64;

// A drive C: and a program directory of their own, removed afterwards.
class Wirepost : public ::testing::Test {
 protected:
  Wirepost() {
    fs::create_directories(root / "drive" / "MAIL");
    fs::create_directories(root / "programs");
  }

  // The scrambled form the configuration program stores.
  static std::string Scrambled(const std::string& password) {
    // Each character moves up by the password's length plus kOffset. For "SECRET" that is 6 + 64 =
    // 70, so 'S' (83) is stored as byte 153 and 'E' (69) as 139.
    std::string out;
    for (char c : password) out += static_cast<char>(c + password.size() + kOffset);
    return out;
  }

  void Configure() {
    std::vector<std::string> lines(46);
    lines[0] = "C";
    lines[1] = "MAIL";
    lines[2] = "1";
    lines[11] = "JSMITH";
    lines[12] = Scrambled("SECRET");
    WriteFile(root / "drive" / "WPOST.PAR", CrLf(lines));
  }

  Options Start() {
    Options options;
    options.argv = {Binary("wirepost"), "C:\\"};
    options.env["WIREPOST_DRIVE_C"] = (root / "drive").string();
    options.env["WIREPOST_PROGRAMS"] = (root / "programs").string();
    options.env["WIREPOST_PASSWORD_OFFSET"] = std::to_string(kOffset);
    options.env["WIREPOST_ANIMATION_MS"] = "0";
    options.env["SHELL"] = "/bin/sh";
    // A chain record in the environment of the test run itself must not reach the program, or it
    // would not start afresh.
    options.unsetEnv = {"WIREPOST_CHAIN"};
    options.cwd = (root / "drive").string();
    return options;
  }

  // Must stay declared before root: members are initialised in declaration order, and root takes
  // its path from scratch.
  testing_support::ScratchDir scratch{"wirepost-e2e"};
  fs::path root = scratch.Path();
};

TEST_F(Wirepost, FirstRunWithoutParameterFileAsksForConfiguration) {
  Terminal term(Start());
  ASSERT_TRUE(term.WaitForTextAtCell(1, 1, "Parameters have not been Configured."));
  EXPECT_TRUE(term.WaitForTextAtCell(2, 1, "Or Invalid System Drive Specified."));
  EXPECT_TRUE(term.WaitForText("Press [RETURN] To Return To Configuration or [F10] to Exit."));
  // Configure was not called here, so the file can only exist because the start-up check made it.
  EXPECT_TRUE(fs::exists(root / "drive" / "WPOST.PAR"));
  term.Send(keys::F(10));
  auto status = term.WaitForExit();
  ASSERT_TRUE(status);
  EXPECT_EQ(status->code, 0);
  EXPECT_TRUE(term.Restored());
  // F10 ends the program without clearing what the check wrote: it stays on the normal
  // screen the terminal comes back to.
  EXPECT_FALSE(term.AltScreen());
  EXPECT_TRUE(term.Shows("Parameters have not been Configured.")) << term.Dump();
  EXPECT_TRUE(term.Shows("Or Invalid System Drive Specified."));
  EXPECT_TRUE(term.Shows("Press [RETURN] To Return To Configuration or [F10] to Exit."));
}

TEST_F(Wirepost, WrongPasswordTwiceEndsTheProgram) {
  Configure();
  Terminal term(Start());
  ASSERT_TRUE(term.WaitForTextAtCell(11, 20, "Enter your Password:"));
  term.Send("WRONG\r");
  ASSERT_TRUE(term.WaitForTextAtCell(15, 25, "Invalid Password, Try again."));
  // The second attempt is typed only after the notice has gone, so its keys are not sent while the
  // first refusal is still showing.
  ASSERT_TRUE(term.WaitForTextGone("Invalid Password"));
  term.Send("AGAIN\r");
  auto status = term.WaitForExit();
  ASSERT_TRUE(status);
  EXPECT_NE(status->code, 0);
  EXPECT_TRUE(term.Restored());
}

TEST_F(Wirepost, RightPasswordReachesTheVersionScreenAndTheMenu) {
  Configure();
  Terminal term(Start());
  ASSERT_TRUE(term.WaitForTextAtCell(11, 20, "Enter your Password:"));
  // Typed in small letters although Configure stores "SECRET", so this also holds the sign-on to
  // ignoring case.
  term.Send("secret\r");
  ASSERT_TRUE(term.WaitForTextAtCell(20, 30, "V E R S I O N    1.1"));
  ASSERT_TRUE(term.WaitForTextAtCell(2, 35, "PC-WIREPOST"));
  ASSERT_NO_FATAL_FAILURE(ExitToDos(term));
}

TEST_F(Wirepost, SignedOnHandoffFileSkipsThePasswordAndIsDeleted) {
  Configure();
  std::vector<std::string> common(13);
  common[0] = "ON";
  WriteFile(root / "drive" / "COMMON.PAR", CrLf(common));
  Terminal term(Start());
  // Waiting for the menu first gives the two checks below their meaning: any earlier, the prompt
  // might merely not be drawn yet and the file not yet deleted.
  ASSERT_TRUE(term.WaitForTextAtCell(2, 35, "PC-WIREPOST"));
  EXPECT_FALSE(term.Shows("Enter your Password"));
  EXPECT_FALSE(fs::exists(root / "drive" / "COMMON.PAR"));
}

TEST_F(Wirepost, F5ChainsToTheFilingProgramWithTheRecord) {
  Configure();
  fs::path boxer = root / "programs" / "boxer";
  fs::path received = root / "received";
  WriteScript(boxer, "printf '%s' \"$WIREPOST_CHAIN\" > '" + received.string() +
                         "'\necho BOXER STARTED\nsleep 5");
  std::vector<std::string> common(13);
  common[0] = "ON";
  // The comma and quotes are deliberate: the path has to arrive in the record unaltered, not split
  // or stripped.
  common[3] = "C:\\MAIL\\IN.BOX\\MSG, \"1\"";
  WriteFile(root / "drive" / "COMMON.PAR", CrLf(common));
  Terminal term(Start());
  ASSERT_TRUE(term.WaitForTextAtCell(2, 35, "PC-WIREPOST"));
  term.Send(keys::F(5));
  ASSERT_TRUE(term.WaitForText("BOXER STARTED"));
  std::string record = ReadFile(received);
  std::vector<std::string> lines;
  std::stringstream s(record);
  for (std::string line; std::getline(s, line);) lines.push_back(line);
  // Guards the indexes up to 5 below. std::getline yields a blank line only when its newline is
  // there, so an empty CallerMode still counts as the sixth line if it is terminated.
  ASSERT_GE(lines.size(), 6u) << record;
  EXPECT_EQ(lines[1], "ON") << "EntryAction";
  EXPECT_EQ(lines[2], "C") << "SystemDrive";
  EXPECT_EQ(lines[3], "C:\\MAIL") << "DataPath";
  EXPECT_EQ(lines[4], "C:\\MAIL\\IN.BOX\\MSG, \"1\"") << "MessagePath";
  EXPECT_EQ(lines[5], "") << "CallerMode";
}

TEST_F(Wirepost, AltSRunsTheShellAndExitBringsBackTheMenu) {
  Configure();
  std::vector<std::string> common(13);
  common[0] = "ON";
  WriteFile(root / "drive" / "COMMON.PAR", CrLf(common));
  Options options = Start();
  // A prompt of its own gives the test a text to wait for that shows the shell is reading.
  options.env["PS1"] = "SHELL READY> ";
  Terminal term(options);
  ASSERT_TRUE(term.WaitForTextAtCell(2, 35, "PC-WIREPOST"));
  term.Send(keys::kAltS);
  ASSERT_TRUE(term.WaitForTextGone("PC-WIREPOST"));
  // Typed only once the shell asks: keys typed before the terminal is handed over are the
  // main program's (or, caught while it hands over, arrive without their line end).
  ASSERT_TRUE(term.WaitForText("SHELL READY> "));
  // The terminal may echo the typed command, so the awaited text must differ from it: only a shell
  // that evaluates 6*7 prints 42. The :-none part prints "none" when WIREPOST_CHAIN is unset or
  // empty.
  term.Send("echo SHELL-$((6*7))-${WIREPOST_CHAIN:-none}\r");
  ASSERT_TRUE(term.WaitForText("SHELL-42-none")) << "the shell inherits no record";
  term.Send("exit\r");
  ASSERT_TRUE(term.WaitForTextAtCell(2, 35, "PC-WIREPOST"));
  EXPECT_TRUE(term.WaitForText("Exit to DOS"));
}

// WPOST missing from the program directory: the program ends, and its message stays on the
// normal screen the terminal comes back to.
TEST_F(Wirepost, AFailedStartOfWpostLeavesItsMessageReadable) {
  Configure();
  std::vector<std::string> common(13);
  common[0] = "ON";
  WriteFile(root / "drive" / "COMMON.PAR", CrLf(common));
  Terminal term(Start());
  ASSERT_TRUE(term.WaitForText("Exit to DOS"));
  // The programs directory is empty in this test, so the connect menu still opens from the main
  // program, and only the second F2 attempts the chain that fails.
  term.Send(keys::F(2));
  ASSERT_TRUE(term.WaitForText("Interactive Session"));
  term.Send(keys::F(2));
  auto status = term.WaitForExit();
  ASSERT_TRUE(status);
  EXPECT_EQ(status->code, 1);
  EXPECT_TRUE(term.Restored());
  EXPECT_FALSE(term.AltScreen());
  EXPECT_TRUE(term.Shows("ERROR IN CHAIN TO [WPOST]")) << term.Dump();
  // A signed-on file left behind would let the next start skip the password.
  EXPECT_FALSE(fs::exists(root / "drive" / "COMMON.PAR"));
}

}  // namespace
}  // namespace e2e
