// The drive never leads outside its root: a link whose target lies elsewhere is neither
// listed nor opened, written through or made into a directory. What the layer makes is its
// user's alone, whatever the umask.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "host/files/dosfs.h"
#include "support/fs_helpers.h"
#include "support/support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::DosCodeOf;
using testing_support::TestHost;

// FindNext takes no argument: the search is continued from state in dos. Any nonzero status ends
// the loop, so a directory that is not found gives the same empty list as a pattern with no match.
std::vector<std::string> Listed(host::DosFs& dos, const std::string& pattern) {
  std::vector<std::string> names;
  for (host::FindResult r = dos.FindFirst(pattern); r.status == 0; r = dos.FindNext())
    names.push_back(host::DecodeDirRecord(r.record).name);
  return names;
}

// Each test gets a fresh drive and, beside it, a directory the drive must not reach. Tests join
// the two with Link, act through DosFs, then look at the outside directly.
class DriveBounds : public ::testing::Test {
 protected:
  DriveBounds() {
    // Outside the drive: a file standing in for the system's shadow passwords, and a directory.
    fs::create_directories(outside / "etc");
    std::ofstream(outside / "etc" / "shadow") << "root:secret\n";
    fs::create_directories(t.Path("MAIL/IN.BOX"));
    t.WriteLines("MAIL/IN.BOX/MSG.001", {"From:   a"});
    t.WriteLines("MAIL/NOTES.TXT", {"inside"});
  }
  // The outside directory is a sibling of the root, not below it, so it is removed here
  // separately.
  ~DriveBounds() override { fs::remove_all(outside); }
  // The target need not exist, which is how a dangling link is made.
  void Link(const fs::path& target, const std::string& at) {
    fs::create_symlink(target, t.Path(at));
  }
  TestHost t;
  // Declared after t because it is derived from t.root. For a root /tmp/ab this is
  // /tmp/ab-outside, so a bare string prefix comparison would wrongly count it as inside.
  fs::path outside = t.root.parent_path() / (t.root.filename().string() + "-outside");
};

TEST_F(DriveBounds, ALinkToAFileOutsideIsNeitherListedNorOpened) {
  Link(outside / "etc" / "shadow", "MAIL/IN.BOX/ASHADOW");
  Link(t.Path("MAIL/NOTES.TXT"), "MAIL/IN.BOX/NOTES");  // inside the drive: an entry like any
  host::DosFs& dos = *t.dosfs;
  EXPECT_EQ(Listed(dos, "C:\\MAIL\\IN.BOX\\*.*"),
            (std::vector<std::string>{".", "..", "MSG.001", "NOTES"}));
  // Output and Append are tried too, since they could change the target as well as reveal it.
  for (host::OpenMode mode : {host::OpenMode::Input, host::OpenMode::Output, host::OpenMode::Append,
                              host::OpenMode::Update})
    EXPECT_EQ(DosCodeOf([&] { dos.Open("C:\\MAIL\\IN.BOX\\ASHADOW", mode); }), 75);
  // The lower-case spelling checks that a lookup ignoring case does not get round the refusal.
  EXPECT_FALSE(dos.Exists("C:\\MAIL\\IN.BOX\\ashadow"));
  EXPECT_EQ(DosCodeOf([&] { dos.Rename("C:\\MAIL\\IN.BOX\\ASHADOW", "C:\\MAIL\\IN.BOX\\X"); }), 75);
  EXPECT_EQ(DosCodeOf([&] { dos.FileLength("C:\\MAIL\\IN.BOX\\ASHADOW"); }), 75);
  std::string line;
  auto inside = dos.Open("C:\\MAIL\\IN.BOX\\NOTES", host::OpenMode::Input);
  ASSERT_TRUE(inside->ReadLine(line));
  EXPECT_EQ(line, "inside");
  // Read past DosFs: had an open above emptied or changed the target, this line would differ.
  std::ifstream shadow(outside / "etc" / "shadow");
  std::getline(shadow, line);
  EXPECT_EQ(line, "root:secret") << "written through the link";
}

