/*
 * Builds a small mail drive, runs one flow on it in a child process, and judges what the flow left
 * behind. A drive is compared as a snapshot, a map from relative path to file bytes that Files
 * reads from disk. CheckDrive needs two of these, one from before the flow and one from after a
 * complete run, and takes the third itself from the drive under test. Messages are followed by
 * their contents rather than their names, so a move or rename still counts as the same message.
 */
#include "drive.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "support/built_files.h"
#include "support/preload_path.h"

namespace reliability {

namespace {

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The last line gets its ending too, which ParameterLines relies on to tell a complete file from a
// cut one.
std::string Crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// Splits at CRLF and clears `whole` when bytes remain after the last one: "a\r\nb" gives two lines
// and false. Empty input gives no lines but leaves `whole` true, so a caller must check the line
// count as well.
std::vector<std::string> ParameterLines(const std::string& bytes, bool& whole) {
  std::vector<std::string> lines;
  size_t start = 0;
  whole = true;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      whole = false;  // a last line without its ending: cut off while written
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Matches exactly three path parts; the file's own name is not looked at, so
// MAIL/WORK.BOX/NOTE.TXT counts like a message. Each step of `it` is tested against the end before
// it is read, so the order of the conditions matters.
bool IsBoxFile(const std::string& relative) {
  // MAIL/<box>.BOX/<file>
  fs::path p(relative);
  auto it = p.begin();
  return it != p.end() && *it == "MAIL" && ++it != p.end() && it->extension() == ".BOX" &&
         ++it != p.end() && std::next(it) == p.end();
}

// MAIL/PURGED/<purge>/<box>.BOX/<file>: a purged message, kept for restoring.
bool IsKeptFile(const std::string& relative) {
  fs::path p(relative);
  auto it = p.begin();
  return it != p.end() && *it == "MAIL" && ++it != p.end() && *it == "PURGED" && ++it != p.end() &&
         ++it != p.end() && it->extension() == ".BOX" && ++it != p.end() &&
         std::next(it) == p.end();
}

// The directories under MAIL but the purged mail's, which is no box.
std::set<std::string> Boxes(const fs::path& root) {
  std::set<std::string> boxes;
  // With an error code, a missing MAIL yields an empty set instead of an exception, and CheckDrive
  // then reports the boxes as gone.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(root / "MAIL", ec))
    if (e.is_directory() && e.path().filename() != "PURGED")
      boxes.insert("MAIL/" + e.path().filename().string());
  return boxes;
}

// The stages a file the flow makes may be seen in: empty, its envelope, the envelope with the
// editor's text (everything before the forward preamble), and whole.
std::set<std::string> Stages(const std::string& whole) {
  std::set<std::string> stages = {"", whole};
  // The 8 is the length of "Text: " plus its CRLF, so the envelope stage ends just after that
  // line.
  size_t text = whole.find("Text: \r\n");
  if (text != std::string::npos) stages.insert(whole.substr(0, text + 8));
  // The match begins at the CRLF directly before the preamble, so this stage leaves that CRLF out.
  size_t preamble = whole.find("\r\nForwarded message from PC Wirepost:\r\n");
  if (preamble != std::string::npos) stages.insert(whole.substr(0, preamble));
  return stages;
}

}  // namespace

void MakeDrive(const fs::path& root, bool largeMessage) {
  std::vector<std::string> par;
  for (int n = 1; n <= 46; ++n) par.push_back("line " + std::to_string(n) + ", \"kept\"");
  par[0] = "C";
  par[1] = "MAIL";
  par[2] = "1";
  par[11] = "ME";
  par[32] = " 7";
  par[45] = "NO";
  Write(root / "WPOST.PAR", Crlf(par));
  // Made by hand because Write creates a directory only along with a file in it.
  fs::create_directories(root / "MAIL/SENT.BOX");
  std::vector<std::string> first = {"From:   ALICE", "To:     ME", "CC:     CAROL",
                                    "Subj:   Lunch", "Text: ",     "Shall we meet at noon?"};
  // The 5000 extra lines add 143,890 bytes, line endings included.
  for (int i = 0; largeMessage && i < 5000; ++i)
    first.push_back("line " + std::to_string(i) + " of a long message");
  Write(root / "MAIL/IN.BOX/MSG.001", Crlf(first));
  Write(root / "MAIL/IN.BOX/MSG.002", Crlf({"From:   BOB", "Subj:   Minutes", "Text: ", "..."}));
  Write(root / "MAIL/OUT.BOX/OUT.007",
        Crlf({"From:   ME", "To:     DAVE", "CC:     ", "Subj:   Draft", "Text: ", "draft"}));
  Write(root / "MAIL/WORK.BOX/MSG.001", Crlf({"From:   ERIN", "Subj:   Kept", "Text: "}));
  Write(root / "MAIL/WORK.BOX/NOTE.TXT", Crlf({"a note"}));
}

// Directories get no entry, so an empty box cannot be seen in a snapshot. A missing root gives an
// empty map.
std::map<std::string, std::string> Files(const fs::path& root) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    files[fs::relative(it->path(), root).string()] = s.str();
  }
  return files;
}

