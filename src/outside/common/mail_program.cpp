/*
 * Resolves a command's first word to something that can be run, with the test for a program passed
 * in.
 */
#include "outside/common/mail_program.h"

#include "host/files/host_files.h"
#include "host/process/environment.h"

namespace outside {

std::optional<std::string> FindMailProgram(const std::string& word, const ProgramThere& there) {
  if (word.empty()) return std::nullopt;
  if (there(word)) return word;
  // A path that failed the test is final; only bare names such as "sendmail" go on to the
  // directories, /usr/sbin before /usr/lib.
  if (word.find('/') != std::string::npos) return std::nullopt;
  for (const char* directory : kMailProgramDirectories) {
    std::string path = std::string(directory) + "/" + word;
    if (there(path)) return path;
  }
  return std::nullopt;
}

std::optional<std::string> FindMailProgram(const std::string& word) {
  return FindMailProgram(word, [](const std::string& program) {
    if (program.find('/') != std::string::npos) return host::HostFileExists(program);
    return host::ProgramOnPath(program);
  });
}

}  // namespace outside
