// Program starts: DOS names to host executables, the chain record in the environment, and
// children run without a shell.
#include "host/process/programs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/process/exec_programs.h"
#include "host/testing/memory_console.h"
#include "support/fs_helpers.h"
#include "support/scratch_dir.h"

// POSIX leaves this declaration to the program. The tests walk it to see each variable, including
// pieces of a record whose names they do not know beforehand.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::DosCodeOf;

// A directory before the name is dropped along with the extension, and a name with no extension is
// only lowered.
TEST(HostProgramName, IsTheLowerCaseNameWithoutExtension) {
  EXPECT_EQ(host::HostProgramName("COMPOSE1.COM"), "compose1");
  EXPECT_EQ(host::HostProgramName("UTILITY.EXE"), "utility");
  EXPECT_EQ(host::HostProgramName("WIREPOST"), "wirepost");
  EXPECT_EQ(host::HostProgramName("C:\\WPOST\\CONFIG.EXE"), "config");
}

TEST(TakeChainRecord, ReadsTheRecordOnceAndRemovesIt) {
  setenv("WIREPOST_CHAIN", "record, with \"quotes\"", 1);
  EXPECT_EQ(host::TakeChainRecord(), std::optional<std::string>("record, with \"quotes\""));
  EXPECT_EQ(std::getenv("WIREPOST_CHAIN"), nullptr);
  // The second call gives no value rather than an empty string: the first one removed the
  // variable, so programs started later do not inherit it.
  EXPECT_EQ(host::TakeChainRecord(), std::nullopt);
}

// A program directory of shell scripts standing in for the suite's programs.
class ProgramDir : public ::testing::Test {
 protected:
  // This body runs after programs has been built from settings, so the tests count on a directory
  // set afterwards being seen.
  ProgramDir() { settings.programsDir = dir.string(); }
  // Several tests set the variable in this process, and it must not reach the next test.
  ~ProgramDir() override { unsetenv("WIREPOST_CHAIN"); }

