// Host failures as DOS error codes; only regular files and directories are opened.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "host/files/dosfs.h"
#include "support/fs_helpers.h"
#include "support/support.h"

namespace {

using host::OpenMode;
using testing_support::DosCodeOf;
using testing_support::TestHost;

// Provokes host failures and checks which DOS error number DosFs gives for each. The tests put
// missing paths, pipes, devices, links, odd names or restrictive modes on the host, then pass the
// DOS call to DosCodeOf, where 0 stands for no error. The same host condition can give different
// numbers by direction: a refused write is 70, a refused read 75. The last test turns to an open
// file and its state after Close.
TEST(OpenErrors, AMissingFileIs53AndAMissingDirectory76) {
  TestHost t;
  t.WriteBytes("MAIL/IN.BOX/.keep", "");
  auto& fs = *t.dosfs;
  EXPECT_EQ(DosCodeOf([&] { fs.Open("C:\\MAIL\\IN.BOX\\NONE", OpenMode::Input); }), 53);
  EXPECT_EQ(DosCodeOf([&] { fs.Open("C:\\MAIL\\NO.BOX\\NONE", OpenMode::Input); }), 76);
  // Output creates a missing file but not the directory it would go in, so this is 76 as well.
  EXPECT_EQ(DosCodeOf([&] { fs.Open("C:\\MAIL\\NO.BOX\\NONE", OpenMode::Output); }), 76);
  EXPECT_EQ(DosCodeOf([&] { fs.FileLength("C:\\MAIL\\IN.BOX\\NONE"); }), 53);
  // A file standing where a directory should be is a missing path too.
  t.WriteBytes("PLAIN", "");
  EXPECT_EQ(DosCodeOf([&] { fs.Open("C:\\PLAIN\\X", OpenMode::Output); }), 76);
}

TEST(OpenErrors, AFifoIsRefusedWithoutWaitingForAWriter) {
  TestHost t;
  ASSERT_EQ(mkfifo(t.Path("PIPE").c_str(), 0600), 0);
  // Opening a pipe the ordinary way waits for the other end, and nobody holds it here. A blocking
  // open in any of these modes would hang the test rather than fail it.
  for (OpenMode mode : {OpenMode::Input, OpenMode::Output, OpenMode::Append, OpenMode::Update})
    EXPECT_EQ(DosCodeOf([&] { t.dosfs->Open("C:\\PIPE", mode); }), 75);
}

TEST(OpenErrors, ADeviceADirectoryAndADanglingLinkAreRefused) {
  TestHost t;
  std::filesystem::create_symlink("/dev/null", t.Path("NULLDEV"));
  // GONE is never made. A creating open that followed the link would bring it into being, which
  // the last check rules out.
  std::filesystem::create_symlink(t.Path("GONE"), t.Path("DANGLE"));
  std::filesystem::create_directory(t.Path("SUB"));
  auto& fs = *t.dosfs;
  EXPECT_EQ(DosCodeOf([&] { fs.Open("C:\\NULLDEV", OpenMode::Input); }), 75);
  EXPECT_EQ(DosCodeOf([&] { fs.Open("C:\\NULLDEV", OpenMode::Output); }), 75);
  EXPECT_EQ(DosCodeOf([&] { fs.Open("C:\\SUB", OpenMode::Input); }), 75);
  EXPECT_EQ(DosCodeOf([&] { fs.Open("C:\\SUB", OpenMode::Output); }), 75);
  EXPECT_EQ(DosCodeOf([&] { fs.Open("C:\\DANGLE", OpenMode::Output); }), 75);
  EXPECT_FALSE(t.Exists("GONE"));  // nothing was created through the link
}

TEST(OpenErrors, ALinkToARegularFileOpens) {
  TestHost t;
  t.WriteBytes("REAL.TXT", "via link\r\n");
  std::filesystem::create_symlink(t.Path("REAL.TXT"), t.Path("LINK.TXT"));
  EXPECT_EQ(t.dosfs->Open("C:\\LINK.TXT", OpenMode::Input)->ReadLineOrFail(), "via link");
}

TEST(OpenErrors, ANameDosCannotHoldIsABadFileName) {
  TestHost t;
  auto& fs = *t.dosfs;
  EXPECT_EQ(DosCodeOf([&] { fs.Open("C:\\A?B.TXT", OpenMode::Output); }), 64);
  EXPECT_EQ(DosCodeOf([&] { fs.MkDir("C:\\A<B.BOX"); }), 64);
  EXPECT_EQ(DosCodeOf([&] { fs.MkDir("C:\\A;B.BOX"); }), 64);
  EXPECT_EQ(DosCodeOf([&] { fs.Open("C:\\.HIDDEN", OpenMode::Output); }), 64);
  EXPECT_EQ(DosCodeOf([&] { fs.Open("C:\\TWO DOTS.A.B", OpenMode::Output); }), 64);
}

// Permission failures need a user the file modes apply to; as root the case runs in a child
// that has become "nobody".
TEST(OpenErrors, AWriteProtectedPlaceRefusesWritesWith70AndReadsWith75) {
  TestHost t;
  t.WriteBytes("RO/LOCKED.TXT", "secret\r\n");
  t.WriteBytes("RO/READ.TXT", "open\r\n");
  // Others may pass through the test's directories; RO itself refuses writes.
  chmod(t.root.c_str(), 0755);
  // Mode 0200 lets even the owner only write, so reading must fail; 0444 below is the reverse.
  chmod(t.Path("RO/LOCKED.TXT").c_str(), 0200);
  chmod(t.Path("RO/READ.TXT").c_str(), 0444);
  // Comes after the files are in place, since nobody but root can add entries to a directory with
  // mode 0555.
  chmod(t.Path("RO").c_str(), 0555);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(t.Path("RO/LOCKED.TXT").c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown(t.Path("RO/READ.TXT").c_str(), 65534, 65534), 0);
  }
  host::DosFs& fs = *t.dosfs;
  // Gives the DOS code of an action run without root's rights, or -1 when that cannot be arranged.
  auto code = [&](std::function<void()> action) {
    return testing_support::RunUnprivileged([&] { return DosCodeOf(action); });
  };
  // The first attempt doubles as a probe: its result is looked at for -1 before any expectation,
  // so an unsuitable environment skips the test instead of failing it.
  const int createIn = code([&] { fs.Open("C:\\RO\\NEW.TXT", OpenMode::Output); });
  if (createIn == -1) GTEST_SKIP() << "cannot become an unprivileged user here";
  EXPECT_EQ(createIn, 70);
  EXPECT_EQ(code([&] { fs.MkDir("C:\\RO\\SUB.BOX"); }), 70);
  // Deleting depends on the write permission of the directory, not of the file, so RO's mode is
  // what refuses this.
  EXPECT_EQ(code([&] { fs.Kill("C:\\RO\\READ.TXT"); }), 70);
  EXPECT_EQ(code([&] { fs.Open("C:\\RO\\READ.TXT", OpenMode::Output); }), 70);
  EXPECT_EQ(code([&] { fs.Open("C:\\RO\\LOCKED.TXT", OpenMode::Input); }), 75);
  // The counter-check: a permitted read gives 0, so the refusals above come from the modes and not
  // from an unreachable tree.
  EXPECT_EQ(code([&] { fs.Open("C:\\RO\\READ.TXT", OpenMode::Input)->ReadLineOrFail(); }), 0);
  EXPECT_TRUE(t.Exists("RO/READ.TXT"));
}

TEST(OpenErrors, AZeroByteInANameIsABadFileName) {
  TestHost t;
  t.WriteBytes("MSG1", "x");
  // The explicit length 17 keeps the bytes after the zero; without it the string would end at
  // C:\MSG1. A host call given this name would also stop at the zero and hit the existing MSG1.
  const std::string name("C:\\MSG1\0\\..\\OTHER", 17);
  EXPECT_EQ(DosCodeOf([&] { t.dosfs->Open(name, OpenMode::Output); }), 64);
  EXPECT_EQ(DosCodeOf([&] { t.dosfs->Kill(name); }), 64);
  EXPECT_TRUE(t.Exists("MSG1"));
}

TEST(OpenErrors, AClosedChannelIsABadFileNumber) {
  TestHost t;
  auto file = t.dosfs->Open("C:\\X.TXT", OpenMode::Output);
  file->Close();
  std::string line;
  EXPECT_EQ(DosCodeOf([&] { file->Write("x"); }), 52);
  // An open Output channel answers a read with 54, so being closed has to be tested before the
  // mode.
  EXPECT_EQ(DosCodeOf([&] { file->ReadLine(line); }), 52);
}

}  // namespace
