// Where a test finds what the build made. The programs, the test tools and the preload
// libraries all lie in one directory: $WIREPOST_BIN (CTest and scripts/test-as-user set it),
// else the directory of the running test program, which is built there too. So a copy of
// that one directory is all a test run elsewhere needs from the build.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testing_support {

inline std::string BuiltFile(const std::string& name) {
  if (const char* dir = std::getenv("WIREPOST_BIN"); dir && *dir)
    return (std::filesystem::path(dir) / name).string();
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

}  // namespace testing_support
