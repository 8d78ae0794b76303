// New files are whole before they have a name, private to their writer, and never replace a
// file or write through a link; the mail directory's lock keeps a second process out.
#include "host/files/new_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "host/files/directory_lock.h"
#include "host/files/dos_error.h"
#include "support/support.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary so that CR LF pairs are compared as written. A file that cannot be opened gives
// an empty string, the same as an empty file.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Directory iteration has no fixed order, so the names are sorted to compare with a literal list.
// Each entry of the directory counts, so a temporary file left beside the published one would
// show.
std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class NewFileTest : public ::testing::Test {
 protected:
  // Must stay declared before dir, whose initializer calls t.Path; members are initialized in
  // declaration order.
  testing_support::TestHost t;
  fs::path dir = t.Path("BOX");
  void SetUp() override { fs::create_directories(dir); }
};

TEST_F(NewFileTest, IsSeenOnlyWholeAndUnderItsExactName) {
  // The mask belongs to the whole process, so the old one is kept and put back after the file is
  // closed. Under 022 a file created with 0666 would end as 0644, which the mode check below would
  // catch.
  mode_t old = umask(022);
  {
    host::NewFile file(dir);
    file.WriteLine("From:   a");
    file.Write(std::string(200000, 'x'));  // past the write buffer
    EXPECT_TRUE(Entries(dir).empty()) << "seen before it has a name";
    file.Sync();
    ASSERT_TRUE(file.Publish("IN011588.001"));
    // The first line is 9 characters and WriteLine adds CR LF, so 11 bytes stand before the
    // 200000.
    EXPECT_EQ(file.Size(), 11 + 200000);
  }
  umask(old);
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"IN011588.001"}));
  EXPECT_EQ(Read(dir / "IN011588.001"), "From:   a\r\n" + std::string(200000, 'x'));
  struct stat st;
  ASSERT_EQ(stat((dir / "IN011588.001").c_str(), &st), 0);
  // The mask 0777 drops the file type bits that st_mode also carries.
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "whatever the umask";
}

// One writer tries three names in turn. A refused name is a false return, not an exception, and
// the same file can still be published under the next name with its bytes intact.
TEST_F(NewFileTest, ATakenNameIsNeverReplacedNorWrittenThroughALink) {
  std::ofstream(dir / "TAKEN.001") << "old";
  fs::path outside = t.Path("outside.txt");
  std::ofstream(outside) << "not ours";
  // The link's own name is taken although its target lies outside the directory, so publishing
  // must fail and the target must keep its text.
  fs::create_symlink(outside, dir / "LINK.001");
  host::NewFile file(dir);
  file.Write("new");
  file.Sync();
  EXPECT_FALSE(file.Publish("TAKEN.001"));
  EXPECT_FALSE(file.Publish("LINK.001"));
  EXPECT_EQ(Read(dir / "TAKEN.001"), "old");
  EXPECT_EQ(Read(outside), "not ours");
  ASSERT_TRUE(file.Publish("FREE.001"));
  EXPECT_EQ(Read(dir / "FREE.001"), "new");
}

TEST_F(NewFileTest, OneNeverNamedLeavesNothingAndTwoAtOnceDoNotMeet) {
  {
    // The inner block destroys the writer before the directory is listed, without Sync or Publish.
    host::NewFile abandoned(dir);
    abandoned.Write("half");
  }
  EXPECT_TRUE(Entries(dir).empty());
  // Both are open in one directory together and are published in the reverse order of their
  // creation, so a shared temporary file or swapped contents would show in the two reads.
  host::NewFile a(dir), b(dir);
  a.Write("first writer");
  b.Write("second");
  a.Sync();
  b.Sync();
  ASSERT_TRUE(b.Publish("B.001"));
  ASSERT_TRUE(a.Publish("A.001"));
  EXPECT_EQ(Read(dir / "A.001"), "first writer");
  EXPECT_EQ(Read(dir / "B.001"), "second");
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"A.001", "B.001"}));
}

