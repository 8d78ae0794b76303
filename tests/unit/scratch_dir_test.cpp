// The scratch directory of tests, benchmarks and fuzz targets: private while it lives, gone
// with all it holds afterwards, whatever modes a test left behind, and never reaching through
// a link to change what lies outside it.
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using testing_support::ScratchDir;

TEST(ScratchDir, IsPrivateAndGoesWithWhatATestLockedAway) {
  const ScratchDir outside("wirepost-outside");
  std::ofstream(outside / "target") << "kept";
  fs::permissions(outside / "target", fs::perms::owner_read);
  fs::path made;
  {
    const ScratchDir dir("wirepost-scratch");
    made = dir.Path();
    EXPECT_EQ(made.parent_path(), fs::path("/tmp"));
    EXPECT_EQ(made.filename().string().rfind("wirepost-scratch-", 0), 0u);
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all);
    fs::create_directories(dir / "locked/inner");
    std::ofstream(dir / "locked/inner/file") << "x";
    fs::create_symlink(outside / "target", dir / "locked/link");
    fs::permissions(dir / "locked/inner", fs::perms::none);
    fs::permissions(dir / "locked", fs::perms::owner_read);
  }
  EXPECT_FALSE(fs::exists(made));
  EXPECT_TRUE(fs::exists(outside / "target"));
  EXPECT_EQ(fs::status(outside / "target").permissions() & fs::perms::all, fs::perms::owner_read)
      << "the link's target keeps its mode";
}

TEST(ScratchDir, IsMadeInTheParentItIsGiven) {
  const ScratchDir parent("wirepost-parent");
  const ScratchDir dir("inner", parent.Path());
  EXPECT_EQ(dir.Path().parent_path(), parent.Path());
  EXPECT_THROW(ScratchDir("x", parent / "missing"), std::runtime_error);
}

}  // namespace
