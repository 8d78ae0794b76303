// The files of a directory other programs share: entries read with their type, new files
// written whole under an exclusive name, names moved and linked without taking another's,
// and every failure told as an operation of the host with its errno and path.
#include "host/files/shared_directory.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "host/files/dos_error.h"
#include "host/files/host_files.h"
#include "support/run_child.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so only a comparison with some text
// proves that the file is there.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The DosError the call throws; a call that throws none fails the test.
host::DosError Failure(const std::function<void()>& call) {
  try {
    call();
  } catch (const host::DosError& e) {
    return e;
  }
  // ADD_FAILURE records the failure without stopping, so a placeholder error with code 0 is
  // returned for the caller to go on with.
  ADD_FAILURE() << "no DosError";
  return host::DosError(0);
}

// Checks both sides of the error: the DOS code that a caller acts on, and the host's errno and
// path that tell what really went wrong.
void ExpectHostFailure(const host::DosError& e, int code, int err, const fs::path& path) {
  EXPECT_TRUE(e.hostOperation) << e.what();
  EXPECT_EQ(e.code, code) << e.what();
  EXPECT_EQ(e.hostErrno, err) << e.what();
  EXPECT_EQ(e.hostPath, path.string()) << e.what();
}

class SharedDirectoryTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so every test starts with an empty directory of
  // its own, removed at its end.
  testing_support::ScratchDir dir{"wirepost-shared"};
  void Put(const fs::path& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  // A file, a directory, a link to each and a link to nothing.
  void PutFilesDirectoriesAndLinks() {
    Put("file", "x");
    fs::create_directory(dir / "sub");
    fs::create_symlink(dir / "file", dir / "to-file");
    fs::create_symlink(dir / "sub", dir / "to-sub");
    // Nothing makes "gone", so this link exists as a name while following it fails.
    fs::create_symlink(dir / "gone", dir / "dangling");
  }
};