TEST_F(DriveBounds, ABoxThatIsALinkOutsideIsNotThere) {
  Link(outside / "etc", "MAIL/ETC.BOX");
  host::DosFs& dos = *t.dosfs;
  EXPECT_EQ(Listed(dos, "C:\\MAIL\\*.BOX"), (std::vector<std::string>{"IN.BOX"}));
  // The status is checked directly because Listed would hide it behind an empty list.
  EXPECT_EQ(dos.FindFirst("C:\\MAIL\\ETC.BOX\\*.*").status, 3);
  EXPECT_FALSE(dos.IsDirectory("C:\\MAIL\\ETC.BOX"));
  // SHADOW has a counterpart in the target directory and NEW has none, yet both give 75: the
  // refusal comes from the linked directory, not from the file name.
  EXPECT_EQ(DosCodeOf([&] { dos.Open("C:\\MAIL\\ETC.BOX\\SHADOW", host::OpenMode::Input); }), 75);
  EXPECT_EQ(DosCodeOf([&] { dos.Open("C:\\MAIL\\ETC.BOX\\NEW", host::OpenMode::Output); }), 75);
  EXPECT_EQ(DosCodeOf([&] { dos.MkDir("C:\\MAIL\\ETC.BOX\\SUB"); }), 75);
  EXPECT_EQ(DosCodeOf([&] { dos.HostDirectory("C:\\MAIL\\ETC.BOX"); }), 75);
  EXPECT_EQ(DosCodeOf([&] { dos.Kill("C:\\MAIL\\ETC.BOX\\*.*"); }), 75);
  EXPECT_FALSE(fs::exists(outside / "etc" / "NEW"));
  EXPECT_FALSE(fs::exists(outside / "etc" / "SUB"));
  EXPECT_TRUE(fs::exists(outside / "etc" / "shadow"));
  // A real directory on the drive still resolves, so the refusals above are not a blanket failure.
  EXPECT_EQ(dos.HostDirectory("C:\\MAIL\\IN.BOX"), t.Path("MAIL/IN.BOX").string());
}

// An existence check that follows links reports a dangling link as absent, and creating the file
// then would make its target outside the drive.
TEST_F(DriveBounds, ALinkThatLeadsNowhereIsNotCreatedThrough) {
  Link(outside / "etc" / "created-through-link", "MAIL/IN.BOX/DANGLE");
  host::DosFs& dos = *t.dosfs;
  EXPECT_EQ(DosCodeOf([&] { dos.Open("C:\\MAIL\\IN.BOX\\DANGLE", host::OpenMode::Output); }), 75);
  EXPECT_FALSE(fs::exists(outside / "etc" / "created-through-link"));
}

TEST(NewEntries, AreTheUsersAloneWhateverTheUmask) {
  TestHost t;
  host::DosFs& dos = *t.dosfs;
  auto modeOf = [&](const std::string& relative) {
    // A failed stat gives 07777, which no value masked with 0777 can equal, so a missing entry
    // fails the comparison.
    struct stat st;
    return stat(t.Path(relative).c_str(), &st) == 0 ? st.st_mode & 0777 : 07777u;
  };
  t.WriteLines("OLD.TXT", {"x"});
  // The mode is set explicitly because the one WriteLines leaves depends on the umask of the test
  // run.
  fs::permissions(t.Path("OLD.TXT"), fs::perms(0644));
  // With umask 002 a plain create asking for 0666 would give 0664, and a directory asking for 0777
  // would give 0775; the expected 0600 and 0700 must therefore come from DosFs. The umask belongs
  // to the whole process, so it is put back before the checks.
  mode_t old = umask(002);
  dos.MkDir("C:\\WORK.BOX");
  dos.Open("C:\\WORK.BOX\\OUT.001", host::OpenMode::Output)->Close();
  dos.Open("C:\\WORK.BOX\\LOG", host::OpenMode::Append)->Close();
  dos.Open("C:\\OLD.TXT", host::OpenMode::Output)->Close();
  dos.WriteFileAtomically("C:\\NEW.PAR", "x", -1);
  umask(old);
  EXPECT_EQ(modeOf("WORK.BOX"), 0700u);
  EXPECT_EQ(modeOf("WORK.BOX/OUT.001"), 0600u);
  EXPECT_EQ(modeOf("WORK.BOX/LOG"), 0600u);
  EXPECT_EQ(modeOf("NEW.PAR"), 0600u);
  EXPECT_EQ(modeOf("OLD.TXT"), 0644u) << "a file that was there keeps its mode";
}

}  // namespace
