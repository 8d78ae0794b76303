// A text attachment is saved as the file the sender attached, however the mail came: the
// canonical CR LF of a text part in 7bit, 8bit or quoted-printable becomes LF (as Unix mail
// programs save it), a part in base64 stays byte for byte, and a mail with CR LF line ends
// (IMAP, POP3) gives the same files as one with LF (a Maildir).
#include <gtest/gtest.h>

#include "outside/wpost/format/mail_import.h"
#include "outside/wpost/mail_fixtures.h"
#include "outside/wpost/quoted_printable.h"

namespace wpost {
namespace {

namespace fx = wpost_fixtures;

struct SenderFile {
  const char* test;
  std::string name;      // as attached, and as saved (already an 8.3 name)
  std::string type;      // the Content-Type value
  std::string encoding;  // the Content-Transfer-Encoding
  std::string bytes;     // the file as the sender had it
  std::string sent;      // the part's content in the mail (LF line ends)
};

std::string LongText() {
  // Lines of many lengths, so that line ends fall on the edges of the import's 64 KB pieces.
  std::string text;
  for (int i = 0; text.size() < 300 * 1024; ++i)
    text += std::string(static_cast<size_t>(i % 97), 'a' + static_cast<char>(i % 26)) + "\n";
  return text;
}

std::vector<SenderFile> Files() {
  const std::string patch =
      "diff --git a/hello.c b/hello.c\n--- a/hello.c\n+++ b/hello.c\n@@ -1 +1 @@\n-old\n+new\n";
  const std::string latin1 =
      "Gr\xFC\xDF"
      "e aus K\xF6ln\n\tZweite Zeile = zwei\n";
  const std::string dos = "a file\r\nwith DOS line ends\r\n";
  return {
      {"Patch7bit", "FIX.PAT", "text/x-diff", "7bit", patch, patch},
      {"Latin1Text8bit", "GRUSS.TXT", "text/plain; charset=iso-8859-1", "8bit", latin1, latin1},
      {"Latin1TextQuotedPrintable", "GRUSS.TXT", "text/plain; charset=iso-8859-1",
       "quoted-printable", latin1, fx::QuotedPrintable(latin1)},
      {"PatchWithoutEncoding", "FIX.PAT", "text/x-patch", "", patch, patch},
      {"LongText7bit", "LONG.TXT", "text/plain", "7bit", LongText(), LongText()},
      // A CR the sender's file holds is spelled out by quoted-printable and stays.
      {"DosTextQuotedPrintable", "DOS.TXT", "text/plain", "quoted-printable", dos,
       "a file=0D\nwith DOS line ends=0D\n"},
      {"DosTextBase64", "DOS.TXT", "text/plain", "base64", dos, fx::Base64(dos) + "\n"},
      {"Latin1TextBase64", "GRUSS.TXT", "text/plain; charset=iso-8859-1", "base64", latin1,
       fx::Base64(latin1) + "\n"},
  };
}

// The mail as a mail program sends it: the line break before each boundary belongs to the
// boundary, so a file that ends with a line end is followed by one more.
std::string MailWith(const SenderFile& file) {
  std::string mail =
      "From: carol@example.com\nTo: pc@example.org\nSubject: Files\nMIME-Version: 1.0\n"
      "Content-Type: multipart/mixed; boundary=\"=_B\"\n\n--=_B\n"
      "Content-Type: text/plain; charset=us-ascii\n\nThe file.\n\n--=_B\nContent-Type: " +
      file.type + "; name=\"" + file.name + "\"\nContent-Disposition: attachment; filename=\"" +
      file.name + "\"\n";
  if (!file.encoding.empty()) mail += "Content-Transfer-Encoding: " + file.encoding + "\n";
  return mail + "\n" + file.sent + "\n--=_B--\n";
}

TEST(SenderFiles, EachSavedFileIsTheFileTheSenderAttachedWhateverTheLineEndsOfTheMail) {
  for (const SenderFile& file : Files()) {
    for (bool crlf : {false, true}) {
      SCOPED_TRACE(std::string(file.test) + (crlf ? ", CR LF (IMAP, POP3)" : ", LF (Maildir)"));
      const std::string mail = crlf ? fx::WithCrLf(MailWith(file)) : MailWith(file);
      MemorySink parts;
      ImportedMessage m = ImportMail(mail, &parts);
      ASSERT_EQ(parts.files.count(file.name), 1u) << ::testing::PrintToString(m.lines);
      EXPECT_TRUE(parts.files.at(file.name) == file.bytes)
          << "saved " << parts.files.at(file.name).size() << " bytes for " << file.bytes.size();
      ASSERT_EQ(m.saved.size(), 1u);
      EXPECT_EQ(m.saved[0].size, static_cast<long long>(file.bytes.size()));
    }
  }
}

// Of any other type, the bytes are the file whatever they hold.
TEST(SenderFiles, APartThatIsNoTextKeepsItsLineEnds) {
  const std::string bytes = "line\r\nline\r\n";
  for (const char* type : {"application/octet-stream", "message/rfc822"}) {
    SenderFile file{"", "DATA.BIN", type, "8bit", bytes, bytes};
    MemorySink parts;
    ImportMail(MailWith(file), &parts);
    ASSERT_EQ(parts.files.count("DATA.BIN"), 1u) << type;
    EXPECT_EQ(parts.files.at("DATA.BIN"), bytes) << type;
  }
}

// An attachment whose bytes are not valid in the charset it declares is kept byte for byte.
TEST(SenderFiles, AnAttachmentInAWrongCharsetIsKeptByteForByte) {
  const std::string latin1 = "caf\xE9 cr\xE8me \x80\xFF\n";
  for (const char* charset : {"utf-8", "iso-2022-jp", "shift_jis", "x-no-such-charset"}) {
    for (const std::string encoding : {"8bit", "base64"}) {
      SenderFile file{
          "",       "MENU.TXT", std::string("text/plain; charset=") + charset,
          encoding, latin1,     encoding == "base64" ? fx::Base64(latin1) + "\n" : latin1};
      MemorySink parts;
      ImportedMessage m = ImportMail(fx::WithCrLf(MailWith(file)), &parts);
      ASSERT_EQ(parts.files.count("MENU.TXT"), 1u) << charset << " " << encoding;
      EXPECT_EQ(parts.files.at("MENU.TXT"), latin1) << charset << " " << encoding;
      ASSERT_EQ(m.saved.size(), 1u);
      EXPECT_EQ(m.saved[0].charset, charset);  // the record says what it declared
    }
  }
}

}  // namespace
}  // namespace wpost
