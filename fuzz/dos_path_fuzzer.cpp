// The DOS path mapping over any path text: the chained record, a box name or a message name
// may carry it. A path on a drive never leads outside that drive's root, whatever its "..",
// "." and separators; the name rules never fail; and a name accepted for a new file is a
// single component without separators or a leading dot.
#include <string>

#include "fuzz_host.h"
#include "host/files/dos_names.h"
#include "host/files/internal/dos_path.h"

namespace {

// The host path the system calls see: up to the first zero byte, with "." and ".." resolved
// lexically.
std::string Resolved(const std::string& path) {
  std::string cut = path.substr(0, path.find('\0'));
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= cut.size()) {
    size_t end = cut.find('/', start);
    if (end == std::string::npos) end = cut.size();
    std::string part = cut.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string out;
  for (const std::string& p : parts) out += "/" + p;
  return out.empty() ? "/" : out;
}

bool Inside(const std::string& path, const std::string& root) {
  return path == root || path.starts_with(root + "/");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& f = fuzzing::FuzzHost::Get();
  static bool made = false;
  if (!made) {
    // A drive with boxes and a message, so that components are matched against the disk.
    f.WriteFile("MAIL/IN.BOX/MSG.001", "From:   A\r\n");
    f.WriteFile("MAIL/OUT.BOX/OUT.007", "");
    f.WriteFile("WPOST.PAR", "C\r\n");
    made = true;
  }
  const std::string path(fuzzing::AsText(data, size));
  const std::string onDrive = "C:" + path;

  host::HostLocation loc = host::LocateDosPath(onDrive, f.settings);
  FUZZ_CHECK(loc.onDrive);
  FUZZ_CHECK(loc.driveRoot == f.root);
  FUZZ_CHECK(Inside(Resolved(loc.path), f.root));
  FUZZ_CHECK(Inside(Resolved(loc.parent), f.root));
  if (!loc.name.empty()) FUZZ_CHECK(loc.name.find_first_of("/\\") == std::string::npos);

  // A path without a drive resolves from the current directory, the drive's root here.
  (void)host::LocateDosPath(path, f.settings);

  (void)host::FitsDos83(path);
  (void)host::HasWildcards(path);
  (void)host::PrinterNumber(path);
  if (host::IsValidNewName(path)) {
    FUZZ_CHECK(!path.empty() && path[0] != '.');
    FUZZ_CHECK(path.find_first_of("/\\:") == std::string::npos);
    FUZZ_CHECK(path.find('\0') == std::string::npos);
  }
  // Half the input as a pattern, half as a name.
  const size_t half = path.size() / 2;
  (void)host::MatchesDosPattern(path.substr(0, half), path.substr(half));
  return 0;
}