// A later line overwrites an earlier one, so the last match wins. The name must start the line,
// and the 2 skips the colon and space.
std::optional<std::string> Outcome::Value(const std::string& name) const {
  std::istringstream lines(output);
  std::string line;
  std::optional<std::string> value;
  while (std::getline(lines, line))
    if (line.starts_with(name + ": ")) value = line.substr(name.size() + 2);
  return value;
}

std::string Outcome::Describe() const {
  // An Outcome left at its defaults, as when the pipe cannot be made, reads "signal 0".
  std::string what = exited ? "exit " + std::to_string(code) : "signal " + std::to_string(signal);
  return what + "\n" + output;
}

Outcome RunFlow(const std::string& flow, const fs::path& root, long killAt,
                const std::map<std::string, std::string>& env) {
  const std::string driver = testing_support::BuiltFile(FLOW_DRIVER);
  // Made only for a kill: a disk-fault test runs its flows in a child of its own, which
  // would leave the link's directory behind.
  const std::string preload =
      killAt >= 0 ? testing_support::PreloadPath(testing_support::BuiltFile(KILL_PRELOAD)) : "";
  int out[2];
  // Both pipe ends close on exec. The copy that dup2 puts on descriptor 1 does not inherit the
  // flag, so the driver keeps just its standard output.
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 2);
    setenv("WIREPOST_DRIVE_C", root.c_str(), 1);
    // A driver built with AddressSanitizer accepts a library preloaded before its runtime.
    setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
    if (killAt >= 0) {
      setenv("LD_PRELOAD", preload.c_str(), 1);
      setenv("WIREPOST_KILL_AT", std::to_string(killAt).c_str(), 1);
    }
    // Set last and with overwriting, so a caller's entry can replace any variable set above.
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    execl(driver.c_str(), driver.c_str(), flow.c_str(), static_cast<char*>(nullptr));
    // Reached only if exec fails. _exit avoids flushing stdio buffers copied from the parent, and
    // the caller sees exit code 127.
    _exit(127);
  }
  // The parent must drop its write end first, or the read loop would never see end of file.
  // Reading to the end before waitpid also keeps a driver with much output from blocking on a full
  // pipe while the parent waits for it.
  close(out[1]);
  Outcome outcome;
  char buffer[4096];
  ssize_t n;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) outcome.output.append(buffer, n);
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by SIGKILL gives exited false, code -1 and signal 9; a normal exit leaves signal
  // at 0.
  outcome.exited = WIFEXITED(status);
  outcome.code = outcome.exited ? WEXITSTATUS(status) : -1;
  outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return outcome;
}