TEST_F(SharedDirectoryTest, EntriesTellRegularFilesFollowingLinks) {
  PutFilesDirectoriesAndLinks();
  // A FIFO is neither a regular file nor a directory, so it shows that "not a directory" is not
  // taken to mean "regular file".
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::map<std::string, bool> seen;
  // The entries come in whatever order the system gives; collecting them in a map makes the
  // comparison independent of it.
  host::DirectoryEntries entries(dir.Path().string());
  while (const char* name = entries.Next()) seen[name] = entries.IsRegularFile();
  // "." and ".." are handed out as well, so a caller that wants files has to go by the type. A
  // link has the type of its target, and one to nothing is not regular.
  const std::map<std::string, bool> expected = {
      {".", false},      {"..", false},     {"file", true},      {"sub", false},
      {"to-file", true}, {"to-sub", false}, {"dangling", false}, {"fifo", false}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(entries.Next(), nullptr) << "the end stays the end";
}

TEST_F(SharedDirectoryTest, AMissingDirectoryFailsUnlessItMayBeEmpty) {
  const fs::path missing = dir / "missing";
  // The failure comes from the constructor, before any call of Next, and ENOENT gives the
  // file-not-found code even though a directory was asked for.
  ExpectHostFailure(Failure([&] { host::DirectoryEntries entries(missing.string()); }),
                    host::dos::kFileNotFound, ENOENT, missing);
  // With IsEmpty a missing directory raises no error and simply has no entries, not even "." and
  // "..".
  host::DirectoryEntries empty(missing.string(), host::DirectoryEntries::IfMissing::IsEmpty);
  EXPECT_EQ(empty.Next(), nullptr);
  // A file where the directory should be is no missing directory.
  Put("plain", "x");
  const fs::path plain = dir / "plain";
  // IsEmpty excuses only ENOENT. Here the name exists but is a file, so ENOTDIR is still thrown,
  // with the path-not-found code.
  ExpectHostFailure(Failure([&] {
                      host::DirectoryEntries entries(plain.string(),
                                                     host::DirectoryEntries::IfMissing::IsEmpty);
                    }),
                    host::dos::kPathNotFound, ENOTDIR, plain);
}

TEST_F(SharedDirectoryTest, ADirectoryIsMadeOnceAndItsFailureNamesIt) {
  const fs::path made = dir / "made";
  host::MakeDirectoryIfMissing(made.string());
  // The file inside would be lost if the second call made the directory anew.
  std::ofstream(made / "kept") << "x";
  host::MakeDirectoryIfMissing(made.string());
  EXPECT_EQ(Read(made / "kept"), "x") << "a directory there already is left as it is";
  // Only the last part of a path is made: a missing parent is an error, not something to create on
  // the way.
  const fs::path orphan = dir / "no-parent/made";
  ExpectHostFailure(Failure([&] { host::MakeDirectoryIfMissing(orphan.string()); }),
                    host::dos::kFileNotFound, ENOENT, orphan);
}

TEST_F(SharedDirectoryTest, ANewFileIsPrivateAndNeverTakesAName) {
  // With no umask, the mode seen is the one the call itself asks for. Under a umask of 077, a file
  // asked for with 0666 would also come out as 0600 and hide the mistake. The umask belongs to the
  // whole process, so it is put back straight after the call.
  const mode_t old = umask(0);
  host::WriteNewFileFlushed((dir / "new").string(), "the bytes");
  umask(old);
  EXPECT_EQ(Read(dir / "new"), "the bytes");
  EXPECT_EQ(fs::status(dir / "new").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // A file of that name, or a link, is neither written nor removed.
  Put("taken", "theirs");
  // The link's target does not exist. A create that followed the link would succeed and make
  // "target", which the last check rules out.
  fs::create_symlink(dir / "target", dir / "link");
  for (const char* name : {"taken", "link"})
    ExpectHostFailure(Failure([&] { host::WriteNewFileFlushed((dir / name).string(), "mine"); }),
                      host::dos::kFileExists, EEXIST, dir / name);
  EXPECT_EQ(Read(dir / "taken"), "theirs");
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
  EXPECT_FALSE(fs::exists(dir / "target"));
}

// A write that fails half-way (the file size limit stands in for a full disk) leaves no file.
TEST_F(SharedDirectoryTest, ANewFileThatCannotBeWrittenWholeIsRemoved) {
  const fs::path path = dir / "big";
  // The lowered limit holds for the rest of the process and could make later tests fail, so it is
  // set in a child.
  const testing_support::ChildOutput child = testing_support::RunInChild([&] {
    // By default this signal ends the process; ignored, it lets the write fail with EFBIG instead.
    signal(SIGXFSZ, SIG_IGN);
    // At most 16 of the 100 bytes fit, so the failure comes with the file already begun.
    const rlimit limit = {16, 16};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("no limit");
    try {
      host::WriteNewFileFlushed(path.string(), std::string(100, 'x'));
    } catch (const host::DosError& e) {
      // The child hands its result back as text, which the parent compares: code, errno, kind of
      // operation and path.
      return std::to_string(e.code) + " " + std::to_string(e.hostErrno) + " " +
             (e.hostOperation ? "host " : "dos ") + e.hostPath;
    }
    return std::string("written");
  });
  ASSERT_TRUE(child.Finished());
  // EFBIG is reported under the same DOS code as a full disk, while the errno keeps the true
  // cause.
  EXPECT_EQ(child.text, std::to_string(host::dos::kDiskFull) + " " + std::to_string(EFBIG) +
                            " host " + path.string());
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(SharedDirectoryTest, ARenameNeverReplacesAndATakenNameIsToldApart) {
  Put("a", "first");
  Put("b", "second");
  const fs::path a = dir / "a", b = dir / "b", c = dir / "c";
  // The error names the old name, a, although it is b that is taken; LinkName's names the new one.
  ExpectHostFailure(Failure([&] { host::RenameWithoutReplacing(a.string(), b.string()); }),
                    host::dos::kFileExists, EEXIST, a);
  // ReturnsFalse turns a taken name into an answer, so a caller can try another name without
  // catching anything. Both files are left as they were.
  EXPECT_FALSE(host::RenameWithoutReplacing(a.string(), b.string(), host::IfTaken::ReturnsFalse));
  EXPECT_EQ(Read(a), "first");
  EXPECT_EQ(Read(b), "second");
  EXPECT_TRUE(host::RenameWithoutReplacing(a.string(), c.string()));
  EXPECT_FALSE(fs::exists(a));
  EXPECT_EQ(Read(c), "first");
  // Only a taken name gives false: any other failure is thrown either way.
  for (const host::IfTaken ifTaken : {host::IfTaken::Fails, host::IfTaken::ReturnsFalse})
    ExpectHostFailure(
        Failure([&] { host::RenameWithoutReplacing(a.string(), (dir / "d").string(), ifTaken); }),
        host::dos::kFileNotFound, ENOENT, a);
}

TEST_F(SharedDirectoryTest, ALinkNeverReplacesAndItsFailureNamesTheNewName) {
  Put("a", "first");
  Put("b", "second");
  const fs::path a = dir / "a", b = dir / "b", c = dir / "c";
  // The path in the error is b, the name that could not be made.
  ExpectHostFailure(Failure([&] { host::LinkName(a.string(), b.string()); }),
                    host::dos::kFileExists, EEXIST, b);
  EXPECT_EQ(Read(b), "second");
  host::LinkName(a.string(), c.string());
  EXPECT_EQ(Read(c), "first");
  // Two names now lead to one file, so removing either leaves the contents under the other.
  EXPECT_EQ(fs::hard_link_count(a), 2u);
  host::RemoveNameQuietly(a.string());
  host::RemoveNameQuietly(a.string());  // gone already: passed over
  EXPECT_FALSE(fs::exists(a));
  EXPECT_EQ(Read(c), "first");
}

TEST_F(SharedDirectoryTest, FilesAndDirectoriesAreToldApartThroughLinks) {
  PutFilesDirectoriesAndLinks();
  struct Case {
    const char* name;
    bool file, directory;
  };
  for (const Case& c : {Case{"file", true, false}, Case{"sub", false, true},
                        Case{"to-file", true, false}, Case{"to-sub", false, true},
                        Case{"dangling", false, false}, Case{"missing", false, false}}) {
    // Both checks follow links, so a dangling link answers false twice, just like a missing name.
    // Two false answers therefore do not prove that a name is free to take.
    EXPECT_EQ(host::HostFileExists((dir / c.name).string()), c.file) << c.name;
    EXPECT_EQ(host::HostDirectoryExists((dir / c.name).string()), c.directory) << c.name;
  }
}

TEST(UniqueNameParts, AreThisProcessNowAndAHostName) {
  // The clock is read on both sides of the call, since the second may turn over meanwhile. With
  // 100 before and 101 after, 99 to 102 is accepted, one second of slack included at each end.
  const std::time_t before = std::time(nullptr);
  const host::UniqueNameParts parts = host::UniqueNamePartsNow();
  const std::time_t after = std::time(nullptr);
  // time() may read a coarser clock, a tick behind.
  EXPECT_GE(parts.seconds, before - 1);
  EXPECT_LE(parts.seconds, after + 1);
  // The microseconds are the part within the second, so they stay below one million and do not
  // repeat the seconds.
  EXPECT_GE(parts.microseconds, 0);
  EXPECT_LT(parts.microseconds, 1000000);
  EXPECT_EQ(parts.processId, getpid());
  EXPECT_FALSE(parts.hostName.empty());
}

}  // namespace
