// A backup onto a disk that is full or read-only: a clear reason, no backup file left
// behind, and the mail data untouched. The disks are real: a small tmpfs, mounted in a mount
// namespace of a child process (so the test needs no set-up and leaves nothing mounted).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include "outside/outside_support.h"
#include "outside/utility/backup.h"
#include "support/run_child.h"

namespace outside_tests {
namespace {

enum class Disk { Full, TooSmall, ReadOnly };

struct ChildResult {
  bool mounted = false;
  std::string report;
};

// Mounts a 64 KB tmpfs on `dir` in a private mount namespace; false when this system does not
// allow it.
bool MountSmallDisk(const std::string& dir, bool readOnly) {
  if (unshare(CLONE_NEWNS) != 0) return false;
  if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  return mount("tmpfs", dir.c_str(), "tmpfs", readOnly ? MS_RDONLY : 0, "size=64k") == 0;
}

void FillUp(const std::string& dir) {
  int fd = open((dir + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
  char block[4096] = {};
  while (write(fd, block, sizeof block) > 0) {
  }
  close(fd);
}

// Runs the backup in a child with the disk mounted at `target`; the child reports back
// through a pipe.
ChildResult BackUpOnto(testing_support::TestHost& t, const std::string& target, Disk disk) {
  const std::string text = testing_support::RunInChild([&] {
                             std::string out = "0";
                             if (MountSmallDisk(target, disk == Disk::ReadOnly)) {
                               if (disk == Disk::Full) FillUp(target);
                               auto outcome = utility::BackUp(*t.host, "C:\\MAIL", target);
                               out = std::string("1") + (outcome.done ? "done:" : "refused:");
                               for (const auto& line : outcome.report) out += line + " ";
                               std::error_code ec;
                               for (const auto& e : fs::directory_iterator(target, ec))
                                 if (e.path().filename() != "filler")
                                   out += "[left " + e.path().filename().string() + "]";
                             }
                             return out;
                           }).text;
  ChildResult result;
  result.mounted = !text.empty() && text[0] == '1';
  if (result.mounted) result.report = text.substr(1);
  return result;
}

TEST(BackupDisk, AFullOrReadOnlyDiskGivesAClearReasonAndLeavesTheDataUntouched) {
  testing_support::TestHost t;
  WriteParameters(t);
  // More than the 64 KB disk holds, so the archive runs out of room half-way.
  t.WriteBytes("MAIL/IN.BOX/BIG", std::string(300 * 1024, 'x'));
  t.WriteLines("MAIL/IN.BOX/MSG1", {"From:   EVE", "Subj:   hello"});
  const std::string inBox = t.ReadBytes("MAIL/IN.BOX/MSG1");
  const std::string params = t.ReadBytes("MAIL/WPOST.PAR");
  struct Case {
    const char* name;
    Disk disk;
    const char* reason;
  } cases[] = {
      {"full before the backup", Disk::Full, "is full."},
      {"full half-way", Disk::TooSmall, "is full."},
      {"read-only", Disk::ReadOnly, "is read-only."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = t.Path(std::string("disk-") + std::to_string(int(c.disk))).string();
    fs::create_directories(target);
    ChildResult result = BackUpOnto(t, target, c.disk);
    if (!result.mounted)
      GTEST_SKIP() << "this system does not let the test mount a small disk (needs mount "
                      "namespaces)";
    EXPECT_EQ(result.report.rfind("refused:", 0), 0u) << result.report;
    EXPECT_NE(result.report.find(c.reason), std::string::npos) << result.report;
    EXPECT_NE(result.report.find("your mail data is untouched."), std::string::npos);
    EXPECT_EQ(result.report.find("[left "), std::string::npos) << result.report;
    EXPECT_EQ(t.ReadBytes("MAIL/IN.BOX/MSG1"), inBox);
    EXPECT_EQ(t.ReadBytes("MAIL/WPOST.PAR"), params);
    EXPECT_EQ(fs::file_size(t.Path("MAIL/IN.BOX/BIG")), 300u * 1024);
  }
}

}  // namespace
}  // namespace outside_tests
