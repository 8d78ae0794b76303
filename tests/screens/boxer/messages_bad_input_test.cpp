// Messages the reader must survive: control bytes, very long lines and very large files.
#include <unistd.h>

#include <fstream>

#include "messages_fixture.h"

namespace boxer_tests {
namespace {

using boxer::Screen;

TEST_F(MessagesTest, EscapeSequencesAndControlBytesAreShownAsGlyphsInPlace) {
  const std::string hostile = "A\x1b[2J\x1b[H\x07\x08\x09\x0b\x0c\x0e\x1b]0;title\x07Z";
  Box("IN.BOX", {{"EVIL", {hostile, "next line"}}});
  Read(1);
  EXPECT_TRUE(t.Shows(1, 1, "A←[2J←[H•◘○♂♀♫←]0;title•Z"));
  EXPECT_TRUE(t.Shows(1, static_cast<int>(hostile.size()) + 1, " "));
  EXPECT_TRUE(t.Shows(2, 1, "next line "));
  EXPECT_TRUE(t.Shows(25, 35, "READING EVIL"));
  EXPECT_EQ(t.display.CursorRow(), 3);
  EXPECT_EQ(t.display.CursorCol(), 1);
  EXPECT_EQ(t.screen.beeps, 1);  // the end of the file only, not the bell bytes
}

TEST_F(MessagesTest, ALineOfAHundredThousandCharactersWrapsOverTheTextRowsOnly) {
  std::string line;
  for (int i = 0; i < 100000; ++i) line += static_cast<char>('a' + (i / 80) % 26);
  Box("IN.BOX", {{"LONG", {line, "end"}}});
  Read(1);
  // 1250 full rows; the last of them stands above "end" and the row the cursor waits on.
  EXPECT_EQ(t.Row(22), std::string(80, static_cast<char>('a' + 1249 % 26))) << t.Dump();
  EXPECT_EQ(t.Row(21), std::string(80, static_cast<char>('a' + 1248 % 26)));
  EXPECT_TRUE(t.Shows(23, 1, "end "));
  EXPECT_TRUE(t.Shows(25, 1, "F1 = Action Commands  F10 = Exit"));
  EXPECT_TRUE(t.Shows(25, 35, "READING LONG"));
  EXPECT_EQ(t.display.CursorRow(), 24);
}

// How far into the file the reader's open channel has read, from the kernel's view of it.
long long ReadPosition(const fs::path& file) {
  for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (fs::read_symlink(fd.path(), ec) != file) continue;
    std::ifstream info("/proc/self/fdinfo/" + fd.path().filename().string());
    std::string key;
    long long pos = -1;
    while (info >> key)
      if (key == "pos:" && info >> pos) return pos;
  }
  return -1;
}

TEST_F(MessagesTest, AFiftyMegabyteMessageIsReadPageByPage) {
  fs::create_directories(Path("IN.BOX"));
  const fs::path file = Path("IN.BOX/HUGE");
  {
    std::ofstream out(file, std::ios::binary);
    const std::string padding(60, '.');  // rows of less than 80, so none wraps
    for (int i = 1; i <= 750000; ++i) out << "line " << i << ' ' << padding << "\r\n";
  }
  ASSERT_GT(fs::file_size(file), 50'000'000u);
  state.record.boxName = "IN.BOX";
  state.scan.ClearEntries();
  state.scan.KeepEntry("HUGE");

  t.keys.Key(host::keys::kPgDn);
  Read(1);
  // Pages 1 and 2: lines 1-30 shown, rows 1-23 holding lines 8-30.
  EXPECT_TRUE(t.Shows(1, 1, "line 8 "));
  EXPECT_TRUE(t.Shows(23, 1, "line 30 "));
  EXPECT_EQ(t.screen.beeps, 0);
  ASSERT_TRUE(state.reader.channel);
  long long position = ReadPosition(fs::canonical(file));
  ASSERT_GE(position, 0) << "the reader's file is not open";
  EXPECT_LT(position, 4 << 20);  // a read buffer, not the file
}

}  // namespace
}  // namespace boxer_tests
