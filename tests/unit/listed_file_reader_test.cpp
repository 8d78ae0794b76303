// Files of listings read ahead on threads: each comes in the list's order with the bytes and
// the failures OpenListedFile gives it, whichever thread opened and read it.
#include "host/files/listed_file_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fs_helpers.h"
#include "support/support.h"

namespace {

using testing_support::TestHost;

// What a file gave: its lines, or the DOS code of the failure that ended its reading.
struct Read {
  std::vector<std::string> lines;
  int failure = 0;
  bool operator==(const Read&) const = default;
};

Read ReadWhole(const std::function<std::unique_ptr<host::DosFile>()>& open) {
  Read read;
  try {
    auto file = open();
    std::string line;
    while (file->ReadLine(line)) read.lines.push_back(line);
    file->Close();
  } catch (const host::DosError& e) {
    read.failure = e.code;
  }
  return read;
}

// Each file of `names` in `box` as the reader gives them, with `threads` threads.
std::vector<Read> ThroughReader(host::DosFs& fs, const std::string& box,
                                const std::vector<host::ListedFile>& files, int threads) {
  host::ListedFileReader reader(fs, threads);
  reader.Start(box, files);
  std::vector<Read> reads;
  for (size_t i = 0; i < files.size(); ++i)
    reads.push_back(ReadWhole([&] { return reader.Next(); }));
  EXPECT_EQ(reader.Next(), nullptr) << "nothing after the last";
  return reads;
}

std::string Text(size_t size, char fill) {
  std::string text;
  while (text.size() < size) text += std::string(70, fill) + "\r\n";
  text.resize(size);
  return text;
}

TEST(ListedFileReader, GivesEachFileInOrderAsOpeningItAloneWould) {
  TestHost t;
  // Sizes about each buffer's edge: read ahead whole, read ahead in part, only opened ahead.
  const std::vector<size_t> sizes = {0,     1,     510,   511,   512,    16382, 16383,
                                     16384, 16385, 65535, 65536, 100000, 300000};
  std::vector<host::ListedFile> files;
  for (int i = 0; i < 120; ++i) {
    const std::string name = "M" + std::to_string(i);
    const size_t size = i < 13 ? sizes[i] : 100 + 37 * i;
    t.WriteBytes("MAIL/IN.BOX/" + name, Text(size, static_cast<char>('a' + i % 26)));
    files.push_back({name, size});
  }
  // What stood in the listing and is gone, or is no file now, or was listed another size.
  files.insert(files.begin() + 40, {"GONE", 100});
  std::filesystem::create_directory(t.Path("MAIL/IN.BOX/SUB"));
  files.insert(files.begin() + 41, {"SUB", 0});
  files[50].size = 10;            // it grew since
  files[51].size = 1 << 20;       // it shrank since
  files.push_back({"lower", 3});  // a name of another spelling goes the careful way
  t.WriteBytes("MAIL/IN.BOX/lower", "low\r\n");

  host::DosDirectory box(*t.dosfs, "C:\\MAIL\\IN.BOX");
  std::vector<Read> alone;
  for (const host::ListedFile& file : files)
    alone.push_back(ReadWhole([&] { return box.OpenListedFile(file.name, file.size); }));
  ASSERT_EQ(alone[40].failure, host::dos::kFileNotFound);
  ASSERT_NE(alone[41].failure, 0);
  ASSERT_EQ(alone.back().lines, std::vector<std::string>{"low"});

  for (const int threads : {0, 1, 4}) {
    SCOPED_TRACE(threads);
    EXPECT_EQ(ThroughReader(*t.dosfs, "C:\\MAIL\\IN.BOX", files, threads), alone);
  }
}

// A reader goes from list to list; one left before its end holds nothing open.
TEST(ListedFileReader, StartsAnewOnEachListAndLeavesNoFileOpen) {
  TestHost t;
  std::vector<host::ListedFile> first, second;
  for (int i = 0; i < 200; ++i) {
    t.WriteBytes("A.BOX/F" + std::to_string(i), "first " + std::to_string(i) + "\r\n");
    t.WriteBytes("B.BOX/F" + std::to_string(i), "second " + std::to_string(i) + "\r\n");
    first.push_back({"F" + std::to_string(i), 10});
    second.push_back({"F" + std::to_string(i), 11});
  }
  const auto openDescriptors = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator());
  };
  const auto before = openDescriptors();
  {
    host::ListedFileReader reader(*t.dosfs, 4);
    reader.Start("C:\\A.BOX", first);
    for (int i = 0; i < 3; ++i) reader.Next()->Close();
    reader.Start("C:\\B.BOX", second);
    for (int i = 0; i < 200; ++i) {
      std::string line;
      auto file = reader.Next();
      ASSERT_TRUE(file->ReadLine(line));
      EXPECT_EQ(line, "second " + std::to_string(i));
      file->Close();
    }
    EXPECT_EQ(reader.Next(), nullptr);
    reader.Start("C:\\A.BOX", first);
    reader.Next()->Close();
  }
  EXPECT_EQ(openDescriptors(), before);
}

// A file nobody may read, read as an ordinary user: its open fails as opening it alone does,
// and the files after it come all the same.
TEST(ListedFileReader, AFileThatCannotBeOpenedFailsAloneInItsPlace) {
  TestHost t;
  std::vector<host::ListedFile> files;
  for (int i = 0; i < 64; ++i) {
    t.WriteBytes("MAIL/IN.BOX/M" + std::to_string(i), "line " + std::to_string(i) + "\r\n");
    files.push_back({"M" + std::to_string(i), 8});
  }
  chmod(t.root.c_str(), 0755);
  chmod(t.Path("MAIL").c_str(), 0755);
  chmod(t.Path("MAIL/IN.BOX").c_str(), 0755);
  for (int i = 0; i < 64; ++i) chmod(t.Path("MAIL/IN.BOX/M" + std::to_string(i)).c_str(), 0644);
  chmod(t.Path("MAIL/IN.BOX/M20").c_str(), 0);
  const int seen = testing_support::RunUnprivileged([&] {
    const std::vector<Read> reads = ThroughReader(*t.dosfs, "C:\\MAIL\\IN.BOX", files, 4);
    for (int i = 0; i < 64; ++i) {
      const Read expected =
          i == 20 ? Read{{}, host::dos::kPathFileAccess} : Read{{"line " + std::to_string(i)}, 0};
      if (!(reads[i] == expected)) return 1;
    }
    return 0;
  });
  if (seen == -1) GTEST_SKIP() << "cannot become an unprivileged user here";
  EXPECT_EQ(seen, 0);
}

}  // namespace
