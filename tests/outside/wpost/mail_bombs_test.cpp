// Mails made to exhaust memory are imported like any other, in the same bounded memory: the
// peak resident size of the import, measured in a child process, stays under a fixed cap
// whatever the mail, the box file and the saved files stay within a fixed share of the mail,
// and nothing of the mail is lost (what is not listed is kept whole).
#include "mail_bombs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "host/files/read_only_file.h"
#include "outside/wpost/format/mime_walk.h"
#include "outside/wpost/format/received_box.h"
#include "support/child_peak.h"
#include "support/support.h"

namespace wpost {
namespace {

namespace fs = std::filesystem;
using wpost_fixtures::Bomb;

// The cap, above what the program held before; the sanitizers' own memory comes on top.
constexpr long long kPeakCap = (testing_support::kUnderSanitizer ? 512 : 64) * 1024LL * 1024;

long long BytesUnder(const fs::path& dir) {
  long long total = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file()) total += static_cast<long long>(entry.file_size());
  return total;
}

class MailBombTest : public ::testing::TestWithParam<Bomb> {};

TEST_P(MailBombTest, IsImportedInBoundedMemoryAndNothingIsLost) {
  testing_support::TestHost t;
  fs::create_directories(t.Path("MAIL"));
  const std::string bombPath = (t.root / "bomb.eml").string();
  GetParam().write(bombPath);
  const long long size = static_cast<long long>(fs::file_size(bombPath));
  ASSERT_LT(size, 64LL * 1024 * 1024) << "within the size limit";

  testing_support::ChildPeak peak = testing_support::PeakInChild([&] {
    ReceivingBox box(*t.dosfs, "C:\\MAIL", t.clock.Date());
    host::ReadOnlyFile mail(bombPath);
    box.Receive(mail);
  });
  ASSERT_TRUE(peak.finished) << "status " << peak.status;
  EXPECT_LE(peak.peakBytes, kPeakCap) << peak.peakBytes / 1024 << " KB";
  RecordProperty("PeakKB", std::to_string(peak.peakBytes / 1024));

  const long long written = BytesUnder(t.Path("MAIL"));
  EXPECT_LE(written, 2 * size + kLongestShownText + 1024 * 1024) << written;
  std::vector<std::string> lines = t.ReadLines("MAIL/IN.BOX/IN011588.001");
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[3], "Subj:   Bomb");
  auto has = [&](const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  };
  const std::string folder = "C:\\MAIL\\PARTS\\IN011588.001\\";
  if (GetParam().parts > 0) {
    const long long leftOut = GetParam().parts - static_cast<long long>(kPartsKept);
    std::string count = std::to_string(leftOut);
    for (int at = static_cast<int>(count.size()) - 3; at > 0; at -= 3) count.insert(at, ",");
    EXPECT_TRUE(has("[... and " + count + " more parts]")) << count;
  }
  if (GetParam().parts > 0 || GetParam().fields > 0) {
    EXPECT_TRUE(has("  saved as " + folder + "MAIL.EML"));
    EXPECT_EQ(fs::file_size(t.Path("MAIL/PARTS/IN011588.001/MAIL.EML")),
              static_cast<uintmax_t>(size));
  } else {
    // The text is longer than a box file shows: the rest is in the text's own file.
    EXPECT_TRUE(has("[The text goes on; all of it is in the file named below.]"));
    EXPECT_TRUE(has("  saved as " + folder + "PART1.TXT"));
  }
  if (GetParam().outsidePcSet) {
    EXPECT_TRUE(has("[The text in full, in UTF-8: " + folder + "UTF8TEXT.TXT]"));
    // The whole text, after its headers.
    EXPECT_GT(fs::file_size(t.Path("MAIL/PARTS/IN011588.001/UTF8TEXT.TXT")),
              static_cast<uintmax_t>(size) - 1024);
  }
}

INSTANTIATE_TEST_SUITE_P(Bombs, MailBombTest, ::testing::ValuesIn(wpost_fixtures::MailBombs()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace wpost