  // A script that writes its arguments, one per line, and what it saw of the environment to
  // report.txt, then exits with `status`.
  void Script(const std::string& name, int status = 0, mode_t mode = 0755) {
    // The form ${NAME-unset} prints "unset" only for a variable that does not exist; an empty one
    // would show as nothing after the equals sign. Each run overwrites report.txt, so Report shows
    // the latest run alone.
    const fs::path path = dir / name;
    std::ofstream(path) << "#!/bin/sh\n"
                        << "{ echo \"argv0=$0\"; for a in \"$@\"; do echo \"arg=$a\"; done\n"
                        << "  echo \"chain=${WIREPOST_CHAIN-unset}\"\n"
                        << "  echo \"message=${WIREPOST_MESSAGE_FILE-unset}\"; } > '"
                        << (dir / "report.txt").string() << "'\n"
                        << "exit " << status << "\n";
    // A file made by ofstream has no execute permission, so the mode is set afterwards.
    fs::permissions(path, static_cast<fs::perms>(mode));
  }
  std::string Report() const {
    std::ifstream in(dir / "report.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The order of these members matters: dir needs scratch, and programs needs settings and screen,
  // which must also outlive it.
  testing_support::ScratchDir scratch{"wirepost-programs"};
  fs::path dir = scratch.Path();
  host::Settings settings;
  host::MemoryScreen screen;
  host::ExecPrograms programs{settings, screen};
};

// The four cases are an executable file, a file without execute permission, a directory, and
// nothing at all. A directory usually carries execute bits too, so testing those bits alone would
// not be enough.
TEST_F(ProgramDir, AProgramFileIsThereWhenItsExecutableIs) {
  Script("utility");
  Script("other", 0, 0644);  // not executable
  fs::create_directory(dir / "config");
  EXPECT_TRUE(programs.ProgramFileExists("UTILITY.EXE"));
  EXPECT_FALSE(programs.ProgramFileExists("OTHER.EXE"));
  EXPECT_FALSE(programs.ProgramFileExists("CONFIG.EXE"));
  EXPECT_FALSE(programs.ProgramFileExists("COMPOSE1.COM"));
}

TEST_F(ProgramDir, ShellCommandHandsEachArgumentOverWholeAndReturnsTheStatus) {
  Script("compose1", 7);
  setenv("WIREPOST_CHAIN", "must not leak", 1);
  // A shell in between would split at the semicolon, expand $HOME and part "two words". The report
  // must show each argument exactly as given.
  const int status = programs.ShellCommand({"COMPOSE1", "IN.BOX; rm -rf /", "$HOME", "two words"});
  EXPECT_EQ(status, 7);
  EXPECT_EQ(Report(),
            "argv0=" + (dir / "compose1").string() +
                "\narg=IN.BOX; rm -rf /\narg=$HOME\narg=two words\nchain=unset\nmessage=unset\n");
  // The terminal was handed over and taken back.
  EXPECT_EQ(screen.suspends, 1);
  EXPECT_EQ(screen.resumes, 1);
  // The record is kept from the child only; this process still has its own.
  EXPECT_STREQ(std::getenv("WIREPOST_CHAIN"), "must not leak");
}

TEST_F(ProgramDir, ShellCommandWithoutArgumentsRunsTheUsersShell) {
  Script("myshell", 0);
  const char* old = std::getenv("SHELL");
  // Copied before setenv, which may invalidate the pointer getenv returned.
  const std::string saved = old ? old : "";
  setenv("SHELL", (dir / "myshell").c_str(), 1);
  EXPECT_EQ(programs.ShellCommand({}), 0);
  // A variable that was not set before is removed, since an empty SHELL is not the same as none.
  if (old)
    setenv("SHELL", saved.c_str(), 1);
  else
    unsetenv("SHELL");
  EXPECT_NE(Report().find("argv0=" + (dir / "myshell").string()), std::string::npos);
}

TEST_F(ProgramDir, AShellSettingThatCannotRunFallsBackToBinSh) {
  const char* old = std::getenv("SHELL");
  const std::string saved = old ? old : "";
  setenv("SHELL", (dir / "no-such-shell").c_str(), 1);
  // /bin/sh reads its commands from standard input; give it one that leaves a trace.
  const std::string marker = (dir / "ran").string();
  // The child inherits descriptor 0, so the script file is put there for the call, and this
  // duplicate brings the old input back.
  int in = dup(0);
  FILE* script = std::tmpfile();
  std::fprintf(script, "echo yes > '%s'\n", marker.c_str());
  // Rewinding flushes the buffered text and moves the offset to the start. The duplicated
  // descriptor shares that offset, so without this the shell would begin at the end of the file.
  std::rewind(script);
  dup2(fileno(script), 0);
  const int status = programs.ShellCommand({});
  dup2(in, 0);
  close(in);
  std::fclose(script);
  if (old)
    setenv("SHELL", saved.c_str(), 1);
  else
    unsetenv("SHELL");
  EXPECT_EQ(status, 0);
  // Status 0 alone could come from a shell that read nothing; the marker shows that the commands
  // ran.
  EXPECT_TRUE(fs::exists(marker));
}

// A record longer than the kernel takes in one environment string (128 kB), as a whole scan
// table's message list of 12-character names and a long path or two come to.
std::string LongRecord() {
  std::string record = "WIREPOST-CHAIN 1\n" + std::string(4000, 'P') + "\n";
  for (int n = 0; n < 9999; ++n) record += "ABCDEFGH." + std::to_string(n % 900 + 100) + "\n";
  return record;
}

TEST(TakeChainRecord, ALongRecordTravelsInPiecesAndComesBackWhole) {
  const std::string record = LongRecord();
  ASSERT_GT(record.size(), 131072u);
  host::PutChainRecord(record);
  // The length counts the name, the equals sign and the value. It must stay below 131072 because
  // the kernel's limit includes the terminating zero.
  for (char** e = environ; *e; ++e)
    EXPECT_TRUE(!host::IsChainRecordEntry(*e) || std::strlen(*e) < 131072u);
  ASSERT_NE(std::getenv("WIREPOST_CHAIN_2"), nullptr);
  // A shorter one put over it leaves none of the longer one's pieces behind.
  host::PutChainRecord("short");
  // A stale second piece would be joined to the short record when it is taken.
  EXPECT_EQ(std::getenv("WIREPOST_CHAIN_2"), nullptr);
  EXPECT_EQ(host::TakeChainRecord(), std::optional<std::string>("short"));
  host::PutChainRecord(record);
  EXPECT_EQ(host::TakeChainRecord(), std::optional<std::string>(record));
  for (char** e = environ; *e; ++e) EXPECT_FALSE(host::IsChainRecordEntry(*e)) << *e;
}

TEST(TakeChainRecord, OnlyTheRecordsOwnVariablesAreItsPieces) {
  // An entry is the plain name or the name with an underscore and digits, followed by an equals
  // sign; the value may be empty. The refused ones below have another letter, no digits, a letter
  // after the digits, another name, or no equals sign.
  for (const char* entry : {"WIREPOST_CHAIN=x", "WIREPOST_CHAIN_2=", "WIREPOST_CHAIN_10=y"})
    EXPECT_TRUE(host::IsChainRecordEntry(entry)) << entry;
  for (const char* entry : {"WIREPOST_CHAINS=x", "WIREPOST_CHAIN_=x", "WIREPOST_CHAIN_2X=x",
                            "WIREPOST_CHAIN_2", "WIREPOST_MESSAGE_FILE=x", "WIREPOST_CHAIN"})
    EXPECT_FALSE(host::IsChainRecordEntry(entry)) << entry;
}

TEST_F(ProgramDir, ALongRecordReachesTheProgramChainedTo) {
  const std::string received = (dir / "received").string();
  // The script prints the pieces one after another with nothing between them, and an unset one
  // prints as nothing, so the file holds the whole record if it came in at most four pieces.
  std::ofstream(dir / "editor") << "#!/bin/sh\nprintf '%s' \"$WIREPOST_CHAIN\" "
                                   "\"$WIREPOST_CHAIN_2\" \"$WIREPOST_CHAIN_3\" "
                                   "\"$WIREPOST_CHAIN_4\" > '"
                                << received << "'\n";
  fs::permissions(dir / "editor", static_cast<fs::perms>(0755));
  const std::string record = LongRecord();
  // A successful ChainTo replaces the calling process, so it must not be the test's own.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    try {
      programs.ChainTo("EDITOR", record, "");
    } catch (...) {
    }
    // Reached only when ChainTo came back or threw. Leaving this way also skips the fixture's
    // destructors, which belong to the parent.
    _exit(3);  // the start failed (too long an environment string: E2BIG)
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // The status 0 is the script's, as exec keeps the process id that the parent waits for.
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream in(received);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), record);
}

