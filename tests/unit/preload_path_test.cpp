// The path a test gives LD_PRELOAD: the loader splits the variable at blanks and colons, so a
// library in a clone such as "/home/me/my mail/wp" is preloaded through a link without them.
#include "support/preload_path.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::PreloadPath;

TEST(PreloadPath, APathTheLoaderWouldSplitBecomesALinkToTheSameLibrary) {
  const testing_support::ScratchDir dir("wirepost-preload-test");
  for (const char* folder : {"my mail", "a:b", "tab\there", "it's $(odd) & so"}) {
    SCOPED_TRACE(folder);
    const fs::path library = dir / folder / "libhook.so";
    fs::create_directories(library.parent_path());
    std::ofstream(library) << folder;
    const std::string preload = PreloadPath(library.string());
    EXPECT_EQ(preload.find_first_of(" \t:"), std::string::npos) << preload;
    EXPECT_EQ(fs::path(preload).filename(), "libhook.so");
    EXPECT_TRUE(fs::equivalent(preload, library));
  }
}

TEST(PreloadPath, APathWithoutBlanksOrColonsIsKept) {
  EXPECT_EQ(PreloadPath("/usr/lib/libhook.so"), "/usr/lib/libhook.so");
  EXPECT_EQ(PreloadPath("/tmp/it's-$(odd)/libhook.so"), "/tmp/it's-$(odd)/libhook.so");
}

}  // namespace
