/*
 * Builds the one host that a process's fuzz inputs share and gives targets file access below its
 * drive root. The constructor sets up the drive once, and Reset renews the display, keyboard and
 * Host between inputs. Files and the clock carry over, so a target that needs an empty directory
 * calls ClearDirectory itself.
 */
#include "fuzz_host.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fuzzing {

namespace fs = std::filesystem;

FuzzHost& FuzzHost::Get() {
  static FuzzHost* instance = new FuzzHost();  // lives as long as the process
  return *instance;
}

FuzzHost::FuzzHost() {
  if (chdir(root.c_str()) != 0) Fail("chdir");
  settings.drives['C'] = root;
  settings.defaultDriveRoot = root + "/default-drive";
  settings.programsDir = root + "/programs";
  settings.animationMs = 0;
  // Built from the finished settings, and before Reset, which dereferences it.
  dosfs = std::make_unique<host::DosFs>(settings);
  Reset();
}

void FuzzHost::Reset() {
  display = host::Display();
  // The keyboard holds a reference to display, which is assigned in place above, so its address
  // never changes.
  keys = std::make_unique<RecordingKeyboard>(clock, display);
  programs.starts.clear();
  host = std::make_unique<host::Host>(
      host::Host{display, screen, *keys, clock, *dosfs, programs, settings});
}

std::string FuzzHost::Path(std::string_view relative) const {
  return root + "/" + std::string(relative);
}

void FuzzHost::WriteFile(std::string_view relative, std::string_view bytes) {
  fs::path p = Path(relative);
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string FuzzHost::ReadFile(std::string_view relative) const {
  std::ifstream in(Path(relative), std::ios::binary);
  std::ostringstream s;
  // A file that cannot be opened reads as an empty string; Exists tells a missing file from an
  // empty one.
  s << in.rdbuf();
  return s.str();
}

bool FuzzHost::Exists(std::string_view relative) const {
  return fs::exists(Path(relative));
}

void FuzzHost::ClearDirectory(std::string_view relative) {
  fs::path p = Path(relative);
  std::error_code ec;
  fs::remove_all(p, ec);
  fs::create_directories(p);
}

void Fail(const char* what) {
  std::fprintf(stderr, "property failed: %s\n", what);
  std::abort();
}

}  // namespace fuzzing
