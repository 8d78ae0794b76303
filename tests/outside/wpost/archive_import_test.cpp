// An archive brought into a box: every message of an mbox, a Maildir or one mail file its own
// message file in the box with its parts, its date and its thread; nothing taken twice; what
// is no mail, and a link in a Maildir, refused by name while the rest goes in; and a box that
// cannot be written ends the import leaving nothing half there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "mail_fixtures.h"
#include "mailstore/thread_links.h"
#include "outside/wpost/archive/box_import.h"
#include "outside/wpost/archive/box_name.h"
#include "outside/wpost/archive/import_record.h"
#include "outside/wpost/archive/mail_check.h"
#include "support/child_peak.h"
#include "support/support.h"

namespace wpost {
namespace {

namespace fs = std::filesystem;
namespace fx = wpost_fixtures;
using Lines = std::vector<std::string>;

std::string Mail(const std::string& id, const std::string& subject, const std::string& body,
                 const std::string& date = "Mon, 21 Dec 2026 10:00:00 +0000") {
  return "From: Alice Green <alice@example.com>\nTo: bob@example.org\nSubject: " + subject +
         "\nDate: " + date + "\n" + (id.empty() ? "" : "Message-ID: <" + id + ">\n") + "\n" + body;
}

// The mails as an mboxrd writer writes them.
std::string Mbox(const std::vector<std::string>& mails) {
  std::string mbox;
  for (const std::string& mail : mails) {
    mbox += "From alice@example.com Mon Dec 21 10:00:00 2026\n";
    size_t at = 0;
    while (at < mail.size()) {
      size_t end = mail.find('\n', at);
      end = end == std::string::npos ? mail.size() : end + 1;
      std::string_view line(mail.data() + at, end - at);
      if (line.substr(line.find_first_not_of('>') == std::string_view::npos
                          ? line.size()
                          : line.find_first_not_of('>'))
              .starts_with("From "))
        mbox += ">";
      mbox += line;
      at = end;
    }
    mbox += "\n";
  }
  return mbox;
}

class ArchiveImportTest : public ::testing::Test {
 protected:
  ArchiveImportTest() { fs::create_directories(t.Path("MAIL")); }