// The error comes from the constructor, before anything is written.
TEST_F(NewFileTest, AMissingDirectoryIsAPathError) {
  try {
    host::NewFile file(dir / "NOPE");
    FAIL() << "no error";
  } catch (const host::DosError& e) {
    EXPECT_EQ(e.code, host::dos::kPathNotFound);
  }
}

// The lock is held by a child; the parent is kept out until the child has ended.
TEST(DirectoryLock, ASecondProcessIsKeptOutUntilTheFirstEnds) {
  testing_support::TestHost t;
  const std::string dir = t.root.string();
  // One pipe for each direction: the child reports on fromChild that it has tried the lock, then
  // waits on toChild until the parent has made its own attempt.
  int toChild[2], fromChild[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(fromChild), 0);
  pid_t pid = fork();
  if (pid == 0) {
    // Taken after the fork, so the lock is the child's and not one inherited from the parent.
    host::DirectoryLock lock(dir, host::DirectoryLock::Holder::MailSession);
    // The result travels as a byte, because an expectation that failed in the child would not be
    // counted in the parent's test run.
    char c = lock.Status() == host::DirectoryLock::State::Held ? 'y' : 'n';
    (void)!write(fromChild[1], &c, 1);
    (void)!read(toChild[0], &c, 1);  // until the parent has tried
    // No destructors run here, so it is the end of the process that frees the lock, and the
    // child's copy of t does no cleanup while the parent still uses the directory.
    _exit(0);
  }
  char held = 0;
  // Blocks until the child has written, so the parent never tries the lock first.
  ASSERT_EQ(read(fromChild[0], &held, 1), 1);
  EXPECT_EQ(held, 'y');
  {
    host::DirectoryLock second(dir, host::DirectoryLock::Holder::FilingProgram);
    EXPECT_TRUE(second.TakenByAnother());
    EXPECT_EQ(second.TakenBy(), host::DirectoryLock::Holder::MailSession);
  }
  (void)!write(toChild[1], "x", 1);
  int status = 0;
  // Waiting for the child's end comes before the next attempt; without it the lock might still be
  // held.
  waitpid(pid, &status, 0);
  host::DirectoryLock after(dir, host::DirectoryLock::Holder::FilingProgram);
  EXPECT_EQ(after.Status(), host::DirectoryLock::State::Held);
  for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
}

// A program kept out learns what holds the directory, and once it is free again nothing
// of the last holder's word is left on it.
TEST(DirectoryLock, TheOneKeptOutIsToldWhatHoldsIt) {
  using Holder = host::DirectoryLock::Holder;
  testing_support::TestHost t;
  const std::string dir = t.root.string();
  for (Holder as : {Holder::FilingProgram, Holder::MailSession}) {
    SCOPED_TRACE(static_cast<int>(as));
    {
      host::DirectoryLock first(dir, as);
      ASSERT_EQ(first.Status(), host::DirectoryLock::State::Held);
      EXPECT_EQ(first.TakenBy(), Holder::Unknown) << "only a program kept out is told";
      for (Holder other : {Holder::FilingProgram, Holder::MailSession}) {
        // This second lock is in the same process as the first, so two objects exclude each other
        // even without a fork. The loops cover all four pairings of the two named holders.
        host::DirectoryLock second(dir, other);
        EXPECT_TRUE(second.TakenByAnother());
        EXPECT_EQ(second.TakenBy(), as);
      }
    }
    host::DirectoryLock after(dir, Holder::FilingProgram);
    EXPECT_EQ(after.Status(), host::DirectoryLock::State::Held);
  }
  // One that says nothing is held all the same, and named by nothing.
  host::DirectoryLock silent(dir, Holder::Unknown);
  ASSERT_EQ(silent.Status(), host::DirectoryLock::State::Held);
  // The last holder before silent was named FilingProgram, so a word left over from it would
  // appear here instead of Unknown.
  host::DirectoryLock kept(dir, Holder::MailSession);
  EXPECT_TRUE(kept.TakenByAnother());
  EXPECT_EQ(kept.TakenBy(), Holder::Unknown);
}

}  // namespace
