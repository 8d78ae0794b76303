// Text against real Dovecot, which sends a mail with CR LF line ends over IMAP and POP3 though
// its Maildir holds LF: a text attachment is saved as the file the sender attached, and a text
// the PC character set cannot show is kept whole in UTF-8 with its headers.
#include <gmock/gmock.h>

#include "integration/integration_support.h"
#include "outside/wpost/mail_fixtures.h"

namespace integration {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
namespace fx = wpost_fixtures;

const std::string kPatch =
    "diff --git a/hello.c b/hello.c\n--- a/hello.c\n+++ b/hello.c\n@@ -1 +1 @@\n-old\n+new\n";
const std::string kLatin1 =
    "Gr\xFC\xDF"
    "e aus K\xF6ln\nZweite Zeile\n";

// A patch in 7bit and a Latin-1 text in 8bit, the line break before each boundary the
// boundary's own, and a subject and a line the PC character set cannot show.
std::string MailWithTextFiles() {
  return "From: Ivan <ivan@example.test>\nTo: alice@example.test\n"
         "Subject: =?UTF-8?B?0J/RgNC40LLQtdGC?=\nDate: Fri, 15 Jan 1988 10:30:00 +0000\n"
         "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=\"=_B\"\n\n"
         "--=_B\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: 8bit\n\n"
         "Мир\n\n"
         "--=_B\nContent-Type: text/x-diff; name=\"fix.patch\"\n"
         "Content-Disposition: attachment; filename=\"fix.patch\"\n"
         "Content-Transfer-Encoding: 7bit\n\n" +
         kPatch +
         "\n--=_B\nContent-Type: text/plain; charset=iso-8859-1; name=\"gruss.txt\"\n"
         "Content-Disposition: attachment; filename=\"gruss.txt\"\n"
         "Content-Transfer-Encoding: 8bit\n\n" +
         kLatin1 + "\n--=_B--\n";
}

class TextParts : public ::testing::TestWithParam<const char*> {};

TEST_P(TextParts, TheSendersFilesAndTheTextInUtf8ArriveExact) {
  REQUIRE_DOVECOT();
  const std::string password = NewPassword();
  MailServers servers(password, kDovecotOnly);
  servers.Put(MailWithTextFiles(), "1.text");
  SuiteDrives drives;
  const bool imap = std::string(GetParam()) == "imaps";
  drives.WriteParameters('C',
                         {"", Url(GetParam(), imap ? servers.imapsPort : servers.pop3sPort),
                          "alice", servers.tls.caFile},
                         password);

  SessionEnd end = drives.Run('C', "AUTO2");
  ASSERT_THAT(drives.Box('C', "IN.BOX"), ElementsAre("IN011588.001")) << end.results;
  const std::string parts = drives.MailFolder('C') + "/PARTS/IN011588.001/";
  EXPECT_EQ(FileText(parts + "FIX.PAT"), kPatch);
  EXPECT_EQ(FileText(parts + "GRUSS.TXT"), kLatin1);
  EXPECT_EQ(FileText(parts + "UTF8TEXT.TXT"),
            "From: Ivan <ivan@example.test>\nTo: alice@example.test\nSubject: Привет\n"
            "Date: Fri, 15 Jan 1988 10:30:00 +0000\n\nМир\n");
  EXPECT_THAT(
      drives.Lines('C', "IN.BOX/IN011588.001"),
      Contains("[The text in full, in UTF-8: C:\\MAIL\\PARTS\\IN011588.001\\UTF8TEXT.TXT]"));
}

INSTANTIATE_TEST_SUITE_P(Protocols, TextParts, ::testing::Values("imaps", "pop3s"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
}  // namespace integration