  ImportReport Import(const std::string& relative, const std::string& box = "ARCHIVE.BOX") {
    return ImportArchive(*t.dosfs, "C:\\MAIL", box, t.Path(relative), t.clock.Date());
  }
  Lines Files(const std::string& relative) const {
    Lines names;
    if (!fs::exists(t.Path(relative))) return names;
    for (const auto& entry : fs::directory_iterator(t.Path(relative)))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The message files of the box, each as its lines.
  std::vector<Lines> Messages(const std::string& box = "ARCHIVE.BOX") const {
    std::vector<Lines> messages;
    for (const std::string& name : Files("MAIL/" + box))
      messages.push_back(t.ReadLines("MAIL/" + box + "/" + name));
    return messages;
  }
  static bool Holds(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  testing_support::TestHost t;
};

TEST_F(ArchiveImportTest, EveryMessageOfAnMboxIsItsOwnFileWithTheMailsDate) {
  t.WriteBytes("old.mbox",
               Mbox({Mail("1@x", "First", "From the start\n>From quoted\n"),
                     Mail("2@x", "Second", "two\n", "Tue, 22 Dec 2026 09:30:00 +0000"),
                     fx::MailWith({{"attachment; filename=\"report.pdf\"", "application/pdf",
                                    "%PDF-1.4\n" + fx::RandomBytes(4000, 3)}})}));
  ImportReport report = Import("old.mbox");
  EXPECT_EQ(report.failure, "");
  EXPECT_EQ(CountsText(report.counts), "3 imported, 0 already there, 0 refused");
  std::vector<Lines> messages = Messages();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0][0], "From:   Alice Green <alice@example.com>");
  EXPECT_EQ(messages[0][3], "Subj:   First");
  EXPECT_TRUE(Holds(messages[0], "From the start"));
  EXPECT_TRUE(Holds(messages[0], ">From quoted"));  // mboxrd's quoting undone
  EXPECT_EQ(messages[1][3], "Subj:   Second");
  EXPECT_TRUE(Holds(messages[2], "[Attachment: report.pdf, application/pdf, 4,009 bytes]"));
  const std::string third = Files("MAIL/ARCHIVE.BOX")[2];
  EXPECT_EQ(Files("MAIL/PARTS/" + third), (Lines{"REPORT.PDF"}));
  // The mail's own date is the file's, which the scan shows.
  struct stat st;
  ASSERT_EQ(stat(t.Path("MAIL/ARCHIVE.BOX/" + Files("MAIL/ARCHIVE.BOX")[1]).c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 1797931800);  // 22 Dec 2026 09:30 UTC
}

TEST_F(ArchiveImportTest, TheThreadRecordIsKeptAsWhenTheMailIsReceived) {
  t.WriteBytes("one.eml",
               "From: a@x\nSubject: S\nMessage-ID: <kid@x>\nReferences: <mum@x>\n"
               "Reply-To: Lists <list@x>\n\nbody\n");
  ASSERT_EQ(Import("one.eml").counts.imported, 1);
  const std::string name = Files("MAIL/ARCHIVE.BOX")[0];
  auto file = t.dosfs->Open("C:\\MAIL\\ARCHIVE.BOX\\" + name, host::OpenMode::Input);
  const std::string key = mailstore::MessageKey(mailstore::KeyLines(*file));
  file->Close();
  auto links = mailstore::FindReceivedLinks(*t.dosfs, "C:\\MAIL", key);
  ASSERT_TRUE(links);
  EXPECT_EQ(links->messageId, "<kid@x>");
  EXPECT_EQ(links->references, "<mum@x>");
  EXPECT_EQ(links->replyTo, "Lists <list@x>");
}

TEST_F(ArchiveImportTest, ASecondImportOfTheSameArchiveAddsNothing) {
  t.WriteBytes("a.mbox", Mbox({Mail("1@x", "One", "1\n"), Mail("", "No id", "2\n")}));
  ASSERT_EQ(Import("a.mbox").counts.imported, 2);
  ImportReport again = Import("a.mbox");
  EXPECT_EQ(CountsText(again.counts), "0 imported, 2 already there, 0 refused");
  EXPECT_EQ(Messages().size(), 2u);
  // The same mail with other bytes (another writer, another header order) is known by its id.
  t.WriteBytes("b.eml", "Message-ID: <1@x>\n" + Mail("", "One, rewritten", "1\n"));
  EXPECT_EQ(Import("b.eml").counts.alreadyThere, 1);
  // Another box has a record of its own.
  EXPECT_EQ(Import("a.mbox", "OTHER.BOX").counts.imported, 2);
}

TEST_F(ArchiveImportTest, AMessageGoneFromTheBoxCanBeImportedAgain) {
  t.WriteBytes("a.mbox", Mbox({Mail("1@x", "One", "1\n"), Mail("2@x", "Two", "2\n")}));
  ASSERT_EQ(Import("a.mbox").counts.imported, 2);
  fs::remove(t.Path("MAIL/ARCHIVE.BOX/" + Files("MAIL/ARCHIVE.BOX")[0]));  // purged
  EXPECT_EQ(CountsText(Import("a.mbox").counts), "1 imported, 1 already there, 0 refused");
  EXPECT_EQ(Messages().size(), 2u);
}

TEST_F(ArchiveImportTest, WhatIsNoMailIsRefusedByNameAndTheRestGoesIn) {
  t.WriteBytes("a.mbox", Mbox({Mail("1@x", "One", "1\n"), "just some words\nand more\n",
                               Mail("3@x", "Three", "3\n")}));
  ImportReport report = Import("a.mbox");
  EXPECT_EQ(report.failure, "");
  EXPECT_EQ(CountsText(report.counts), "2 imported, 0 already there, 1 refused");
  ASSERT_EQ(report.refusals.size(), 1u);
  EXPECT_EQ(report.refusals[0],
            "message 2 (From alice@example.com Mon Dec 21 10:00:00 2026): it has no header "
            "lines, so it is no mail");
  // A lone file that is no mail at all.
  t.WriteBytes("photo.eml", "\x89PNG\r\n\x1a\n" + fx::RandomBytes(2000, 5));
  ImportReport photo = Import("photo.eml");
  EXPECT_EQ(photo.counts.refused, 1);
  EXPECT_EQ(photo.counts.imported, 0);
  EXPECT_NE(photo.refusals[0].find("photo.eml: "), std::string::npos);
}

TEST_F(ArchiveImportTest, ATruncatedLastMessageIsImportedAsFarAsItGoesAndSaidSo) {
  std::string mbox = Mbox({Mail("1@x", "One", "1\n"), Mail("2@x", "Two", "the end is cu\n")});
  mbox.resize(mbox.size() - 3);  // "cu" and its line end... cut inside the line
  t.WriteBytes("cut.mbox", mbox);
  ImportReport report = Import("cut.mbox");
  EXPECT_EQ(report.counts.imported, 2);
  ASSERT_EQ(report.notes.size(), 1u);
  EXPECT_NE(report.notes[0].find("message 2"), std::string::npos) << report.notes[0];
  EXPECT_NE(report.notes[0].find("cut short"), std::string::npos) << report.notes[0];
  EXPECT_TRUE(Holds(Messages()[1], "the end is c"));
}

TEST_F(ArchiveImportTest, AMaildirIsReadFromNewAndCurAndItsLinksAreNotFollowed) {
  t.WriteBytes("Maildir/new/1700000001.M1.h", Mail("n@x", "New one", "n\n"));
  t.WriteBytes("Maildir/cur/1700000000.M1.h:2,S", Mail("c@x", "Seen one", "c\n"));
  t.WriteBytes("secret.txt", Mail("s@x", "Secret", "outside the Maildir\n"));
  fs::create_symlink(t.Path("secret.txt"), t.Path("Maildir/cur/1700000002.M1.h:2,S"));
  fs::create_directories(t.Path("Maildir/tmp"));
  t.WriteBytes("Maildir/tmp/1700000003.M1.h", Mail("t@x", "Half delivered", "t\n"));
  ImportReport report = Import("Maildir");
  EXPECT_EQ(report.failure, "");
  EXPECT_EQ(CountsText(report.counts), "2 imported, 0 already there, 1 refused");
  ASSERT_EQ(report.refusals.size(), 1u);
  EXPECT_EQ(report.refusals[0],
            "cur/1700000002.M1.h:2,S: it is a symbolic link, which is not followed");
  std::vector<Lines> messages = Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0][3], "Subj:   Seen one");  // in the order they were delivered
  EXPECT_EQ(messages[1][3], "Subj:   New one");
  // The Maildir is left as it was.
  EXPECT_TRUE(t.Exists("Maildir/new/1700000001.M1.h"));
}

TEST_F(ArchiveImportTest, ALinkStandingForNewIsNotFollowedEither) {
  t.WriteBytes("elsewhere/1700000001.M1.h", Mail("n@x", "Elsewhere", "n\n"));
  fs::create_directories(t.Path("Maildir/cur"));
  fs::create_directory_symlink(t.Path("elsewhere"), t.Path("Maildir/new"));
  ImportReport report = Import("Maildir");
  EXPECT_EQ(report.counts.imported, 0);
  ASSERT_EQ(report.refusals.size(), 1u);
  EXPECT_EQ(report.refusals[0], "new: it is a symbolic link, which is not followed");
}

TEST_F(ArchiveImportTest, WhatCannotBeImportedFromSaysWhy) {
  fs::create_directories(t.Path("plain-dir"));
  EXPECT_NE(Import("missing.mbox").failure.find("is not there"), std::string::npos);
  EXPECT_NE(Import("plain-dir").failure.find("no Maildir"), std::string::npos);
  EXPECT_FALSE(t.Exists("MAIL/ARCHIVE.BOX"));
}

TEST_F(ArchiveImportTest, ABoxThatCannotBeWrittenEndsTheImportLeavingNothingHalfThere) {
  if (geteuid() == 0) {
    // root writes anyway: a full disk stands in, through the box being a file.
    t.WriteBytes("MAIL/ARCHIVE.BOX", "not a directory");
  } else {
    fs::permissions(t.Path("MAIL"), fs::perms::owner_read | fs::perms::owner_exec);
  }
  t.WriteBytes("a.mbox", Mbox({Mail("1@x", "One", "1\n"), Mail("2@x", "Two", "2\n")}));
  ImportReport report = Import("a.mbox");
  fs::permissions(t.Path("MAIL"), fs::perms::owner_all);
  EXPECT_NE(report.failure, "");
  EXPECT_EQ(report.counts.imported, 0);
  EXPECT_FALSE(t.Exists("MAIL/PARTS"));
  EXPECT_FALSE(t.Exists("MAIL/IMPORTED.DAT"));
}

// The mbox goes through a spool file a message at a time: a large message costs no more memory
// than a small one, and each message more only its name and its keys (a few hundred bytes).
TEST_F(ArchiveImportTest, AnMboxIsReadInBoundedMemory) {
  const long long cap = (testing_support::kUnderSanitizer ? 512 : 64) * 1024LL * 1024;
  {
    std::string big = "From: a@x\nSubject: Big\nMessage-ID: <big@x>\n\n";
    const std::string line(99, 'x');
    while (big.size() < 24 * 1024 * 1024) big += line + "\n";
    std::string mbox = Mbox({Mail("1@x", "Small", "1\n"), big});
    t.WriteBytes("big.mbox", mbox);
  }
  testing_support::ChildPeak peak = testing_support::PeakInChild([&] {
    ImportReport report = Import("big.mbox");
    if (report.counts.imported != 2) throw std::runtime_error(CountsText(report.counts));
  });
  ASSERT_TRUE(peak.finished);
  EXPECT_LE(peak.peakBytes, cap) << peak.peakBytes / 1024 << " KB";

  auto peakOf = [&](int messages, const std::string& box) {
    std::vector<std::string> mails;
    for (int i = 0; i < messages; ++i)
      mails.push_back(Mail(box + std::to_string(i) + "@x", "M" + std::to_string(i), "t\n"));
    t.WriteBytes(box + ".mbox", Mbox(mails));
    return testing_support::PeakInChild([&] {
      if (Import(box + ".mbox", box + ".BOX").counts.imported != messages) throw std::exception();
    });
  };
  testing_support::ChildPeak few = peakOf(300, "FEW");
  testing_support::ChildPeak many = peakOf(3000, "MANY");
  ASSERT_TRUE(few.finished && many.finished);
  RecordProperty("PeakKB", std::to_string(many.peakBytes / 1024));
  // 2,700 messages more: well under 2 KB each (AddressSanitizer's quarantine keeps what was
  // freed for a while, so it gets more).
  const long long perMessage = testing_support::kUnderSanitizer ? 24 * 1024 : 2048;
  EXPECT_LE(many.peakBytes - few.peakBytes, 2700LL * perMessage)
      << few.peakBytes / 1024 << " KB for 300, " << many.peakBytes / 1024 << " KB for 3,000";
}

// A key as MailKeys makes it: the kind, then a digest in hex whose first 128 bits differ from
// key to key in no order.
std::string KeyOf(const char* kind, unsigned long long i) {
  char hex[65];
  std::snprintf(hex, sizeof hex, "%016llx%016llx%032d", i * 0x9E3779B97F4A7C15ULL, i, 0);
  return kind + std::string(hex);
}

// Many more keys than are added between merges, one duplicate, and a kind told apart from
// another with the same digest: every key is found as it was added, in this run and the next,
// and only a message still in the box counts.
TEST(ImportRecord, FindsEveryKeyAddedAndReadBack) {
  testing_support::TestHost t;
  fs::create_directories(t.Path("MAIL"));
  constexpr int kMessages = 5000;
  auto name = [](int i) { return "X" + std::to_string(1000000 + i) + ".001"; };
  TakenNames taken;
  {
    ImportRecord record(*t.dosfs, "C:\\MAIL", "ARCHIVE.BOX", taken);
    for (int i = 0; i < kMessages; ++i) {
      const std::vector<std::string> keys{KeyOf("bytes:", i), KeyOf("id:", i)};
      ASSERT_FALSE(record.Has(keys)) << i;
      record.Add(name(i), keys);
      taken.Add(name(i));
    }
    record.Add(name(0), {KeyOf("bytes:", 0)});
    for (int i = 0; i < kMessages; ++i) {
      ASSERT_TRUE(record.Has({KeyOf("bytes:", i)})) << i;
      ASSERT_TRUE(record.Has({KeyOf("id:", i)})) << i;
    }
    EXPECT_FALSE(record.Has({KeyOf("bytes:", kMessages)}));
    EXPECT_FALSE(record.Has({KeyOf("id:", kMessages), KeyOf("bytes:", kMessages + 1)}));
  }
  ImportRecord other(*t.dosfs, "C:\\MAIL", "OTHER.BOX", taken);
  EXPECT_FALSE(other.Has({KeyOf("bytes:", 7)}));
  TakenNames left;  // the box holds only the even ones now
  for (int i = 0; i < kMessages; i += 2) left.Add(name(i));
  ImportRecord again(*t.dosfs, "C:\\MAIL", "ARCHIVE.BOX", left);
  for (int i = 0; i < kMessages; ++i) {
    ASSERT_EQ(again.Has({KeyOf("id:", i)}), i % 2 == 0) << i;
    ASSERT_EQ(again.Has({KeyOf("bytes:", i)}), i % 2 == 0) << i;
  }
  EXPECT_FALSE(again.Has({KeyOf("id:", kMessages)}));
}

TEST(BoxDirectoryOf, NamesBoxesAsTheFilingProgramDoes) {
  struct Case {
    const char* typed;
    const char* box;
  };
  for (const Case& c :
       {Case{"archive", "ARCHIVE.BOX"}, Case{"ARCHIVE.BOX", "ARCHIVE.BOX"}, Case{"in", "IN.BOX"},
        Case{"Sent", "SENT.BOX"}, Case{"A1:@", "A1:@.BOX"}, Case{"", ""}, Case{"TOOLONGNAME", ""},
        Case{"a b", ""}, Case{"../etc", ""}, Case{"x.y", ""}}) {
    std::string why;
    EXPECT_EQ(BoxDirectoryOf(c.typed, why), c.box) << c.typed;
    EXPECT_EQ(why.empty(), std::string(c.box) != "") << c.typed;
  }
}

TEST(NotAMail, TellsAMailFromOtherBytes) {
  struct Case {
    std::string header;
    bool mail;
  };
  for (const Case& c : std::vector<Case>{
           {"From: a@x\n\n", true},
           {"Subject: s\r\nX-Other: folded\r\n  on\r\n\r\n", true},
           {"Received: from x\n by y\nDate: Mon, 1 Jan 2024 00:00:00 +0000\n\n", true},
           {"X-Only: nothing a mail has\n\n", false},
           {"just words\n\n", false},
           {" indented: first\n\n", false},
           {std::string("From: a\0b\n\n", 11), false},
           {"\n", false}}) {
    EXPECT_EQ(NotAMail(c.header, 100).empty(), c.mail) << c.header;
  }
  EXPECT_EQ(NotAMail("", 0), "it is empty");
}

}  // namespace
}  // namespace wpost