std::vector<std::string> CheckDrive(const fs::path& root,
                                    const std::map<std::string, std::string>& before,
                                    const std::map<std::string, std::string>& finished,
                                    const FlowRules& rules) {
  std::vector<std::string> problems;
  const auto now = Files(root);

  // WPOST.PAR.
  auto par = now.find("WPOST.PAR");
  if (par == now.end()) {
    problems.push_back("WPOST.PAR is missing");
  } else {
    bool whole = false, wholeBefore = false, wholeAfter = false;
    auto lines = ParameterLines(par->second, whole);
    // Both snapshots must hold WPOST.PAR, as at() throws otherwise, and must have 46 lines, as the
    // loop below indexes them without a check.
    auto old = ParameterLines(before.at("WPOST.PAR"), wholeBefore);
    auto last = ParameterLines(finished.at("WPOST.PAR"), wholeAfter);
    if (!whole || lines.size() != 46) {
      problems.push_back("WPOST.PAR has " + std::to_string(lines.size()) + " lines" +
                         (whole ? "" : ", the last one cut off"));
    } else {
      for (size_t i = 0; i < 46; ++i) {
        if (lines[i] == old[i] || lines[i] == last[i]) continue;
        const long value = std::atol(lines[i].c_str());
        // Turning the number back into text demands the exact form. With old " 7" and final " 9",
        // " 8" passes, while "8", " 08" and " 10" are reported.
        const bool counterBetween = i == 32 && lines[i] == " " + std::to_string(value) &&
                                    value >= std::atol(old[i].c_str()) &&
                                    value <= std::atol(last[i].c_str());
        if (!counterBetween)
          problems.push_back("WPOST.PAR line " + std::to_string(i + 1) + " is \"" + lines[i] +
                             "\"");
      }
    }
  }

  // Boxes.
  std::set<std::string> boxesBefore;
  for (const auto& [path, bytes] : before)
    if (IsBoxFile(path)) boxesBefore.insert(fs::path(path).parent_path().string());
  // Added by name because the box starts empty and the `before` snapshot lists files only.
  boxesBefore.insert("MAIL/SENT.BOX");
  const std::set<std::string> boxesNow = Boxes(root);
  for (const auto& box : boxesBefore)
    if (!boxesNow.count(box) && !rules.goneBoxes.count(box)) problems.push_back(box + " is gone");
  for (const auto& box : boxesNow)
    if (!boxesBefore.count(box) && !rules.newBoxes.count(box))
      problems.push_back(box + " was made");

  // Every message that was there before: in exactly one place, a box or the purged mail, with
  // its contents unchanged.
  std::map<std::string, std::vector<std::string>> placesOf;  // contents -> paths now
  // Dot names are left out, so a temporary copy neither counts as a second place nor is reported
  // as half written; TemporaryFiles lists those.
  for (const auto& [path, bytes] : now)
    if ((IsBoxFile(path) || IsKeptFile(path)) && fs::path(path).filename().string()[0] != '.')
      placesOf[bytes].push_back(path);
  std::set<std::string> originals;
  for (const auto& [path, bytes] : before) {
    if (!IsBoxFile(path)) continue;
    // Recorded even when the message may vanish, so that the last loop does not take a surviving
    // original for a file the flow made.
    originals.insert(bytes);
    const size_t places = placesOf.count(bytes) ? placesOf[bytes].size() : 0;
    if (places == 1) continue;
    // Excuses absence only: a message the flow may delete is still a problem when found in two
    // places.
    if (places == 0 && rules.mayVanish.count(path)) continue;
    problems.push_back(path + " is in " + std::to_string(places) + " places");
  }

  // Files the flow made: the stages of the one it makes, in a box.
  std::set<std::string> stages = {""};
  for (const auto& [path, bytes] : finished)
    if (IsBoxFile(path) && !originals.count(bytes)) stages.merge(Stages(bytes));
  // For a finished message ending in "Text: \r\nThank you.\r\n", a copy that stops after "Text:
  // \r\n" passes, but one that stops after "Thank" is reported under each path holding it.
  for (const auto& [bytes, paths] : placesOf) {
    if (originals.count(bytes) || stages.count(bytes)) continue;
    for (const auto& path : paths)
      problems.push_back(path + " is half written (" + std::to_string(bytes.size()) + " bytes)");
  }
  return problems;
}

// Looks at the whole drive, not just MAIL, and goes by the file's own name, not its directory's.
std::vector<std::string> TemporaryFiles(const fs::path& root) {
  std::vector<std::string> temps;
  for (const auto& [path, bytes] : Files(root))
    if (fs::path(path).filename().string()[0] == '.') temps.push_back(path);
  return temps;
}

}  // namespace reliability
