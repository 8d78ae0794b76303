// The names copies of attachments get for the user: the name the file came with, made safe
// for the host, numbered when taken, cut to what a file system takes with the extension kept.
#include "mailstore/copy_names.h"

#include <gtest/gtest.h>

#include <string>

namespace mailstore {
namespace {

constexpr std::size_t kLongest = 255;  // NAME_MAX of the usual file systems, in bytes

// Whether the text is whole UTF-8 characters.
bool IsUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (i + n > text.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

TEST(CopyName, TheOriginalNameMadeSafeForTheHost) {
  struct Case {
    std::string original;
    std::string first, second;
  } cases[] = {
      {"r\u00e9sum\u00e9 \u00e9t\u00e9.pdf", "r\u00e9sum\u00e9 \u00e9t\u00e9.pdf",
       "r\u00e9sum\u00e9 \u00e9t\u00e9 (2).pdf"},
      {"Quarterly Report 2026 final.docx", "Quarterly Report 2026 final.docx",
       "Quarterly Report 2026 final (2).docx"},
      {"archive.tar.gz", "archive.tar.gz", "archive (2).tar.gz"},
      {"fix.patch", "fix.patch", "fix (2).patch"},
      {"Makefile", "Makefile", "Makefile (2)"},
      {"....", "REPORT.PDF", "REPORT (2).PDF"},  // only dots: the kept name
      {"", "REPORT.PDF", "REPORT (2).PDF"},
      {".bashrc", "bashrc", "bashrc (2)"},           // never hidden
      {"-rf.txt", "rf.txt", "rf (2).txt"},           // never an option
      {"../../etc/passwd", "passwd", "passwd (2)"},  // the last component only
      {"C:\\Users\\ann\\notes.txt", "notes.txt", "notes (2).txt"},
      {"a/b\x01\x1b[31mred\tname\r\n.txt", "b[31mred name.txt", "b[31mred name (2).txt"},
      {"resume\u202Efdp.exe", "resumefdp.exe", "resumefdp (2).exe"},  // no direction change
      {"bad\xFF\xFE byte.txt", "bad__ byte.txt", "bad__ byte (2).txt"},
      {"x\xED\xA0\x80y.txt", "x___y.txt", "x___y (2).txt"},  // a surrogate is no character
      {"x\xE0\x80\xAFy.txt", "x___y.txt", "x___y (2).txt"},  // nor an overlong '/'
      {"trailing dots... ", "trailing dots", "trailing dots (2)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CopyName(c.original, "REPORT.PDF", 1, kLongest), c.first) << c.original;
    EXPECT_EQ(CopyName(c.original, "REPORT.PDF", 2, kLongest), c.second) << c.original;
  }
}

// A name of 10,000 characters is cut in its stem, on a whole character, to what the file
// system takes, and keeps its extension and its number.
TEST(CopyName, ALongNameIsCutKeepingItsExtension) {
  std::string stem;
  while (stem.size() < 20000) stem += "\u00e9a";  // two-byte and one-byte characters mixed
  for (int number : {1, 2, 999}) {
    for (std::size_t longest : {kLongest, std::size_t{143}, std::size_t{40}}) {
      const std::string name = CopyName(stem + ".tar.gz", "F.BIN", number, longest);
      SCOPED_TRACE(std::to_string(number) + " " + std::to_string(longest));
      EXPECT_LE(name.size(), longest);
      EXPECT_GE(name.size(), longest - 2);
      EXPECT_TRUE(IsUtf8(name));
      EXPECT_TRUE(
          name.ends_with(number > 1 ? " (" + std::to_string(number) + ").tar.gz" : "a.tar.gz") ||
          name.ends_with("\u00e9.tar.gz"))
          << name;
    }
  }
  // An "extension" too long to be one is part of the stem, cut like it.
  const std::string odd = CopyName("x." + std::string(10000, 'y'), "F.BIN", 1, kLongest);
  EXPECT_EQ(odd, "x." + std::string(kLongest - 2, 'y'));
}

// The viewer's copy: no character a shell or command line reads specially, and an extension
// that fits the type it is shown as, so that no viewer chooses a program by the sender's name.
TEST(ViewerCopyName, KeepsTheNameButNotWhatAViewerMightRun) {
  struct Case {
    std::string original, type, name;
  } cases[] = {
      {"r\u00e9sum\u00e9 \u00e9t\u00e9.pdf", "application/pdf",
       "r\u00e9sum\u00e9 \u00e9t\u00e9.pdf"},
      {"Quarterly Report 2026 final.docx",
       "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
       "Quarterly Report 2026 final.docx"},
      {"photo.JPEG", "image/jpeg", "photo.JPEG"},
      {"fix.patch", "text/plain", "fix.patch"},
      {"install.sh", "text/plain", "install.sh.txt"},
      {"evil;rm -rf ~.sh", "application/pdf", "evil_rm -rf _.sh.pdf"},
      {"a:b$(x).pdf", "application/pdf", "a_b__x_.pdf"},
      {"launcher.desktop", "text/plain", "launcher.desktop.txt"},
      {"noextension", "image/png", "noextension.png"},
      {"....", "application/pdf", "attachment.pdf"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ViewerCopyName(c.original, "attachment", c.type, 1, kLongest), c.name) << c.original;
  EXPECT_EQ(ViewerCopyName("fix.patch", "attachment", "text/plain", 2, kLongest), "fix (2).patch");
}

}  // namespace
}  // namespace mailstore
