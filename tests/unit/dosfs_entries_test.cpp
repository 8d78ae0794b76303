// Renaming, deleting, making and removing entries, and whole-file rewrites.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "host/files/dosfs.h"
#include "support/fs_helpers.h"
#include "support/support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::DosCodeOf;
using testing_support::TestHost;

// Exercises the DosFs operations that change directory entries, against a real host directory
// tree. Each test lays out files through TestHost, calls DosFs with DOS paths, and then looks at
// the host side for names, bytes and modes. Expected failures go through DosCodeOf, which turns
// them into the DOS error number to compare. NamesIn sorts its listing because directory iteration
// has no fixed order, so a whole directory can be compared at once and a stray temporary file or a
// second spelling of a name shows up.
std::vector<std::string> NamesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Rename, MovesAFileIntoAnotherBox) {
  TestHost t;
  t.WriteBytes("MAIL/IN.BOX/MSG1", "message");
  // The placeholder brings SENT.BOX into being; a rename into a missing directory would end in
  // error 76.
  t.WriteBytes("MAIL/SENT.BOX/.keep", "");
  // The lower-case target finds the existing SENT.BOX, while the new name msg1 is stored in
  // capitals as MSG1.
  t.dosfs->Rename("C:\\MAIL\\IN.BOX\\MSG1", "C:\\mail\\sent.box\\msg1");
  EXPECT_FALSE(t.Exists("MAIL/IN.BOX/MSG1"));
  EXPECT_EQ(t.ReadBytes("MAIL/SENT.BOX/MSG1"), "message");
}

TEST(Rename, NeverReplacesATakenName) {
  TestHost t;
  t.WriteBytes("MAIL/IN.BOX/MSG1", "moving");
  t.WriteBytes("MAIL/SAVE.BOX/msg1", "already there");
  // The names differ only in case, so on a case-sensitive host a plain rename would succeed and
  // leave MSG1 beside msg1. The target must therefore be looked up without regard to case before
  // anything moves.
  EXPECT_EQ(
      DosCodeOf([&] { t.dosfs->Rename("C:\\MAIL\\IN.BOX\\MSG1", "C:\\MAIL\\SAVE.BOX\\MSG1"); }),
      58);
  // Both files are whole, and no name was added.
  EXPECT_EQ(t.ReadBytes("MAIL/IN.BOX/MSG1"), "moving");
  EXPECT_EQ(t.ReadBytes("MAIL/SAVE.BOX/msg1"), "already there");
  EXPECT_EQ(NamesIn(t.Path("MAIL/SAVE.BOX")), std::vector<std::string>{"msg1"});
}

TEST(Rename, ReportsAMissingSourceAndAMissingTargetDirectory) {
  TestHost t;
  t.WriteBytes("MAIL/IN.BOX/MSG1", "x");
  auto& dos = *t.dosfs;
  EXPECT_EQ(DosCodeOf([&] { dos.Rename("C:\\MAIL\\IN.BOX\\NONE", "C:\\MAIL\\IN.BOX\\B"); }), 53);
  // The target directory exists here, so the 76 comes from the source's directory. The next check
  // turns this round: a good source and a missing target directory.
  EXPECT_EQ(DosCodeOf([&] { dos.Rename("C:\\MAIL\\NO.BOX\\NONE", "C:\\MAIL\\IN.BOX\\B"); }), 76);
  EXPECT_EQ(DosCodeOf([&] { dos.Rename("C:\\MAIL\\IN.BOX\\MSG1", "C:\\MAIL\\NO.BOX\\B"); }), 76);
  EXPECT_TRUE(t.Exists("MAIL/IN.BOX/MSG1"));
}

TEST(Rename, AcrossFileSystemsIsRenameAcrossDisks) {
  TestHost t;
  t.WriteBytes("MSG1", "x");
  // /dev/shm is a file system of its own on Linux.
  std::error_code ec;
  const fs::path other = "/dev/shm/wirepost-rename-test";
  fs::create_directory(other, ec);
  struct stat a, b;
  // Equal device numbers mean both directories lie on one file system, where the rename would
  // simply work. The order of the tests matters: a and b are read only after both stat calls have
  // filled them.
  if (ec || stat(t.root.c_str(), &a) != 0 || stat(other.c_str(), &b) != 0 || a.st_dev == b.st_dev)
    GTEST_SKIP() << "no second file system to rename onto";
  // The drive is added once TestHost is already built, so DosFs has to see later changes to the
  // settings.
  t.settings.drives['D'] = other.string();
  EXPECT_EQ(DosCodeOf([&] { t.dosfs->Rename("C:\\MSG1", "D:\\MSG1"); }), 74);
  EXPECT_TRUE(t.Exists("MSG1"));
  // This directory lies outside the test's own root and has to be removed by hand. The checks
  // above are EXPECTs, which do not end the test, so a failing one still reaches this line.
  fs::remove_all(other, ec);
}

