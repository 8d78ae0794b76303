// Byte copies of whole files and the content type told by the bytes: what attaching a file and
// saving an attachment rest on.
#include "host/files/file_copy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "host/files/file_type.h"
#include "support/fs_helpers.h"
#include "support/support.h"

namespace {

using testing_support::DosCodeOf;
using testing_support::TestHost;

TEST(FileCopy, EveryByteIsCopiedIntoAPrivateNewFile) {
  TestHost t;
  std::string bytes = "%PDF-1.4\r\n";
  // The loop runs through all 256 byte values, so zero bytes, line ends and Ctrl-Z must pass
  // unchanged. With the 10 bytes of the heading the copy has to report 70010.
  for (int i = 0; i < 70000; ++i) bytes += static_cast<char>(i % 256);  // more than one block
  t.WriteBytes("SRC/REPORT.PDF", bytes);
  const std::string to = t.Path("COPY.PDF").string();
  EXPECT_EQ(host::CopyRegularFile(t.Path("SRC/REPORT.PDF").string(), to),
            static_cast<long long>(bytes.size()));
  EXPECT_EQ(t.ReadBytes("COPY.PDF"), bytes);
  struct stat st;
  ASSERT_EQ(stat(to.c_str(), &st), 0);
  // Only the owner may read or write the copy, whatever the mode of the source.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Each case must throw its own DOS code and leave the target as it was. A missing target directory
// gives 53, the same as a missing source, while a target that exists gives 58 and is not
// overwritten.
TEST(FileCopy, WhatIsNoRegularFileOrIsThereAlreadyIsRefusedAndLeavesNothing) {
  TestHost t;
  t.WriteBytes("A.TXT", "a");
  t.WriteBytes("TAKEN.TXT", "mine");
  std::filesystem::create_directories(t.Path("DIR"));
  ASSERT_EQ(mkfifo(t.Path("PIPE").c_str(), 0600), 0);
  struct Case {
    const char* from;
    const char* to;
    int code;
  } cases[] = {
      {"MISSING.TXT", "NEW1", 53}, {"DIR", "NEW2", 75},
      {"PIPE", "NEW3", 75},  // not waited on for a writer
      {"A.TXT", "TAKEN.TXT", 58},  {"A.TXT", "NODIR/NEW4", 53},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        DosCodeOf([&] { host::CopyRegularFile(t.Path(c.from).string(), t.Path(c.to).string()); }),
        c.code)
        << c.from;
  }
  // Checked after all the cases: a source that is refused must not leave an empty target behind.
  for (const char* made : {"NEW1", "NEW2", "NEW3"}) EXPECT_FALSE(t.Exists(made)) << made;
  EXPECT_EQ(t.ReadBytes("TAKEN.TXT"), "mine");
  EXPECT_EQ(host::KindOfPath(t.Path("DIR").string()), host::PathKind::Directory);
  EXPECT_EQ(host::KindOfPath(t.Path("PIPE").string()), host::PathKind::Other);
  EXPECT_EQ(host::KindOfPath(t.Path("A.TXT").string()), host::PathKind::RegularFile);
  EXPECT_EQ(host::KindOfPath(t.Path("MISSING.TXT").string()), host::PathKind::Missing);
}

// The mode needs a user it applies to; as root the case runs as "nobody".
constexpr long long kMb = 1024 * 1024;

long long SizeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// A sparse file whose size says 3 GB is counted while it is copied: refused as soon as it
// holds more than the limit, with never more than the limit written, and nothing left.
TEST(BoundedCopy, ASparseFileOfThreeGigabytesIsRefusedWithAtMostTheLimitWritten) {
  TestHost t;
  const std::string from = t.Path("HUGE.IMG").string(), to = t.Path("COPY.IMG").string();
  t.WriteBytes("HUGE.IMG", "x");
  std::filesystem::resize_file(from, 3LL * 1024 * kMb);
  long long mostSeen = 0;
  int asked = 0;
  const host::CopyOutcome outcome =
      host::CopyRegularFileBounded(from, to, {.most = 20 * kMb, .keepGoing = [&] {
                                                ++asked;
                                                mostSeen = std::max(mostSeen, SizeOf(to));
                                                return true;
                                              }});
  EXPECT_EQ(outcome.end, host::CopyEnd::TooLarge);
  EXPECT_GT(asked, 0);
  EXPECT_LE(mostSeen, 20 * kMb);
  EXPECT_FALSE(t.Exists("COPY.IMG"));
}

// A file that grows while it is copied is counted as it is read, not as its size said.
TEST(BoundedCopy, AFileThatGrowsWhileItIsCopiedIsCountedAsItIsRead) {
  struct Case {
    long long most;
    host::CopyEnd end;
  } cases[] = {{8 * kMb, host::CopyEnd::TooLarge}, {64 * kMb, host::CopyEnd::Whole}};
  for (const Case& c : cases) {
    TestHost t;
    const std::string from = t.Path("LOG.TXT").string(), to = t.Path("COPY.TXT").string();
    t.WriteBytes("LOG.TXT", std::string(5 * kMb, 'a'));  // under the limit when it starts
    int grown = 0;
    const host::CopyOutcome outcome = host::CopyRegularFileBounded(
        from, to, {.most = c.most, .keepGoing = [&] {
                     if (grown++ < 2) {
                       std::ofstream(from, std::ios::app) << std::string(4 * kMb, 'b');
                     }
                     return true;
                   }});
    EXPECT_EQ(outcome.end, c.end) << c.most;
    if (c.end == host::CopyEnd::Whole) {
      EXPECT_EQ(outcome.bytes, 13 * kMb);
      EXPECT_EQ(SizeOf(to), 13 * kMb);
    } else {
      EXPECT_FALSE(t.Exists("COPY.TXT"));
    }
  }
}

TEST(BoundedCopy, StoppedByTheCallerLeavesNothing) {
  TestHost t;
  t.WriteBytes("BIG.BIN", std::string(9 * kMb, 'z'));
  const host::CopyOutcome outcome =
      host::CopyRegularFileBounded(t.Path("BIG.BIN").string(), t.Path("COPY.BIN").string(),
                                   {.most = 20 * kMb, .keepGoing = [] { return false; }});
  EXPECT_EQ(outcome.end, host::CopyEnd::Stopped);
  EXPECT_FALSE(t.Exists("COPY.BIN"));
}

// The kernel's files are refused at once, whatever path leads to them; /proc/self/pagemap is
// a regular file of size 0 that reads on without end.
TEST(BoundedCopy, FilesOfTheSystemAreRefusedAtOnce) {
  TestHost t;
  std::filesystem::create_symlink("/proc/self/pagemap", t.Path("LINK"));
  for (const std::string& path :
       {std::string("/proc/self/pagemap"), std::string("/proc/self/status"),
        std::string("/sys/kernel/mm/transparent_hugepage/enabled"), std::string("/dev/zero"),
        std::string("/dev/null"), t.Path("LINK").string()}) {
    SCOPED_TRACE(path);
    if (host::KindOfPath(path) == host::PathKind::Missing) continue;  // not on this kernel
    EXPECT_EQ(host::KindOfPath(path), host::PathKind::SystemFile);
    bool asked = false;
    EXPECT_EQ(DosCodeOf([&] {
                host::CopyRegularFileBounded(path, t.Path("COPY").string(),
                                             {.most = 20 * kMb, .keepGoing = [&] {
                                                asked = true;
                                                return true;
                                              }});
              }),
              75);
    EXPECT_FALSE(asked) << "refused before anything is copied";
    EXPECT_FALSE(t.Exists("COPY"));
  }
}

// The mode needs a user it applies to; as root the case runs as "nobody".
TEST(FileCopy, AFileThatCannotBeReadIs70) {
  TestHost t;
  t.WriteBytes("SECRET.TXT", "secret");
  // The other user needs to reach the file and be able to create the copy. With the directory open
  // to everyone, the mode of SECRET.TXT is the one obstacle left.
  chmod(t.root.c_str(), 0777);
  chmod(t.Path("SECRET.TXT").c_str(), 0);
  const std::string from = t.Path("SECRET.TXT").string(), to = t.Path("COPY.TXT").string();
  const int code = testing_support::RunUnprivileged(
      [&] { return DosCodeOf([&] { host::CopyRegularFile(from, to); }); });
  // -1 means that the switch of user failed and the copy was never judged, so the case is skipped,
  // not failed.
  if (code == -1) GTEST_SKIP() << "cannot become an unprivileged user here";
  EXPECT_EQ(code, 70);
  EXPECT_FALSE(t.Exists("COPY.TXT"));
}

TEST(FileType, TheBytesTellTheTypeWhateverTheName) {
  TestHost t;
  t.WriteBytes("LOOKS.TXT", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<<>>\nendobj\n");
  t.WriteBytes("PLAIN.PDF", "Only words here, nothing else.\n");
  // The length is given because the header contains zero bytes. Without it the string would end
  // after the 8 bytes of the signature and lose the length field and "IHDR".
  t.WriteBytes("PICTURE", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  t.WriteBytes("EMPTY", "");
  std::filesystem::create_directories(t.Path("DIR"));
  EXPECT_EQ(host::ContentTypeOf(t.Path("LOOKS.TXT").string()), "application/pdf");
  EXPECT_EQ(host::ContentTypeOf(t.Path("PLAIN.PDF").string()), "text/plain");
  EXPECT_EQ(host::ContentTypeOf(t.Path("PICTURE").string()), "image/png");
  // No content to judge is not an error: the general binary type comes back and nothing is thrown,
  // even for a path that does not exist.
  for (const char* nothing : {"EMPTY", "DIR", "MISSING"})
    EXPECT_EQ(host::ContentTypeOf(t.Path(nothing).string()), "application/octet-stream") << nothing;
}

}  // namespace
