// Files of the end-to-end tests' drives: written and read as bytes, with CR LF lines as the
// programs keep them, and scripts standing in for the user's editor or a mail command.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string ReadFile(const std::filesystem::path& path) {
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
inline std::filesystem::path WriteScript(const std::filesystem::path& path,
                                         const std::string& body) {
  WriteFile(path, "#!/bin/sh\n" + body + "\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

// WPOST.PAR's 46 lines for drive C, directory MAIL, printer 1 and the user ME with the
// password PW, stored with the offset 64; a test sets any other line it needs.
inline std::vector<std::string> ParametersForMe() {
  std::vector<std::string> params(46);
  params[0] = "C";
  params[1] = "MAIL";
  params[2] = "1";
  params[11] = "ME";
  params[12] = "\x92\x99";  // "PW", scrambled with the offset 64
  params[45] = "NO";
  return params;
}

}  // namespace e2e
