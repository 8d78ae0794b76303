// Reading and writing text: lines end at CR LF or a lone LF, any length, any bytes; the four
// open modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/files/dosfs.h"
#include "support/fs_helpers.h"
#include "support/support.h"

namespace {

using testing_support::DosCodeOf;
using testing_support::TestHost;

// Checks how DosFile turns bytes into lines and lines into bytes, and how the open modes and
// closing behave. Reading is tested along two routes that must agree: ReadAll takes one line at a
// time, and ReadAllInPieces splits the larger pieces of ReadLines itself. ReadAll also requires
// that the call which reports the end leaves the line empty and AtEnd true. The writing tests
// close a file before reading its bytes from the host, because text may still be buffered until
// then.
std::vector<std::string> ReadAll(host::DosFs& fs, const std::string& dosPath) {
  auto file = fs.Open(dosPath, host::OpenMode::Input);
  std::vector<std::string> lines;
  std::string line;
  while (file->ReadLine(line)) lines.push_back(line);
  EXPECT_TRUE(line.empty());
  EXPECT_TRUE(file->AtEnd());
  file->Close();
  return lines;
}

// The same lines read many at a time (DosFile::ReadLines): a piece that ends in a line feed
// holds whole lines, ends and all; any other is one line whole without its end.
std::vector<std::string> ReadAllInPieces(host::DosFs& fs, const std::string& dosPath) {
  auto file = fs.Open(dosPath, host::OpenMode::Input);
  std::vector<std::string> lines;
  std::string_view piece;
  while (file->ReadLines(piece)) {
    EXPECT_FALSE(piece.empty());
    if (!piece.ends_with('\n')) {
      // The line end has already been taken off such a piece, so nothing is stripped from it here.
      lines.emplace_back(piece);
      continue;
    }
    for (size_t at = 0; at < piece.size();) {
      // The search cannot fail, because the piece is known to end in a line feed and at is still
      // inside it.
      const size_t lf = piece.find('\n', at);
      std::string_view line = piece.substr(at, lf - at);
      // Takes off one CR at most. For "one\r\ntwo\r\n" the first LF is at 4, the line is "one\r"
      // and becomes "one", and the next search starts at 5.
      if (line.ends_with('\r')) line.remove_suffix(1);
      lines.emplace_back(line);
      at = lf + 1;
    }
  }
  EXPECT_TRUE(file->AtEnd());
  file->Close();
  return lines;
}

struct LinesCase {
  const char* label;
  // A std::string rather than a C string, so that a case can hold zero bytes; such cases pass
  // their length explicitly.
  std::string bytes;
  std::vector<std::string> lines;
};

class LineReading : public ::testing::TestWithParam<LinesCase> {};

TEST_P(LineReading, SplitsAsDosTextFilesAndLinuxEditsExpect) {
  TestHost t;
  t.WriteBytes("TEXT.TXT", GetParam().bytes);
  EXPECT_EQ(ReadAll(*t.dosfs, "C:\\TEXT.TXT"), GetParam().lines);
  EXPECT_EQ(ReadAllInPieces(*t.dosfs, "C:\\TEXT.TXT"), GetParam().lines);
}

// An empty file gives no lines at all, not one empty line, while "\r\n\n\r\n" gives three. Text
// after the last line end counts as a line. The labels become part of the test names, so they hold
// letters only.
INSTANTIATE_TEST_SUITE_P(
    Table, LineReading,
    ::testing::Values(LinesCase{"CrLf", "one\r\ntwo\r\n", {"one", "two"}},
                      LinesCase{"LfOnly", "one\ntwo\n", {"one", "two"}},
                      LinesCase{"Mixed", "one\r\ntwo\nthree\r\n", {"one", "two", "three"}},
                      LinesCase{"NoFinalEnding", "one\r\ntwo", {"one", "two"}},
                      LinesCase{"EmptyLines", "\r\n\n\r\n", {"", "", ""}},
                      LinesCase{"LoneCrIsText", "a\rb\r\n", {"a\rb"}},
                      LinesCase{"NulBytesKept",
                                std::string("a\0b\r\n\0\r\n", 8),
                                {std::string("a\0b", 3), std::string("\0", 1)}},
                      LinesCase{
                          "CommasAndQuotes", "To: \"Smith, J\", x\r\n", {"To: \"Smith, J\", x"}},
                      LinesCase{"Empty", "", {}}),
    [](const auto& info) { return info.param.label; });

TEST(LineReading, AMegabyteLineComesWhole) {
  TestHost t;
  std::string big(1 << 20, 'x');
  big[12345] = '\r';  // a CR inside the line is text
  // The long line has an ordinary short line before it and an unterminated one after it, so a
  // reader that lost its place around the 1048576 bytes would spoil a neighbour.
  t.WriteBytes("BIG.TXT", "first\r\n" + big + "\r\nlast");
  EXPECT_EQ(ReadAll(*t.dosfs, "C:\\BIG.TXT"), (std::vector<std::string>{"first", big, "last"}));
  EXPECT_EQ(ReadAllInPieces(*t.dosfs, "C:\\BIG.TXT"),
            (std::vector<std::string>{"first", big, "last"}));
}

TEST(LineReading, ACrLfSplitAcrossTheReadBufferIsOneEnding) {
  TestHost t;
  // The CR is the last byte of the first 64 KB read, the LF the first of the next.
  std::string head(64 * 1024 - 1, 'y');
  // The head is 65535 bytes long, which puts the CR at offset 65535 and the LF at 65536. A reader
  // that judged the CR before seeing the next block would keep it as text.
  t.WriteBytes("EDGE.TXT", head + "\r\nnext\r\n");
  EXPECT_EQ(ReadAll(*t.dosfs, "C:\\EDGE.TXT"), (std::vector<std::string>{head, "next"}));
  EXPECT_EQ(ReadAllInPieces(*t.dosfs, "C:\\EDGE.TXT"), (std::vector<std::string>{head, "next"}));
}

TEST(LineReading, ReadLineOrFailIsInputPastEndAtTheEnd) {
  TestHost t;
  t.WriteBytes("ONE.TXT", "only\r\n");
  auto file = t.dosfs->Open("C:\\ONE.TXT", host::OpenMode::Input);
  EXPECT_EQ(file->ReadLineOrFail(), "only");
  // Where ReadLine returns false at the end, this variant raises error 62.
  EXPECT_EQ(DosCodeOf([&] { file->ReadLineOrFail(); }), 62);
}

TEST(Writing, LinesEndWithCrLf) {
  TestHost t;
  auto file = t.dosfs->Open("C:\\OUT.TXT", host::OpenMode::Output);
  file->WriteLine("one");
  file->WriteLine("");
  // Write adds no line end, unlike WriteLine, which writes CR LF even for an empty line.
  file->Write("raw");
  file->Close();
  EXPECT_EQ(t.ReadBytes("OUT.TXT"), "one\r\n\r\nraw");
}

TEST(Writing, OutputTruncatesAndAppendAdds) {
  TestHost t;
  t.WriteBytes("LOG.TXT", "old contents\r\n");
  auto out = t.dosfs->Open("C:\\log.txt", host::OpenMode::Output);
  out->WriteLine("new");
  out->Close();
  EXPECT_EQ(t.ReadBytes("LOG.TXT"), "new\r\n");
  auto add = t.dosfs->Open("C:\\LOG.TXT", host::OpenMode::Append);
  add->WriteLine("more");
  // "new" and "more" with their line ends make 5 + 6 = 11 bytes, so Length covers both the old
  // contents and text not yet closed.
  EXPECT_EQ(add->Length(), 11);  // what is written counts before the close
  add->Close();
  EXPECT_EQ(t.ReadBytes("LOG.TXT"), "new\r\nmore\r\n");
}

TEST(Writing, UpdateKeepsContentsAndCreatesAMissingFile) {
  TestHost t;
  t.WriteBytes("OUT.BOX/OUT.001", "twelve bytes");
  // Update neither truncates as Output does nor needs the file to exist as Input does.
  auto kept = t.dosfs->Open("C:\\OUT.BOX\\OUT.001", host::OpenMode::Update);
  EXPECT_EQ(kept->Length(), 12);
  kept->Close();
  EXPECT_EQ(t.ReadBytes("OUT.BOX/OUT.001"), "twelve bytes");

  auto made = t.dosfs->Open("C:\\out.box\\out.002", host::OpenMode::Update);
  EXPECT_EQ(made->Length(), 0);
  made->Close();
  EXPECT_TRUE(t.Exists("OUT.BOX/OUT.002"));
}

TEST(Writing, AppendAndOutputCreateMissingFilesInCapitals) {
  TestHost t;
  // Nothing is written, so opening alone has to create the file.
  t.dosfs->Open("C:\\new.log", host::OpenMode::Append)->Close();
  t.dosfs->Open("C:\\other.txt", host::OpenMode::Output)->Close();
  EXPECT_TRUE(t.Exists("NEW.LOG"));
  EXPECT_TRUE(t.Exists("OTHER.TXT"));
}

TEST(Writing, ManyLinesPastTheBufferAllArrive) {
  TestHost t;
  auto file = t.dosfs->Open("C:\\MANY.TXT", host::OpenMode::Output);
  // Comes to 228890 bytes with the line ends, well over 64 KB, so the text cannot reach the disk
  // in a single buffer of that size.
  for (int i = 0; i < 20000; ++i) file->WriteLine("line " + std::to_string(i));
  file->Close();
  auto lines = ReadAll(*t.dosfs, "C:\\MANY.TXT");
  // An ASSERT, because the checks below index the vector and would run past its end if lines were
  // missing.
  ASSERT_EQ(lines.size(), 20000u);
  EXPECT_EQ(lines[0], "line 0");
  EXPECT_EQ(lines[19999], "line 19999");
}

TEST(Closing, CloseAllClosesEveryOpenFileAndCloseTwiceIsHarmless) {
  TestHost t;
  auto a = t.dosfs->Open("C:\\A.TXT", host::OpenMode::Output);
  auto b = t.dosfs->Open("C:\\B.TXT", host::OpenMode::Output);
  a->WriteLine("a");
  b->WriteLine("b");
  // Both files are still held by their pointers; CloseAll closes the channels without destroying
  // the objects, which stay usable enough to report 52.
  t.dosfs->CloseAll();
  // What was written is on disk, and the channels are closed.
  EXPECT_EQ(t.ReadBytes("A.TXT"), "a\r\n");
  EXPECT_EQ(t.ReadBytes("B.TXT"), "b\r\n");
  EXPECT_EQ(DosCodeOf([&] { a->WriteLine("late"); }), 52);
  EXPECT_EQ(DosCodeOf([&] { b->Close(); }), 0);
}

TEST(Closing, AFileOutlivingItsFileSystemObjectIsSafe) {
  TestHost t;
  // Declared outside the block so that the file object outlives the DosFs that opened it. Its
  // later Close, and its destruction, must not reach back into that DosFs.
  std::unique_ptr<host::DosFile> kept;
  {
    host::DosFs fs(t.settings);
    kept = fs.Open("C:\\KEEP.TXT", host::OpenMode::Output);
    kept->WriteLine("x");
  }  // the DosFs closes it on the way out
  EXPECT_EQ(t.ReadBytes("KEEP.TXT"), "x\r\n");
  EXPECT_EQ(DosCodeOf([&] { kept->Close(); }), 0);
}

TEST(Modes, ReadingAWriteChannelOrWritingAReadChannelIsABadFileMode) {
  TestHost t;
  t.WriteBytes("IN.TXT", "x\r\n");
  auto in = t.dosfs->Open("C:\\IN.TXT", host::OpenMode::Input);
  // The channel is open, so the error is 54 for the wrong direction, not the 52 of a closed one.
  EXPECT_EQ(DosCodeOf([&] { in->WriteLine("no"); }), 54);
  auto out = t.dosfs->Open("C:\\OUT.TXT", host::OpenMode::Output);
  std::string line;
  EXPECT_EQ(DosCodeOf([&] { out->ReadLine(line); }), 54);
}

}  // namespace
