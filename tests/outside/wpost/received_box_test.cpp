// A received mail on the drive: its box file in IN.BOX under a name the program makes, every
// part it does not show whole in PARTS\ and that name, hostile part names kept inside their
// folder, nothing replaced and nothing half-written left behind.
#include "outside/wpost/format/received_box.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "host/files/dos_error.h"
#include "mail_fixtures.h"
#include "mailstore/attachment_record.h"
#include "support/support.h"

namespace wpost {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
namespace fx = wpost_fixtures;

class ReceivedBoxTest : public ::testing::Test {
 protected:
  ReceivedBoxTest() { fs::create_directories(t.Path("MAIL")); }

  ReceivingBox::Received Receive(const std::string& raw) {
    ReceivingBox box(*t.dosfs, "C:\\MAIL", t.clock.Date());
    host::MemoryReader mail(raw);
    return box.Receive(mail);
  }
  std::string Read(const std::string& relative) const { return t.ReadBytes(relative); }
  std::vector<std::string> Files(const std::string& relative) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(t.Path(relative)))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  static unsigned Mode(const fs::path& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 07777u;
  }

  testing_support::TestHost t;
};

TEST_F(ReceivedBoxTest, EveryAttachmentIsKeptBesideTheMessageByItsDosPath) {
  const std::string pdf = "%PDF-1.4\n" + fx::RandomBytes(5120, 1);
  const std::string csv = "name,amount\nJane,10\nBob,20\n";
  const std::string png = "\x89PNG\r\n\x1a\n" + fx::RandomBytes(3000, 2);
  mode_t old = umask(022);
  ReceivingBox::Received r = Receive(fx::MailWith({
      {"attachment; filename=\"report.pdf\"", "application/pdf", pdf},
      {"attachment; filename=figures.csv", "text/csv", csv},
      {"inline; filename=\"chart.png\"", "image/png", png},
  }));
  umask(old);
  EXPECT_EQ(r.name, "IN011588.001");
  EXPECT_EQ(Files("MAIL/IN.BOX"), (Lines{"IN011588.001"}));
  EXPECT_EQ(Files("MAIL/PARTS/IN011588.001"), (Lines{"CHART.PNG", "FIGURES.CSV", "REPORT.PDF"}));
  EXPECT_EQ(Read("MAIL/PARTS/IN011588.001/REPORT.PDF"), pdf);
  EXPECT_EQ(Read("MAIL/PARTS/IN011588.001/FIGURES.CSV"), csv);
  EXPECT_EQ(Read("MAIL/PARTS/IN011588.001/CHART.PNG"), png);
  Lines lines = t.ReadLines("MAIL/IN.BOX/IN011588.001");
  for (const char* name : {"REPORT.PDF", "FIGURES.CSV", "CHART.PNG"})
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        std::string("  saved as C:\\MAIL\\PARTS\\IN011588.001\\") + name),
              lines.end())
        << name;
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "[Attachment: report.pdf, application/pdf, 5,129 bytes]"),
            lines.end());
  EXPECT_EQ(Mode(t.Path("MAIL/IN.BOX/IN011588.001")), 0600u);
  EXPECT_EQ(Mode(t.Path("MAIL/PARTS/IN011588.001")), 0700u);
  EXPECT_EQ(Mode(t.Path("MAIL/PARTS/IN011588.001/REPORT.PDF")), 0600u);
  ASSERT_EQ(r.message.saved.size(), 3u);
  EXPECT_EQ(r.message.saved[0].path, "C:\\MAIL\\PARTS\\IN011588.001\\REPORT.PDF");
}

// The message's record of its parts, which the filing program lists and a forward sends on:
// each kept file with the type and the name the mail gave it; the box file is as before.
TEST_F(ReceivedBoxTest, TheRecordNamesEveryPartWithItsTypeAndName) {
  // A record a former message of the name left is not this one's.
  mailstore::WriteAttachments(*t.dosfs, "C:\\MAIL", "C:\\MAIL\\IN.BOX\\IN011588.001",
                              {{"PARTS\\OLD\\OLD.PDF", "application/pdf", "old.pdf", ""}});
  ReceivingBox::Received r = Receive(fx::MailWith({
      {"attachment; filename*=utf-8''R%C3%A9sum%C3%A9%202026.pdf", "application/pdf", "%PDF-1.4\n"},
      {"attachment; filename=figures.csv", "text/csv", "a,b\n"},
  }));
  EXPECT_EQ(r.name, "IN011588.001");
  EXPECT_EQ(mailstore::ReadAttachments(*t.dosfs, "C:\\MAIL", "C:\\MAIL\\IN.BOX\\IN011588.001"),
            (std::vector<mailstore::Attachment>{
                {"PARTS\\IN011588.001\\R_SUM_20.PDF", "application/pdf",
                 "R\xC3\xA9sum\xC3\xA9 2026.pdf", ""},
                {"PARTS\\IN011588.001\\FIGURES.CSV", "text/csv", "figures.csv", ""}}));
  EXPECT_EQ(Files("MAIL/IN.BOX"), (Lines{"IN011588.001"}));

  // A mail that keeps no part has no record, and leaves none from before.
  mailstore::WriteAttachments(*t.dosfs, "C:\\MAIL", "C:\\MAIL\\IN.BOX\\IN011588.002",
                              {{"PARTS\\OLD\\OLD.PDF", "application/pdf", "old.pdf", ""}});
  EXPECT_EQ(Receive("From: a@b.c\nSubject: plain\n\ntext\n").name, "IN011588.002");
  EXPECT_TRUE(
      mailstore::ReadAttachments(*t.dosfs, "C:\\MAIL", "C:\\MAIL\\IN.BOX\\IN011588.002").empty());
}

