// DOS paths on the host: drives, separators, case-insensitive matching, new names in capitals.
#include <gtest/gtest.h>

#include "host/files/dos_error.h"
#include "host/files/dosfs.h"
#include "support/fs_helpers.h"
#include "support/support.h"

namespace {

using testing_support::DosCodeOf;
using testing_support::TestHost;

struct PathCase {
  const char* dos;
  const char* host;  // below drive C:'s root
};

class PathMapping : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathMapping, MatchesTheDiskAndCapitalisesNewNames) {
  TestHost t;
  t.WriteBytes("mail/In.Box/out.007", "x");
  t.WriteBytes("mail/Sent.Box/Msg1", "x");
  EXPECT_EQ(t.dosfs->HostPath(GetParam().dos), t.Path(GetParam().host).string());
}

INSTANTIATE_TEST_SUITE_P(
    Table, PathMapping,
    ::testing::Values(
        PathCase{"C:\\MAIL\\IN.BOX\\OUT.007", "mail/In.Box/out.007"},  // every part matched
        PathCase{"c:\\mail\\in.box\\OUT.007", "mail/In.Box/out.007"},  // drive letter either case
        PathCase{"C:/MAIL/IN.BOX/out.007", "mail/In.Box/out.007"},     // forward slashes
        PathCase{"C:\\MAIL\\\\IN.BOX\\", "mail/In.Box"},               // doubled and trailing
        PathCase{"C:\\MAIL\\IN.BOX\\out.008", "mail/In.Box/OUT.008"},  // a new file in capitals
        PathCase{"C:\\mail\\new.box\\msg1", "mail/NEW.BOX/MSG1"},      // a new directory too
        PathCase{"C:\\MAIL\\SENT.BOX\\MSG1", "mail/Sent.Box/Msg1"},
        PathCase{"C:MAIL\\IN.BOX", "mail/In.Box"},         // drive without root
        PathCase{"C:\\MAIL\\IN.BOX\\..\\..\\..\\x", "X"},  // .. stops at the root
        PathCase{"C:\\MAIL\\.\\IN.BOX", "mail/In.Box"}));

TEST(PathMapping, TheExactSpellingWinsOverOthers) {
  TestHost t;
  t.WriteBytes("Msg1", "a");
  t.WriteBytes("MSG1", "b");
  EXPECT_EQ(t.dosfs->HostPath("C:\\Msg1"), t.Path("Msg1").string());
  EXPECT_EQ(t.dosfs->HostPath("C:\\MSG1"), t.Path("MSG1").string());
  // With no exact match the choice does not depend on the directory's order.
  EXPECT_EQ(t.dosfs->HostPath("C:\\msg1"), t.Path("MSG1").string());
}

TEST(PathMapping, ADriveAloneIsItsRoot) {
  TestHost t;
  EXPECT_EQ(t.dosfs->HostPath("C:"), t.root.string());
  EXPECT_EQ(t.dosfs->HostPath("C:\\"), t.root.string());
}

TEST(PathMapping, APathWithoutDriveStartsAtTheCurrentDirectory) {
  TestHost t;  // the current directory is drive C:'s root
  t.WriteBytes("common.par", "");
  EXPECT_EQ(t.dosfs->HostPath("COMMON.PAR"), t.Path("common.par").string());
  EXPECT_EQ(t.dosfs->HostPath("NEW.TXT"), t.Path("NEW.TXT").string());
}

TEST(PathMapping, AHostPathKeepsItsSpellingForNewNames) {
  TestHost t;
  t.WriteBytes("Data/file.txt", "");
  const std::string base = t.root.string();
  EXPECT_EQ(t.dosfs->HostPath(base + "/data/FILE.TXT"), t.Path("Data/file.txt").string());
  EXPECT_EQ(t.dosfs->HostPath(base + "/Data/newfile"), t.Path("Data/newfile").string());
}

TEST(PathMapping, ADriveWithoutSettingGetsItsDefaultRootMade) {
  TestHost t;
  t.settings.defaultDriveRoot = t.Path("base").string();
  auto file = t.dosfs->Open("D:\\NOTE.TXT", host::OpenMode::Output);
  file->WriteLine("kept");
  file->Close();
  EXPECT_EQ(t.ReadBytes("base/drive-d/NOTE.TXT"), "kept\r\n");
}

TEST(PathMapping, ADriveWhoseRootIsMissingIsNotReady) {
  TestHost t;
  t.settings.drives['E'] = t.Path("unplugged").string();
  auto& fs = *t.dosfs;
  EXPECT_EQ(DosCodeOf([&] { fs.Open("E:\\A.TXT", host::OpenMode::Input); }), 71);
  EXPECT_EQ(DosCodeOf([&] { fs.Open("E:\\A.TXT", host::OpenMode::Output); }), 71);
  EXPECT_EQ(DosCodeOf([&] { fs.MkDir("E:\\X.BOX"); }), 71);
  EXPECT_EQ(DosCodeOf([&] { fs.Kill("E:\\*.*"); }), 71);
  EXPECT_EQ(DosCodeOf([&] { fs.FileLength("E:\\A.TXT"); }), 71);
  EXPECT_FALSE(fs.Exists("E:\\A.TXT"));
  // The root the user named is never made behind their back.
  EXPECT_FALSE(t.Exists("unplugged"));
}

}  // namespace
