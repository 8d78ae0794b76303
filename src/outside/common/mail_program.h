// Where the program of the outgoing mail command is looked for. sendmail and its kind live in
// /usr/sbin (and /usr/lib on older systems), which an ordinary user's PATH lacks, so a name
// that is not on PATH is looked for there too, as mail programs do.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace outside {

inline constexpr std::array<const char*, 2> kMailProgramDirectories = {"/usr/sbin", "/usr/lib"};

// Whether a program can be run: a name on PATH, or a path (holding "/") to an executable.
using ProgramThere = std::function<bool(const std::string&)>;

// The program to run for the command's first word: the word itself when it holds a "/" or is
// on PATH, else its path in the first of the directories above that has it; nothing when
// there is no such program.
std::optional<std::string> FindMailProgram(const std::string& word, const ProgramThere& there);

// The same on this host: a name on PATH, or a path to a file.
std::optional<std::string> FindMailProgram(const std::string& word);

}  // namespace outside