TEST_F(ProgramDir, AProgramThatCannotStartIsFileNotFound) {
  EXPECT_EQ(DosCodeOf([&] { programs.ShellCommand({"COMPOSE1"}); }), 53);
  // A missing program is noticed before the terminal is handed over.
  EXPECT_EQ(screen.suspends, 0);
  // There, but its interpreter is not: the child's exec fails.
  std::ofstream(dir / "broken") << "#!/nonexistent/interpreter\n";
  fs::permissions(dir / "broken", static_cast<fs::perms>(0755));
  EXPECT_EQ(DosCodeOf([&] { programs.ShellCommand({"BROKEN"}); }), 53);
  // Here the terminal may have been handed over before the failure was known, so the test asks
  // only that each suspend has its resume.
  EXPECT_EQ(screen.suspends, screen.resumes);
  // Called without a fork, because this start is expected to fail and return here as an error.
  EXPECT_EQ(DosCodeOf([&] { programs.ChainTo("BROKEN", "rec", ""); }), 53);
  EXPECT_EQ(screen.suspends, screen.resumes);
  EXPECT_EQ(std::getenv("WIREPOST_CHAIN"), nullptr);  // nothing started later inherits it
  EXPECT_EQ(DosCodeOf([&] { programs.ChainTo("EDITOR", "rec", ""); }), 53);
  EXPECT_EQ(DosCodeOf([&] { programs.RunProgram("WPOST", {}); }), 53);
}

// ChainTo and RunProgram replace the process, so they run in a child of the test.
int InChild(const std::function<void()>& start) {
  const pid_t pid = fork();
  if (pid == 0) {
    try {
      start();
    } catch (...) {
    }
    // 99 marks a start that returned or threw, apart from the 0 that the scripts give. A child
    // ended by a signal comes back as -1.
    _exit(99);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ProgramDir, ChainToHandsOverTheRecordAndTheMessageFile) {
  Script("editor", 0);
  // The record itself contains an equals sign and must still arrive whole.
  const int status =
      InChild([&] { programs.ChainTo("EDITOR", "EntryAction=BOXER", "/data/OUT.BOX/OUT.007"); });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Report(), "argv0=" + (dir / "editor").string() +
                          "\nchain=EntryAction=BOXER\nmessage=/data/OUT.BOX/OUT.007\n");
}

TEST_F(ProgramDir, ChainToWithoutMessageFileRemovesAnInheritedOne) {
  Script("boxer", 0);
  // Set in this process so that the forked child inherits it. What the child removes does not
  // change the parent, hence the unsetenv after the run.
  setenv("WIREPOST_MESSAGE_FILE", "/stale", 1);
  EXPECT_EQ(InChild([&] { programs.ChainTo("BOXER", "r", ""); }), 0);
  unsetenv("WIREPOST_MESSAGE_FILE");
  EXPECT_NE(Report().find("message=unset"), std::string::npos);
}

TEST_F(ProgramDir, RunProgramStartsWithoutARecordAndWithItsArguments) {
  Script("wpost", 0);
  // RunProgram begins a program afresh, so even a record already in the environment must not reach
  // it.
  setenv("WIREPOST_CHAIN", "not for wpost", 1);
  EXPECT_EQ(InChild([&] { programs.RunProgram("WPOST", {}); }), 0);
  EXPECT_EQ(Report(), "argv0=" + (dir / "wpost").string() + "\nchain=unset\nmessage=unset\n");
  Script("wirepost", 0);
  // A trailing backslash, a blank and single quotes would each be altered by a shell or by
  // careless quoting.
  EXPECT_EQ(InChild([&] { programs.RunProgram("WIREPOST", {"C:\\MY MAIL\\", "'two'"}); }), 0);
  EXPECT_EQ(Report(), "argv0=" + (dir / "wirepost").string() +
                          "\narg=C:\\MY MAIL\\\narg='two'\nchain=unset\nmessage=unset\n");
}

}  // namespace