TEST(Kill, DeletesOneFileMatchedWithoutRegardToCase) {
  TestHost t;
  t.WriteBytes("COMMON.PAR", "x");
  t.dosfs->Kill("common.par");
  EXPECT_FALSE(t.Exists("COMMON.PAR"));
  EXPECT_EQ(DosCodeOf([&] { t.dosfs->Kill("COMMON.PAR"); }), 53);
}

// One wildcard pattern and the names that must survive it. The names in left follow the byte order
// of NamesIn: a leading dot first, then capitals, then lower case, which puts out.100 after
// SUB.BOX.
struct KillCase {
  const char* pattern;
  std::vector<std::string> left;
};

class KillWildcards : public ::testing::TestWithParam<KillCase> {};

TEST_P(KillWildcards, DeletesTheMatchingFilesOnly) {
  TestHost t;
  for (const char* name : {"OUT.007", "OUT.010", "out.100", "NOTE", "LONGFILENAME.TXT"})
    t.WriteBytes(std::string("BOX/") + name, "x");
  t.WriteBytes("BOX/.TEMP", "x");
  // SUB.BOX fits 8.3 and matches *.*, so only its being a directory keeps it.
  fs::create_directory(t.Path("BOX/SUB.BOX"));
  t.dosfs->Kill(std::string("C:\\BOX\\") + GetParam().pattern);
  EXPECT_EQ(NamesIn(t.Path("BOX")), GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KillWildcards,
    ::testing::Values(
        // Directories, names longer than 8.3 and temporary files are never deleted.
        KillCase{"*.*", {".TEMP", "LONGFILENAME.TXT", "SUB.BOX"}},
        KillCase{"OUT.?0?", {".TEMP", "LONGFILENAME.TXT", "NOTE", "OUT.010", "SUB.BOX"}},
        KillCase{"out.*", {".TEMP", "LONGFILENAME.TXT", "NOTE", "SUB.BOX"}},
        KillCase{"*", {".TEMP", "LONGFILENAME.TXT", "OUT.007", "OUT.010", "SUB.BOX", "out.100"}},
        KillCase{"N?TE",
                 {".TEMP", "LONGFILENAME.TXT", "OUT.007", "OUT.010", "SUB.BOX", "out.100"}}));

TEST(Kill, NothingMatchingIsFileNotFound) {
  TestHost t;
  fs::create_directories(t.Path("EMPTY.BOX"));
  // The directory exists but holds no match, which is 53; a missing directory, as in the next
  // check, is 76.
  EXPECT_EQ(DosCodeOf([&] { t.dosfs->Kill("C:\\EMPTY.BOX\\*.*"); }), 53);
  EXPECT_EQ(DosCodeOf([&] { t.dosfs->Kill("C:\\NONE.BOX\\*.*"); }), 76);
}

TEST(Directories, MakeAndRemove) {
  TestHost t;
  auto& dos = *t.dosfs;
  dos.MkDir("C:\\new.box");
  EXPECT_TRUE(fs::is_directory(t.Path("NEW.BOX")));
  EXPECT_TRUE(dos.IsDirectory("C:\\NEW.BOX"));
  EXPECT_EQ(DosCodeOf([&] { dos.MkDir("C:\\NEW.BOX"); }), 75);  // there already
  EXPECT_EQ(DosCodeOf([&] { dos.MkDir("C:\\NONE\\X.BOX"); }), 76);
  t.WriteBytes("NEW.BOX/MSG1", "x");
  EXPECT_EQ(DosCodeOf([&] { dos.RmDir("C:\\NEW.BOX"); }), 75);  // not empty
  // Emptying the directory first is what lets the RmDir that follows succeed, after the same call
  // was refused with 75.
  dos.Kill("C:\\NEW.BOX\\*.*");
  dos.RmDir("C:\\NEW.BOX");
  EXPECT_FALSE(t.Exists("NEW.BOX"));
  // A missing directory is a missing path, 76, even when only the last part of the name is absent.
  EXPECT_EQ(DosCodeOf([&] { dos.RmDir("C:\\NEW.BOX"); }), 76);
}

TEST(Queries, ExistsIsDirectoryAndLength) {
  TestHost t;
  t.WriteBytes("MAIL/IN.BOX/MSG1", "12345");
  auto& dos = *t.dosfs;
  EXPECT_TRUE(dos.Exists("C:\\mail\\in.box\\msg1"));
  EXPECT_FALSE(dos.Exists("C:\\MAIL\\IN.BOX\\MSG2"));
  EXPECT_TRUE(dos.IsDirectory("C:\\MAIL\\IN.BOX"));
  EXPECT_FALSE(dos.IsDirectory("C:\\MAIL\\IN.BOX\\MSG1"));
  EXPECT_EQ(dos.FileLength("C:\\MAIL\\IN.BOX\\MSG1"), 5);
  // A directory has no length to report and gives 75, unlike a missing file, which gives 53.
  EXPECT_EQ(DosCodeOf([&] { dos.FileLength("C:\\MAIL\\IN.BOX"); }), 75);
}

TEST(AtomicRewrite, ReplacesTheWholeFileWithTheModeAndLeavesNoTemporaryFile) {
  TestHost t;
  t.WriteBytes("SYS/wpost.par", "old\r\n");
  t.dosfs->WriteFileAtomically("C:\\SYS\\WPOST.PAR", "C\r\nMAIL\r\n", 0600);
  EXPECT_EQ(t.ReadBytes("SYS/wpost.par"), "C\r\nMAIL\r\n");
  // A single entry shows two things: the temporary file is gone, and the existing lower-case
  // spelling was reused instead of a new WPOST.PAR appearing beside it.
  EXPECT_EQ(NamesIn(t.Path("SYS")), std::vector<std::string>{"wpost.par"});
  EXPECT_EQ(fs::status(t.Path("SYS/wpost.par")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST(AtomicRewrite, CreatesAMissingFileInCapitals) {
  TestHost t;
  // Empty contents still have to produce a file. Mode 0640 is read and write for the owner and
  // read for the group.
  t.dosfs->WriteFileAtomically("C:\\wpost.par", "", 0640);
  EXPECT_TRUE(t.Exists("WPOST.PAR"));
  EXPECT_EQ(fs::status(t.Path("WPOST.PAR")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(AtomicRewrite, AFailureLeavesTheOldFileAndNoTemporaryFile) {
  TestHost t;
  fs::create_directory(t.Path("WPOST.PAR"));  // a directory stands in the way
  EXPECT_EQ(DosCodeOf([&] { t.dosfs->WriteFileAtomically("C:\\WPOST.PAR", "x", 0600); }), 75);
  EXPECT_EQ(DosCodeOf([&] { t.dosfs->WriteFileAtomically("C:\\NONE\\WPOST.PAR", "x", 0600); }), 76);
  // Checked after both failures, so a temporary file left in the root by either attempt would show
  // here.
  EXPECT_EQ(NamesIn(t.root), std::vector<std::string>{"WPOST.PAR"});
}

TEST(Replacement, TakesThePlaceOfTheTargetOnlyWhenCommitted) {
  TestHost t;
  t.WriteBytes("MAIL/OUT.BOX/OUT.007", "To:     X\r\nno final line end");
  // Sets mode 0600 beforehand, so that the last check can tell whether the committed file took
  // over the mode of the one it replaced.
  fs::permissions(t.Path("MAIL/OUT.BOX/OUT.007"), fs::perms::owner_read | fs::perms::owner_write);
  {
    // The inner scope destroys this replacement without a Commit, which must discard the copied
    // text and the added line and leave no temporary file.
    auto dropped = t.dosfs->CreateReplacement("C:\\MAIL\\OUT.BOX\\OUT.007");
    dropped->CopyTarget();
    dropped->WriteLine("never seen");
  }
  EXPECT_EQ(t.ReadBytes("MAIL/OUT.BOX/OUT.007"), "To:     X\r\nno final line end");
  EXPECT_EQ(NamesIn(t.Path("MAIL/OUT.BOX")), std::vector<std::string>{"OUT.007"});

  auto kept = t.dosfs->CreateReplacement("C:\\MAIL\\OUT.BOX\\OUT.007");
  kept->CopyTarget();
  std::string big(200 * 1024, 'x');  // more than one buffer's worth
  kept->WriteLine(big);
  EXPECT_EQ(t.ReadBytes("MAIL/OUT.BOX/OUT.007"), "To:     X\r\nno final line end")
      << "nothing shows before the commit";
  kept->Commit();
  // CopyTarget takes the old bytes as they are. The old text has no final line end, so the first
  // written line runs straight on from it, and only the new line gets a CR LF.
  EXPECT_EQ(t.ReadBytes("MAIL/OUT.BOX/OUT.007"), "To:     X\r\nno final line end" + big + "\r\n");
  EXPECT_EQ(NamesIn(t.Path("MAIL/OUT.BOX")), std::vector<std::string>{"OUT.007"});
  EXPECT_EQ(fs::status(t.Path("MAIL/OUT.BOX/OUT.007")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST(Replacement, OfAMissingFileCreatesIt) {
  TestHost t;
  fs::create_directories(t.Path("MAIL"));
  auto file = t.dosfs->CreateReplacement("C:\\MAIL\\NEW.TXT");
  // With no target there is nothing to copy, and CopyTarget must not fail; the result holds only
  // the line written afterwards.
  file->CopyTarget();
  file->WriteLine("A");
  file->Commit();
  EXPECT_EQ(t.ReadBytes("MAIL/NEW.TXT"), "A\r\n");
  EXPECT_EQ(DosCodeOf([&] { t.dosfs->CreateReplacement("C:\\NONE\\X"); }), 76);
}

}  // namespace