// A text the PC character set cannot show is kept in UTF-8 in the message's folder and named
// by the record like any part, so that A in the reader lists and opens it; a text attachment's
// record says its charset.
TEST_F(ReceivedBoxTest, TheTextKeptInUtf8IsInTheRecordWithTheCharsetsOfTheTexts) {
  ReceivingBox::Received r = Receive(
      "From: Ivan <ivan@example.ru>\r\nTo: pc@example.org\r\nSubject: =?KOI8-R?B?8NLJ18XU?=\r\n"
      "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=B\r\n\r\n"
      "--B\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\nSee the menu.\r\n"
      "--B\r\nContent-Type: text/plain; charset=ISO-8859-1\r\n"
      "Content-Disposition: attachment; filename=menu.txt\r\n\r\ncaf\xE9\r\n\r\n--B--\r\n");
  EXPECT_EQ(r.name, "IN011588.001");
  EXPECT_EQ(mailstore::ReadAttachments(*t.dosfs, "C:\\MAIL", "C:\\MAIL\\IN.BOX\\IN011588.001"),
            (std::vector<mailstore::Attachment>{
                {"PARTS\\IN011588.001\\UTF8TEXT.TXT", "text/plain", "", "utf-8"},
                {"PARTS\\IN011588.001\\MENU.TXT", "text/plain", "menu.txt", "iso-8859-1"}}));
  EXPECT_EQ(Read("MAIL/PARTS/IN011588.001/UTF8TEXT.TXT"),
            "From: Ivan <ivan@example.ru>\nTo: pc@example.org\nSubject: Привет\n\nSee the menu.\n");
  EXPECT_EQ(Read("MAIL/PARTS/IN011588.001/MENU.TXT"), "caf\xE9\n");
  Lines lines = t.ReadLines("MAIL/IN.BOX/IN011588.001");
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "[The text in full, in UTF-8: C:\\MAIL\\PARTS\\IN011588.001\\UTF8TEXT.TXT]"),
            lines.end());
}

// The names as the mail writes them: quoted, RFC 2231 and RFC 2047.
// A mail whose record cannot be written is not received: nothing of it is left, and the source
// keeps it for the next session.
TEST_F(ReceivedBoxTest, AMailWhoseRecordCannotBeWrittenLeavesNothing) {
  t.WriteBytes("MAIL/ATTACHMENTS", "in the way");
  try {
    Receive(fx::MailWith({{"attachment; filename=a.pdf", "application/pdf", "%PDF-1.4\n"}}));
    ADD_FAILURE() << "received";
  } catch (const host::DosError&) {
  }
  EXPECT_TRUE(Files("MAIL/IN.BOX").empty());
  EXPECT_TRUE(!fs::exists(t.Path("MAIL/PARTS")) || Files("MAIL/PARTS").empty());
}

TEST_F(ReceivedBoxTest, HostilePartNamesStayInsideTheirFolder) {
  const std::vector<fx::Attachment> hostile = {
      {"attachment; filename=\"../../.profile\"", "text/plain", "export EVIL=1\n"},
      {"attachment; filename=CON", "application/octet-stream", "device"},
      {"attachment; filename=\"C:\\\\AUTOEXEC.BAT\"", "application/octet-stream", "@echo off\n"},
      {"attachment; filename=\"" + std::string(10000, 'n') + ".txt\"", "text/plain", "long\n"},
      {"attachment; filename=\"=?utf-8?q?..=2F..=2Fetc=2Fpasswd?=\"", "text/plain", "root\n"},
      {"attachment; filename*=utf-8''..%2F..%2Fbin%2Fsh", "text/plain", "#!\n"},
  };
  ReceivingBox::Received r = Receive(fx::MailWith(hostile));
  EXPECT_EQ(Files("MAIL/PARTS/IN011588.001"),
            (Lines{"AUTOEXEC.BAT", "CON_", "NNNNNNNN.TXT", "PASSWD", "PROFILE", "SH"}));
  EXPECT_EQ(Read("MAIL/PARTS/IN011588.001/PROFILE"), "export EVIL=1\n");
  // Nothing anywhere else: the drive holds the mail directory alone.
  EXPECT_EQ(Files(""), (Lines{"MAIL"}));
  EXPECT_EQ(Files("MAIL"), (Lines{"ATTACHMENTS", "IN.BOX", "PARTS"}));
  // The record names the kept files alone, with the names as the mail gave them.
  const auto record =
      mailstore::ReadAttachments(*t.dosfs, "C:\\MAIL", "C:\\MAIL\\IN.BOX\\IN011588.001");
  ASSERT_EQ(record.size(), 6u);
  for (const auto& a : record) EXPECT_TRUE(a.file.starts_with("PARTS\\IN011588.001\\")) << a.file;
  EXPECT_EQ(record[0].name, "../../.profile");
  EXPECT_FALSE(fs::exists(t.root.parent_path() / ".profile"));
  // The original names are shown beside the saved ones, cut to a line.
  Lines lines = t.ReadLines("MAIL/IN.BOX/IN011588.001");
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), "[Attachment: ../../.profile, text/plain, 14 bytes]"),
      lines.end());
  for (const std::string& line : lines) EXPECT_LE(line.size(), 79u) << line;
}

