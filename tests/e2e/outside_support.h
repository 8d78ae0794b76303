// What the end-to-end tests of the outside programs share: a scratch directory, files with
// CR LF lines, the user's editor as a script, and the way the real programs are reached.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace e2e_outside {

namespace fs = std::filesystem;

inline void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string CrLf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  return bytes;
}

// An executable shell script.
inline fs::path WriteScript(const fs::path& path, const std::string& body) {
  WriteFile(path, "#!/bin/sh\n" + body + "\n");
  fs::permissions(path, fs::perms::owner_all);
  return path;
}

// The source tree: WIREPOST_SOURCE when it is set, else the tree this file is in.
inline fs::path SourceDir() {
  if (const char* dir = std::getenv("WIREPOST_SOURCE"); dir && *dir) return fs::path(dir);
  return fs::weakly_canonical(fs::path(__FILE__)).parent_path().parent_path().parent_path();
}

// A private directory removed with the test.
class Scratch {
 public:
  Scratch() {
    char tmpl[] = "/tmp/wirepost-outside-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Runs a command without a terminal and gives its exit status.
inline int RunCommand(const std::vector<std::string>& argv) {
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (auto& a : args) argp.push_back(a.data());
  argp.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    execv(argp[0], argp.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The settings of the suite a test must not inherit from the one running the tests.
inline std::vector<std::string> SuiteVariables() {
  std::vector<std::string> names = {"WIREPOST_CHAIN",
                                    "WIREPOST_MESSAGE_FILE",
                                    "WIREPOST_PROGRAMS",
                                    "WIREPOST_PASSWORD_OFFSET",
                                    "VISUAL",
                                    "EDITOR"};
  for (char d = 'A'; d <= 'Z'; ++d) names.push_back(std::string("WIREPOST_DRIVE_") + d);
  return names;
}

}  // namespace e2e_outside
