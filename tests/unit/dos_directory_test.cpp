// Files of a directory held open: read relative to it, other spellings and links the careful
// way, and whatever stands in a listed file's place since never blocks or reads as a file.
#include "host/files/dos_directory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/fs_helpers.h"
#include "support/support.h"

namespace {

using testing_support::DosCodeOf;
using testing_support::TestHost;

std::string FirstLine(host::DosDirectory& box, std::string_view name) {
  auto file = box.OpenListedFile(name, 100);
  std::string line;
  file->ReadLine(line);
  file->Close();
  return line;
}

TEST(DosDirectory, ReadsItsFilesAsOpeningThemByPathWould) {
  TestHost t;
  t.WriteBytes("MAIL/IN.BOX/M1", "From:   Ann\r\n");
  t.WriteBytes("MAIL/IN.BOX/lower", "From:   lower case on disk\r\n");
  t.WriteBytes("MAIL/OTHER.BOX/M2", "From:   the other box\r\n");
  std::filesystem::create_symlink(t.Path("MAIL/OTHER.BOX/M2"), t.Path("MAIL/IN.BOX/LINKED"));
  std::filesystem::create_symlink("/etc/passwd", t.Path("MAIL/IN.BOX/OUTSIDE"));
  host::DosDirectory box(*t.dosfs, "C:\\MAIL\\IN.BOX");

  EXPECT_EQ(FirstLine(box, "M1"), "From:   Ann");
  // The listing shows names in capitals; the disk's own spelling is found.
  EXPECT_EQ(FirstLine(box, "LOWER"), "From:   lower case on disk");
  // A link that stays on the drive is followed, as by path; one that leaves it is not.
  EXPECT_EQ(FirstLine(box, "LINKED"), "From:   the other box");
  EXPECT_EQ(DosCodeOf([&] { box.OpenListedFile("OUTSIDE", 100); }), 75);
  // A name with a path in it is a path from the directory, never a way out of the drive.
  EXPECT_EQ(FirstLine(box, "..\\OTHER.BOX\\M2"), "From:   the other box");
  EXPECT_EQ(DosCodeOf([&] { box.OpenListedFile("GONE", 100); }), 53);
}

TEST(DosDirectory, WhatTookAListedFilesPlaceNeitherBlocksNorReadsAsAFile) {
  TestHost t;
  t.WriteBytes("MAIL/IN.BOX/M1", "From:   Ann\r\n");
  host::DosDirectory box(*t.dosfs, "C:\\MAIL\\IN.BOX");
  ASSERT_EQ(mkfifo(t.Path("MAIL/IN.BOX/PIPE").c_str(), 0600), 0);
  std::filesystem::create_directory(t.Path("MAIL/IN.BOX/SUB"));

  // A FIFO with no writer is at its end at once.
  auto pipe = box.OpenListedFile("PIPE", 100);
  std::string line;
  EXPECT_FALSE(pipe->ReadLine(line));
  pipe->Close();
  // A FIFO whose writer has written nothing fails to be read rather than waiting.
  const int writer = open(t.Path("MAIL/IN.BOX/PIPE").c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  EXPECT_NE(DosCodeOf([&] { box.OpenListedFile("PIPE", 100)->ReadLine(line); }), 0);
  close(writer);
  // A directory is refused as opening it as a file is.
  EXPECT_EQ(DosCodeOf([&] { box.OpenListedFile("SUB", 100)->ReadLine(line); }), 75);
}

TEST(DosDirectory, ADirectoryThatCannotBeHeldOpensItsFilesByPath) {
  TestHost t;
  t.WriteBytes("MAIL/IN.BOX/M1", "From:   Ann\r\n");
  // Spelled otherwise than on disk, the directory is found the careful way, file by file.
  host::DosDirectory lower(*t.dosfs, "c:\\mail\\in.box");
  EXPECT_EQ(FirstLine(lower, "M1"), "From:   Ann");
  host::DosDirectory missing(*t.dosfs, "C:\\MAIL\\NO.BOX");
  EXPECT_EQ(DosCodeOf([&] { missing.OpenListedFile("M1", 100); }), 76);
}

}  // namespace
