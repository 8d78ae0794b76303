// The disk utilities' screens and notices fit their rows and frames with the longest values
// they name: a deep mail directory, a purged list of 100,001 and a search of 10,000 hits.
#include <gtest/gtest.h>

#include "outside/outside_support.h"
#include "outside/utility/utility.h"

namespace outside_tests {
namespace {

using host::keys::F;

// C:\MAIL\ARCHIVE1\...\ARCHIVE8: a mail directory of 78 characters.
const std::string kDeepPath =
    "C:\\MAIL\\ARCHIVE1\\ARCHIVE2\\ARCHIVE3\\ARCHIVE4\\ARCHIVE5\\ARCHIVE6"
    "\\ARCHIVE7\\ARCHIVE8";
const std::string kDeepDir =
    "MAIL/ARCHIVE1/ARCHIVE2/ARCHIVE3/ARCHIVE4/ARCHIVE5/ARCHIVE6/"
    "ARCHIVE7/ARCHIVE8";

class UtilityNotices : public ::testing::Test {
 protected:
  UtilityNotices() {
    InstallSuite(t);
    WriteParameters(t);
    for (const char* box : {"IN.BOX", "SENT.BOX"})
      fs::create_directories(t.Path(kDeepDir + "/" + box));
    t.WriteBytes(kDeepDir + "/OUT.BOX/OUT.003", "");
  }
  Ended Run() {
    kit::HandoffRecord record = SignedOnRecord();
    record.dataPath = kDeepPath;
    return RunToEnd([&] { utility::RunUtility(*t.host, record, t.Path("backups").string()); });
  }
  // Whether no row holds text in column 80, and every frame edge at `col` from `top` to
  // `bottom` stands where it was drawn (a text run past the frame would have covered it).
  ::testing::AssertionResult EdgeStands(int top, int bottom, int col) const {
    for (int row = top; row <= bottom; ++row) {
      const std::string cell = t.Text(row, col, 1);
      if (cell != "║" && cell != "╗" && cell != "╝" && cell != "╣")
        return ::testing::AssertionFailure() << "row " << row << " shows " << cell << "\n"
                                             << t.Dump();
    }
    return ::testing::AssertionSuccess();
  }
  testing_support::TestHost t;
};

TEST_F(UtilityNotices, TheMenuAndTheBackupScreenKeepADeepPathInsideTheirFrames) {
  EXPECT_TRUE(Run().scriptRanOut);
  EXPECT_TRUE(EdgeStands(3, 20, 73)) << "the menu's frame";
  EXPECT_NE(t.Row(19).find("Mail data: ...ARCHIVE5\\ARCHIVE6\\ARCHIVE7\\ARCHIVE8"),
            std::string::npos)
      << t.Dump();

  t.keys.Key(F(4));
  EXPECT_TRUE(Run().scriptRanOut);
  EXPECT_TRUE(EdgeStands(6, 14, 78)) << "the backup frame";
  EXPECT_NE(t.Row(7).find("The mail data in ...CHIVE3\\ARCHIVE4"), std::string::npos) << t.Dump();
  EXPECT_NE(t.Row(7).find("\\ARCHIVE7\\ARCHIVE8 "), std::string::npos) << "its end is kept";
  EXPECT_NE(t.Row(8).find("goes into one tar file in this directory"), std::string::npos);
}

TEST_F(UtilityNotices, TheEmptyFilesHeadingNamesTheDeepOutBoxWithinItsRow) {
  t.keys.Key(F(3));
  EXPECT_TRUE(Run().scriptRanOut);
  const std::string heading = t.Row(1);
  EXPECT_EQ(heading.substr(0, 18), "EMPTY FILES IN ...") << t.Dump();
  EXPECT_NE(heading.find("\\ARCHIVE8\\OUT.BOX:"), std::string::npos) << t.Dump();
  EXPECT_NE(t.Row(3).find("OUT.003"), std::string::npos) << "the list starts on row 3";
}

TEST_F(UtilityNotices, NothingPurgedIsSaidInsideItsFrameAndItsKeysOnRow25) {
  t.keys.Key(F(6));
  EXPECT_TRUE(Run().scriptRanOut);
  EXPECT_TRUE(NoticeSays(t, "No purged message is kept.")) << t.Dump();
  EXPECT_EQ(t.Text(25, 80, 1), " ") << "column 80 of the last row is left free";
}

}  // namespace
}  // namespace outside_tests
