// Disk faults: the changing flows on a file system with no room left and on a read-only one,
// and printing to a device that refuses every write (/dev/full). Every flow must end with a
// message about the fault (or complete, where it needs no room), never crash, and leave every
// file intact.
//
// The small file systems are tmpfs mounts in a mount namespace of a child process, private
// below the test's directory, which needs root; without it the full-disk case is skipped,
// and the read-only case takes the write permissions away instead (which only binds an
// unprivileged user). Where the machine gives no such namespace both skip, saying why.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>

#include "drive.h"
#include "support/private_mounts.h"
#include "support/run_child.h"
#include "support/scratch_dir.h"

namespace {

using namespace reliability;

enum class Fault { Full, ReadOnly };

struct FaultCase {
  FlowRules rules;
  bool needsRoom;  // writes new data, so a full disk stops it (a read-only one stops them all)
};

const std::vector<FaultCase>& WritingFlows() {
  static const std::vector<FaultCase> flows = {
      {{"allocate", {}, {}, {}, false}, true},
      {{"answer", {}, {}, {}, false}, true},
      {{"forward", {}, {}, {}, false}, true},
      {{"forward-comments", {}, {}, {}, false}, true},
      {{"file", {}, {}, {}, false}, false},
      // A purged message goes to the purged mail: it is always in one place.
      {{"purge", {}, {}, {}, false}, false},
      {{"box-create", {}, {"MAIL/NEWBOX.BOX"}, {}, false}, false},
      {{"box-purge", {}, {}, {"MAIL/WORK.BOX"}, false}, false},
      {{"config", {}, {}, {}, false}, true},
  };
  return flows;
}

// Whether the flow told the user about the fault: a message of the error trap on a screen,
// or the failure of a routine run directly by the driver.
bool ToldTheUser(const Outcome& outcome, Fault fault) {
  const std::string words = fault == Fault::Full ? "DISK FULL" : "DISK WRITE PROTECTED";
  const std::string code = fault == Fault::Full ? "DOS error 61" : "DOS error 70";
  const std::string& out = outcome.output;
  return out.find(words) != std::string::npos || out.find(code) != std::string::npos ||
         out.find("PATH / FILE ACCESS ERROR") != std::string::npos ||
         out.find("An Unexpected Error has Occured.") != std::string::npos;
}

// Fills the file system that holds dir until it refuses another byte.
void Fill(const fs::path& dir) {
  std::ofstream filler(dir / "filler", std::ios::binary);
  const std::string block(4096, 'x');
  while (filler.write(block.data(), block.size())) filler.flush();
  filler.clear();
  for (int i = 0; i < 4096 && filler.put('x'); ++i) filler.flush();
}

// Runs every writing flow on a faulty drive and returns what went wrong, one line per
// problem. Runs in a child process (it may change the mount namespace).
std::vector<std::string> FlowsOnFaultyDrive(const fs::path& base, Fault fault, bool useMounts) {
  std::vector<std::string> problems;
  for (const auto& [rules, needsRoom] : WritingFlows()) {
    // The drive the flow leaves on a good disk, for the stages it may be seen in.
    const fs::path good = base / ("good-" + rules.flow);
    MakeDrive(good);
    const auto before = Files(good);
    if (!RunFlow(rules.flow, good, -1).Completed())
      problems.push_back(rules.flow + ": fails on a good disk");
    const auto finished = Files(good);

    const fs::path mountPoint = base / ("fault-" + rules.flow);
    fs::create_directories(mountPoint);
    const fs::path root = mountPoint / "c";
    if (useMounts) {
      if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=512k,mode=0755") != 0) {
        problems.push_back(std::string("mount: ") + std::strerror(errno));
        return problems;
      }
    }
    MakeDrive(root);
    if (fault == Fault::Full) {
      Fill(mountPoint);
    } else if (useMounts) {
      if (mount(nullptr, mountPoint.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        problems.push_back(std::string("remount read-only: ") + std::strerror(errno));
    } else {
      for (const auto& e : fs::recursive_directory_iterator(root))
        fs::permissions(e.path(),
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
      fs::permissions(root, fs::perms::owner_write, fs::perm_options::remove);
    }

    const Outcome outcome = RunFlow(rules.flow, root, -1);
    const std::string result = outcome.Value("result").value_or("none");
    if (!outcome.exited)
      problems.push_back(rules.flow + ": ended by signal " + std::to_string(outcome.signal));
    if (result.starts_with("untrapped")) problems.push_back(rules.flow + ": " + result);
    // A flow the fault must stop shows its message; any other flow either completes or
    // shows one.
    const bool mustFail = fault == Fault::ReadOnly || needsRoom;
    if ((mustFail || !outcome.Completed()) && !ToldTheUser(outcome, fault))
      problems.push_back(rules.flow + ": no message about the fault (" + result + ")");
    for (const auto& p : CheckDrive(root, before, finished, rules))
      problems.push_back(rules.flow + ": " + p);
    if (useMounts) umount2(mountPoint.c_str(), MNT_DETACH);
    if (!useMounts) {
      for (const auto& e : fs::recursive_directory_iterator(root))
        fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
      fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
    }
  }
  return problems;
}

// The first line of a child that could not have the mounts it needs.
constexpr const char* kNoMounts = "no private mounts: ";

// Runs `work` in a child, when asked in a mount namespace of its own in which mounts below
// `place` stay private, and returns its lines.
std::vector<std::string> InChild(bool ownMounts, const fs::path& place,
                                 const std::function<std::vector<std::string>()>& work) {
  testing_support::ChildOutput child = testing_support::RunInChild([&] {
    if (std::string why = ownMounts ? testing_support::EnterPrivateMounts(place) : ""; !why.empty())
      return kNoMounts + why + "\n";
    std::string text;
    for (const std::string& line : work()) text += line + "\n";
    return text;
  });
  const std::string& text = child.text;
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (!child.Finished()) lines.push_back("the child failed");
  return lines;
}

class DiskFault : public ::testing::Test {
 protected:
  DiskFault() { fs::permissions(base_, fs::perms::all, fs::perm_options::add); }
  // The child's problems as failures; a child without its mounts makes the test skip.
  void Report(const std::vector<std::string>& problems) {
    if (!problems.empty() && problems[0].starts_with(kNoMounts))
      GTEST_SKIP() << problems[0].substr(std::strlen(kNoMounts));
    for (const auto& problem : problems) ADD_FAILURE() << problem;
  }
  testing_support::ScratchDir scratch_{"wirepost-fault"};
  fs::path base_ = scratch_.Path();
};

TEST_F(DiskFault, FullDiskLeavesEveryFileIntact) {
  if (geteuid() != 0) GTEST_SKIP() << "a full file system needs a tmpfs mount, which needs root";
  Report(InChild(true, base_, [&] { return FlowsOnFaultyDrive(base_, Fault::Full, true); }));
}

TEST_F(DiskFault, ReadOnlyDiskLeavesEveryFileIntact) {
  const bool root = geteuid() == 0;
  Report(InChild(root, base_, [&] { return FlowsOnFaultyDrive(base_, Fault::ReadOnly, root); }));
}

// The printer refuses every byte: the message is not lost, the printer's error is shown.
TEST_F(DiskFault, PrintingToAFullDeviceShowsThePrinterError) {
  const fs::path root = base_ / "c";
  MakeDrive(root);
  const auto before = Files(root);
  const Outcome outcome = RunFlow("print", root, -1, {{"WIREPOST_LPT1", "/dev/full"}});
  EXPECT_TRUE(outcome.exited) << outcome.Describe();
  EXPECT_NE(outcome.output.find("PRINTER ERROR"), std::string::npos) << outcome.Describe();
  EXPECT_EQ(Files(root), before);
}

}  // namespace
