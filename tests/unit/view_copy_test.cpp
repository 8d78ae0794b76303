// Copies of kept attachments outside the drive: under the first free name, never replacing a
// file, with names shortened where the file system takes no longer ones; and the viewer's
// directory, which holds only the copy of the last view.
#include "host/files/view_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "support/support.h"

namespace {

using testing_support::TestHost;

TEST(CopyUnderFreeName, TakenNamesAreSkippedAndNothingIsReplaced) {
  TestHost t;
  t.WriteBytes("SRC/KEPT.PDF", "new");
  t.WriteBytes("OUT/a.pdf", "mine 1");
  t.WriteBytes("OUT/a (2).pdf", "mine 2");
  std::vector<int> asked;
  const std::string to = host::CopyUnderFreeName(
      t.Path("SRC/KEPT.PDF").string(), t.Path("OUT").string(), [&](int n, std::size_t) {
        asked.push_back(n);
        return n == 1 ? std::string("a.pdf") : "a (" + std::to_string(n) + ").pdf";
      });
  EXPECT_EQ(to, t.Path("OUT/a (3).pdf").string());
  EXPECT_EQ(asked, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(t.ReadBytes("OUT/a (3).pdf"), "new");
  EXPECT_EQ(t.ReadBytes("OUT/a.pdf"), "mine 1");
  EXPECT_EQ(t.ReadBytes("OUT/a (2).pdf"), "mine 2");
}

// The namer is told what the file system takes; a name still too long is asked for again,
// shorter.
TEST(CopyUnderFreeName, ANameTooLongIsAskedForAgainShorter) {
  TestHost t;
  t.WriteBytes("SRC/KEPT.PDF", "x");
  std::vector<std::size_t> longest;
  const std::string to = host::CopyUnderFreeName(
      t.Path("SRC/KEPT.PDF").string(), t.Path("SRC").string(), [&](int, std::size_t most) {
        longest.push_back(most);
        return std::string(longest.size() == 1 ? 4000 : most, 'n');
      });
  ASSERT_EQ(longest.size(), 2u);
  EXPECT_EQ(longest[0], 255u);
  EXPECT_LT(longest[1], longest[0]);
  EXPECT_EQ(std::filesystem::path(to).filename().string(), std::string(longest[1], 'n'));
}

TEST(MakeViewCopy, TheViewersDirectoryHoldsOnlyTheLastCopy) {
  TestHost t;
  t.WriteBytes("SRC/ONE.PDF", "one");
  t.WriteBytes("SRC/TWO.PNG", "two");
  const std::string view = t.Path("cache/view").string();
  host::MakeViewCopy(view, t.Path("SRC/ONE.PDF").string(),
                     [](int, std::size_t) { return std::string("one.pdf"); });
  std::filesystem::create_directories(t.Path("cache/view/kept dir"));
  const std::string second =
      host::MakeViewCopy(view, t.Path("SRC/TWO.PNG").string(),
                         [](int, std::size_t) { return std::string("two.png"); });
  EXPECT_EQ(second, view + "/two.png");
  EXPECT_FALSE(t.Exists("cache/view/one.pdf"));
  EXPECT_TRUE(t.Exists("cache/view/kept dir")) << "only files are removed";
  EXPECT_EQ(t.ReadBytes("cache/view/two.png"), "two");
}

}  // namespace
