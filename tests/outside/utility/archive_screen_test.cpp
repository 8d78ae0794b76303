// F7 and F8 of the disk utilities: the path and the box asked for, wpost run to import or
// export with its progress as a bar, and its summary in a notice. The real wpost of the build
// does the work, on this test's drive C.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>

#include "outside/outside_support.h"
#include "outside/utility/utility.h"
#include "support/built_files.h"

namespace outside_tests {
namespace {

using host::keys::F;

// Scripted keys drive the import and export forms, and the checks read what a run leaves on the
// screen and on the test's drive. The fixture prepares that drive and names it in the environment
// first, because wpost looks there for its drive C. Keys are queued, then Run plays them; when
// they run out the run stops, and the last screen stays for the checks. The mbox text holds three
// messages, the third without a header.
constexpr const char* kMbox =
    "From a@x Mon Dec 21 10:00:00 2026\nFrom: Ann <ann@example.com>\nSubject: One\n"
    "Message-ID: <1@x>\n\nfirst\n\n"
    "From a@x Mon Dec 21 10:00:00 2026\nFrom: Ann <ann@example.com>\nSubject: Two\n\nsecond\n\n"
    "From a@x Mon Dec 21 10:00:00 2026\nno header at all\n\n";

class ArchiveScreens : public ::testing::Test {
 protected:
  ArchiveScreens() {
    InstallSuite(t);
    WriteParameters(t);
    fs::create_directories(t.Path("MAIL/IN.BOX"));
    t.settings.programsDir = fs::path(testing_support::BuiltFile("wpost")).parent_path();
    // wpost finds drive C as every program of the suite does.
    const char* old = getenv("WIREPOST_DRIVE_C");
    // Copied before setenv, since the pointer from getenv may no longer give the old value
    // afterwards.
    oldDrive = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("WIREPOST_DRIVE_C", t.root.c_str(), 1);
  }
  // The environment belongs to the whole test process, so its old state is put back; a variable
  // that was unset is removed rather than left empty.
  ~ArchiveScreens() override {
    if (oldDrive)
      setenv("WIREPOST_DRIVE_C", oldDrive->c_str(), 1);
    else
      unsetenv("WIREPOST_DRIVE_C");
  }
  Ended Run() {
    return RunToEnd(
        [&] { utility::RunUtility(*t.host, SignedOnRecord(), t.Path("backups").string()); });
  }
  // Counts the entries directly inside the directory. A missing one gives 0, so 0 does not tell an
  // absent box from an empty one.
  size_t Count(const std::string& relative) const {
    if (!fs::exists(t.Path(relative))) return 0;
    return static_cast<size_t>(std::distance(fs::directory_iterator(t.Path(relative)), {}));
  }

  testing_support::TestHost t;
  std::optional<std::string> oldDrive;
};

TEST_F(ArchiveScreens, TheMenuOffersImportAndExport) {
  Run();
  EXPECT_TRUE(ScreenHas(t, "Import Mail")) << t.Dump();
  EXPECT_TRUE(ScreenHas(t, "Export a Box")) << t.Dump();
}

TEST_F(ArchiveScreens, F7ImportsAnMboxIntoTheBoxNamedAndSaysWhatCameOfIt) {
  t.WriteBytes("old.mbox", kMbox);
  std::vector<std::string> bars;  // row 20 each time the screen is shown
  t.screen.onPresent = [&](const host::Display& d) {
    bars.push_back(testing_support::Glyphs(d.RowText(20)));
  };
  t.keys.Key(F(7)).Type(t.Path("old.mbox").string()).Key("\r").Type("archive").Key("\r");
  Ended ended = Run();
  // Whole rows are compared, so the blanks matter: 5 + 60 + 3 for " 0%" + 12 make 80 columns, and
  // 5 + 60 + 5 for " 100%" + 10 make 80 too.
  auto shown = [&](const std::string& bar) {
    return std::find(bars.begin(), bars.end(), bar) != bars.end();
  };
  EXPECT_TRUE(shown("     " + testing_support::Repeat(60, "░") + " 0%" + std::string(12, ' ')));
  EXPECT_TRUE(shown("     " + testing_support::Repeat(60, "█") + " 100%" + std::string(10, ' ')))
      << ::testing::PrintToString(bars);
  EXPECT_TRUE(ended.scriptRanOut);
  EXPECT_EQ(Count("MAIL/ARCHIVE.BOX"), 2u);
  EXPECT_TRUE(NoticeSays(t, "2 imported, 0 already there, 1 refused: message 3")) << t.Dump();
  EXPECT_TRUE(ScreenHas(t, "IMPORT: SEE BELOW")) << t.Dump();
}

TEST_F(ArchiveScreens, F8ExportsABoxAndNeverOverAFile) {
  t.WriteLines("MAIL/IN.BOX/IN010188.001", {"From:   ann@example.com", "To:     bob@example.org",
                                            "CC:     ", "Subj:   Hi", "Text: ", "hello"});
  t.keys.Key(F(8)).Type(t.Path("out.mbox").string()).Key("\r").Type("in").Key("\r");
  Run();
  EXPECT_TRUE(ScreenHas(t, "EXPORT DONE")) << t.Dump();
  EXPECT_TRUE(NoticeSays(t, "1 message of IN.BOX written to")) << t.Dump();
  EXPECT_NE(t.ReadBytes("out.mbox").find("Subject: Hi\n"), std::string::npos);

  // The same path again: the out.mbox written by the first run is still on the drive, and that is
  // what this export is refused for.
  t.keys.Key(F(8)).Type(t.Path("out.mbox").string()).Key("\r").Type("in").Key("\r");
  Run();
  EXPECT_TRUE(ScreenHas(t, "EXPORT NOT DONE")) << t.Dump();
  EXPECT_TRUE(NoticeSays(t, "is there already")) << t.Dump();
}

TEST_F(ArchiveScreens, F10LeavesTheFormWithoutRunningAnything) {
  t.WriteBytes("old.mbox", kMbox);
  // F10 comes after the path is entered but before a box is named.
  t.keys.Key(F(7)).Type(t.Path("old.mbox").string()).Key("\r").Key(F(10));
  Run();
  EXPECT_EQ(Count("MAIL/ARCHIVE.BOX"), 0u);
  EXPECT_TRUE(ScreenHas(t, "DISK UTILITIES")) << t.Dump();
}

}  // namespace
}  // namespace outside_tests