TEST_F(ReceivedBoxTest, NamesGoOnPastTheTakenOnesWithoutReplacingAny) {
  t.WriteLines("MAIL/IN.BOX/IN011588.001", {"From:   old"});
  t.WriteLines("MAIL/IN.BOX/in011588.002", {"From:   old"});  // any case counts
  fs::create_directories(t.Path("MAIL/PARTS/IN011588.003"));  // a folder of an older message
  ReceivingBox box(*t.dosfs, "C:\\MAIL", t.clock.Date());
  host::MemoryReader plain("From: a@b.c\nSubject: one\n\ntext\n");
  EXPECT_EQ(box.Receive(plain).name, "IN011588.004");
  // A file made under the next name meanwhile is passed over, not replaced.
  t.WriteLines("MAIL/IN.BOX/IN011588.005", {"From:   someone else"});
  EXPECT_EQ(box.Receive(plain).name, "IN011588.006");
  EXPECT_EQ(t.ReadLines("MAIL/IN.BOX/IN011588.005"), (Lines{"From:   someone else"}));
  EXPECT_EQ(box.Entries(), 5u);
  EXPECT_EQ(Files("MAIL/IN.BOX"), (Lines{"IN011588.001", "IN011588.004", "IN011588.005",
                                         "IN011588.006", "in011588.002"}));
}

TEST_F(ReceivedBoxTest, AMessageThatCannotBeKeptWholeLeavesNothing) {
  t.WriteLines("MAIL/PARTS", {"a file where the parts' folder would be"});
  EXPECT_THROW(
      Receive(fx::MailWith({{"attachment; filename=a.bin", "application/octet-stream", "data"}})),
      host::DosError);
  EXPECT_TRUE(Files("MAIL/IN.BOX").empty()) << "a message without its parts";
}

TEST(ReceivedNames, NeverRunOutAndGoOnFromTheLastOneGiven) {
  ReceivedNames names("01-15-1988");
  TakenNames none;
  std::vector<std::string> given;
  for (int i = 0; i < 35 * 999 + 1000; ++i) given.push_back(names.Next(none));
  EXPECT_EQ(given[0], "IN011588.001");
  EXPECT_EQ(given[998], "IN011588.999");
  EXPECT_EQ(given[999], "I1011588.001");
  EXPECT_EQ(given[9 * 999], "I9011588.001");
  EXPECT_EQ(given[10 * 999], "IA011588.001");         // where "no free file name" used to come
  EXPECT_EQ(given[(10 + 13) * 999], "IO011588.001");  // "IN" comes only once
  EXPECT_EQ(given[35 * 999 - 1], "IZ011588.999");
  EXPECT_EQ(given[35 * 999], "X0000000.001");
  EXPECT_EQ(given[35 * 999 + 999], "X0000001.001");
  EXPECT_EQ(std::set<std::string>(given.begin(), given.end()).size(), given.size())
      << "a name was given twice";
  for (const std::string& name : given) {
    ASSERT_EQ(name.size(), 12u) << name;
    ASSERT_EQ(name[8], '.') << name;
  }
  TakenNames some;
  for (const char* name : {"IN011588.004", "in011588.001", "IN011588.002", "I1011588.001"})
    some.Add(name);
  ReceivedNames fresh("01-15-1988");
  EXPECT_EQ(fresh.Next(some), "IN011588.003");
  EXPECT_EQ(fresh.Next(some), "IN011588.005");
}

// Only names of the sequence's form can be given, so only those are kept; the case of a name
// on the disk does not matter.
TEST(TakenNames, HoldTheNamesTheSequenceCouldGive) {
  TakenNames taken;
  for (const char* name : {"X000000Z.999", "in011588.017", "IN011588.1", "MSG1", "IN011588.ABC",
                           "IN0115_8.001", "OUT.007"})
    taken.Add(name);
  EXPECT_TRUE(taken.Has("X000000Z.999"));
  EXPECT_TRUE(taken.Has("IN011588.017"));
  EXPECT_TRUE(taken.Has("in011588.017"));
  EXPECT_FALSE(taken.Has("IN011588.018"));
  EXPECT_FALSE(taken.Has("X000000Y.999"));
  EXPECT_FALSE(taken.Has("IN011588.001"));
  EXPECT_FALSE(taken.Has("MSG1")) << "never given, so not kept";
}

}  // namespace
}  // namespace wpost
