// The attachments of a message: the record beside it that no scan sees, the files in PARTS it
// owns, and how both follow the message when it is filed, renamed, deleted or its box purged.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "mailstore/attachment_files.h"
#include "mailstore/arrival_keys.h"
#include "mailstore/attachment_record.h"
#include "mailstore/box_listing.h"
#include "mailstore/filing_names.h"
#include "mailstore/message_files.h"
#include "mailstore/out_names.h"
#include "mailstore/purged_mail.h"
#include "mailstore/safe_names.h"
#include "mailstore/viewing.h"
#include "support/fs_helpers.h"
#include "support/support.h"

namespace {

namespace fs = std::filesystem;
using mailstore::Attachment;
using Attachments = std::vector<Attachment>;
using testing_support::DosCodeOf;

TEST(AttachmentRecord, ItSitsBesideTheMessageUnderItsName) {
  EXPECT_EQ(mailstore::AttachmentRecordPath("C:\\MAIL", "C:\\MAIL\\IN.BOX\\IN041526.001"),
            "C:\\MAIL\\ATTACHMENTS\\IN.BOX\\IN041526.001");
  EXPECT_EQ(
      mailstore::AttachmentRecordPath("C:\\MAIL", "c:\\mail\\PURGED\\19880115-103000-1\\IN.BOX\\M"),
      "C:\\MAIL\\ATTACHMENTS\\PURGED\\19880115-103000-1\\IN.BOX\\M");
  // Only a message of the data directory has a record.
  for (const char* elsewhere : {"C:\\OTHER\\IN.BOX\\M", "C:\\MAILBOX\\M", "C:\\MAIL", "M"})
    EXPECT_EQ(mailstore::AttachmentRecordPath("C:\\MAIL", elsewhere), "") << elsewhere;
  EXPECT_EQ(mailstore::AttachmentFilePath("C:\\MAIL", {"PARTS\\ATT00001\\A.PDF", "", "", ""}),
            "C:\\MAIL\\PARTS\\ATT00001\\A.PDF");
}

TEST(AttachmentRecord, OnlyPlacesUnderPartsAreRead) {
  const Attachments written = {
      {"PARTS\\ATT00001\\REPORT.PDF", "application/pdf", "Report 2026.pdf", ""},
      {"PARTS\\IN041526.001\\PART2.BIN", "Application/Octet-Stream", "", ""},
      {"PARTS\\ATT00001\\ODD.TXT", "not a type", "tab\there\r\nand more", ""},
  };
  const auto lines = mailstore::RecordLines(written);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "PARTS\\ATT00001\\REPORT.PDF\tapplication/pdf\tReport 2026.pdf");
  const Attachments read = mailstore::ParseRecord(lines);
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0], written[0]);
  EXPECT_EQ(read[1].type, "application/octet-stream");
  EXPECT_EQ(read[1].name, "");
  EXPECT_EQ(read[2].type, "application/octet-stream");
  EXPECT_EQ(read[2].name, "tab here  and more");

  // A record line that leads anywhere else is no attachment of the store's.
  for (const char* place :
       {"..\\WPOST.PAR", "C:\\MAIL\\WPOST.PAR", "PARTS\\A", "PARTS\\A\\..", "PARTS\\..\\WPOST.PAR",
        "PARTS\\A\\B\\C", "/etc/passwd", "PARTS\\A\\*.*", "PARTS\\\\X", "OTHER\\A\\B"})
    EXPECT_TRUE(mailstore::ParseRecord({std::string(place) + "\ttext/plain\tx"}).empty()) << place;
  EXPECT_TRUE(mailstore::ParseRecord({"no separator", ""}).empty());
}

// A text's charset follows its name as a fourth field, and only when there is one, so that a
// record without charsets reads as it always did.
TEST(AttachmentRecord, ATextsCharsetIsAFourthFieldWhenKnown) {
  const Attachments written = {
      {"PARTS\\IN041526.001\\UTF8TEXT.TXT", "text/plain", "", "utf-8"},
      {"PARTS\\IN041526.001\\GRUSS.TXT", "text/plain", "Gruß.txt", "ISO-8859-1"},
      {"PARTS\\IN041526.001\\ODD.TXT", "text/plain", "odd", "utf-8\tor; not"},
      {"PARTS\\IN041526.001\\REPORT.PDF", "application/pdf", "report.pdf", ""},
  };
  const auto lines = mailstore::RecordLines(written);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "PARTS\\IN041526.001\\UTF8TEXT.TXT\ttext/plain\t\tutf-8");
  EXPECT_EQ(lines[1], "PARTS\\IN041526.001\\GRUSS.TXT\ttext/plain\tGruß.txt\tiso-8859-1");
  EXPECT_EQ(lines[2], "PARTS\\IN041526.001\\ODD.TXT\ttext/plain\todd");  // no token: left out
  EXPECT_EQ(lines[3], "PARTS\\IN041526.001\\REPORT.PDF\tapplication/pdf\treport.pdf");
  const Attachments read = mailstore::ParseRecord(lines);
  ASSERT_EQ(read.size(), 4u);
  EXPECT_EQ(read[0], written[0]);
  EXPECT_EQ(read[1].name, "Gruß.txt");
  EXPECT_EQ(read[1].charset, "iso-8859-1");
  EXPECT_EQ(read[2].charset, "");
  EXPECT_EQ(read[3], written[3]);
  // A record of three fields, as written before charsets were kept.
  const Attachments old =
      mailstore::ParseRecord({"PARTS\\ATT00001\\A.TXT\ttext/plain\tname with blanks"});
  ASSERT_EQ(old.size(), 1u);
  EXPECT_EQ(old[0].name, "name with blanks");
  EXPECT_EQ(old[0].charset, "");
}

class Store : public ::testing::Test {
 protected:
  Store() {
    t.WriteLines("MAIL/IN.BOX/MSG1", {"From:   BOB", "Subj:   one", "Text: "});
    fs::create_directories(t.Path("MAIL/WORK.BOX"));
  }
  // A file under PARTS, and the attachment naming it.
  Attachment Part(const std::string& folder, const std::string& name,
                  const std::string& bytes = "bytes") {
    t.WriteBytes("MAIL/PARTS/" + folder + "/" + name, bytes);
    return {"PARTS\\" + folder + "\\" + name, "application/octet-stream", name, ""};
  }
  std::string Message(const std::string& box, const std::string& name) const {
    return "C:\\MAIL\\" + box + "\\" + name;
  }
  std::vector<std::string> BoxNames(const std::string& box) {
    std::vector<std::string> names;
    for (const auto& file : mailstore::ListBoxFiles(t.host->fs, "C:\\MAIL\\" + box))
      names.push_back(file.name);
    return names;
  }
  host::DosFs& fs() { return t.host->fs; }

  testing_support::TestHost t;
};

TEST_F(Store, TheRecordIsSeenByNoScanAndTheMessageFileStaysAsItWas) {
  const std::string message = Message("IN.BOX", "MSG1");
  const std::string before = t.ReadBytes("MAIL/IN.BOX/MSG1");
  const Attachments list = {Part("ATT00001", "A.PDF"), Part("ATT00001", "B.PNG")};
  mailstore::WriteAttachments(fs(), "C:\\MAIL", message, list);
  EXPECT_EQ(mailstore::ReadAttachments(fs(), "C:\\MAIL", message), list);
  EXPECT_EQ(BoxNames("IN.BOX"), std::vector<std::string>{"MSG1"});
  EXPECT_EQ(mailstore::ListBoxes(fs(), "C:\\MAIL"),
            (std::vector<std::string>{"IN.BOX", "WORK.BOX"}));
  EXPECT_EQ(t.ReadBytes("MAIL/IN.BOX/MSG1"), before);
  // The box holds its message alone, for any program that looks.
  EXPECT_EQ(std::distance(fs::directory_iterator(t.Path("MAIL/IN.BOX")), {}), 1);
  // The delete of every file of a box passes the record by.
  fs().Kill("C:\\MAIL\\IN.BOX\\*.*");
  EXPECT_TRUE(t.Exists("MAIL/ATTACHMENTS/IN.BOX/MSG1"));
  // An empty list removes the record, and the emptied record directory with it.
  t.WriteLines("MAIL/IN.BOX/MSG2", {"x"});
  mailstore::WriteAttachments(fs(), "C:\\MAIL", Message("IN.BOX", "MSG2"), {});
  mailstore::WriteAttachments(fs(), "C:\\MAIL", message, {});
  EXPECT_FALSE(t.Exists("MAIL/ATTACHMENTS/IN.BOX"));
  EXPECT_TRUE(mailstore::ReadAttachments(fs(), "C:\\MAIL", message).empty());
}

// A received message's key rides in its record: read by no attachment list, kept with or
// without attachments, and gone when the record is written again without it (a forward's).
TEST_F(Store, TheRecordCarriesAReceivedMessagesKeyWithOrWithoutAttachments) {
  const std::string message = Message("IN.BOX", "MSG1");
  const Attachments list = {Part("IN041526.001", "A.PDF")};
  const auto lines = mailstore::RecordLines(list, "Rkey1");
  EXPECT_EQ(lines.front(), "LINKS\tRkey1");
  EXPECT_EQ(mailstore::ParseRecord(lines), list);
  EXPECT_EQ(mailstore::LinksKeyOf(lines), "Rkey1");
  EXPECT_EQ(mailstore::LinksKeyOf(mailstore::RecordLines(list)), "");

  mailstore::WriteAttachments(fs(), "C:\\MAIL", message, {}, "Rkey2");
  EXPECT_EQ(t.ReadLines("MAIL/ATTACHMENTS/IN.BOX/MSG1"), std::vector<std::string>{"LINKS\tRkey2"});
  EXPECT_TRUE(mailstore::ReadAttachments(fs(), "C:\\MAIL", message).empty());
  EXPECT_EQ(mailstore::ReadLinksKey(fs(), "C:\\MAIL", message), "Rkey2");
  mailstore::WriteAttachments(fs(), "C:\\MAIL", message, list, "Rkey3");
  EXPECT_EQ(mailstore::ReadAttachments(fs(), "C:\\MAIL", message), list);
  EXPECT_EQ(mailstore::ReadLinksKey(fs(), "C:\\MAIL", message), "Rkey3");
  mailstore::WriteAttachments(fs(), "C:\\MAIL", message, list);
  EXPECT_EQ(mailstore::ReadLinksKey(fs(), "C:\\MAIL", message), "");
  EXPECT_EQ(mailstore::ReadLinksKey(fs(), "C:\\MAIL", Message("IN.BOX", "NONE")), "");

  // A key alone goes with the message and with its deletion.
  mailstore::WriteAttachments(fs(), "C:\\MAIL", message, {}, "Rkey4");
  int retries = 0;
  ASSERT_TRUE(mailstore::FileInto(fs(), "C:\\MAIL", message, "C:\\MAIL\\WORK.BOX\\", "MSG1",
                                  retries, nullptr)
                  .filed);
  EXPECT_EQ(mailstore::ReadLinksKey(fs(), "C:\\MAIL", Message("WORK.BOX", "MSG1")), "Rkey4");
  mailstore::DeleteMessage(fs(), "C:\\MAIL", Message("WORK.BOX", "MSG1"));
  EXPECT_FALSE(t.Exists("MAIL/ATTACHMENTS/WORK.BOX"));
}

// Records of arriving messages, one after another: a key alone goes into the box's file of
// arrived keys, over nothing a former message of the name left (that is replaced), and into
// the directory made again when it was taken away.
TEST_F(Store, BoxRecordsOfArrivingMessagesReplaceWhatAFormerMessageLeft) {
  mailstore::BoxRecords records(fs(), "C:\\MAIL", "C:\\MAIL\\IN.BOX");
  const Attachments former = {Part("ATT00001", "OLD.PDF")};
  mailstore::WriteAttachments(fs(), "C:\\MAIL", Message("IN.BOX", "MSG2"), former, "Rold");
  records.Write("MSG1", {}, "Rk1");
  records.Write("MSG2", {}, "Rk2");
  EXPECT_EQ(mailstore::ReadLinksKey(fs(), "C:\\MAIL", Message("IN.BOX", "MSG1")), "Rk1");
  EXPECT_EQ(mailstore::ReadLinksKey(fs(), "C:\\MAIL", Message("IN.BOX", "MSG2")), "Rk2");
  EXPECT_TRUE(mailstore::ReadAttachments(fs(), "C:\\MAIL", Message("IN.BOX", "MSG2")).empty());

  mailstore::ForgetAttachments(fs(), "C:\\MAIL", Message("IN.BOX", "MSG1"));
  mailstore::ForgetAttachments(fs(), "C:\\MAIL", Message("IN.BOX", "MSG2"));
  EXPECT_EQ(mailstore::ReadLinksKey(fs(), "C:\\MAIL", Message("IN.BOX", "MSG1")), "");
  fs::remove_all(t.Path("MAIL/ATTACHMENTS/IN.BOX"));
  records.Write("MSG3", {}, "Rk3");
  EXPECT_EQ(mailstore::ReadLinksKey(fs(), "C:\\MAIL", Message("IN.BOX", "MSG3")), "Rk3");
  const Attachments parts = {Part("IN011588.004", "A.PDF")};
  records.Write("MSG4", parts, "Rk4");
  EXPECT_EQ(mailstore::ReadAttachments(fs(), "C:\\MAIL", Message("IN.BOX", "MSG4")), parts);
  EXPECT_EQ(mailstore::ReadLinksKey(fs(), "C:\\MAIL", Message("IN.BOX", "MSG4")), "Rk4");
  records.Write("MSG5", {}, "");
  EXPECT_FALSE(t.Exists("MAIL/ATTACHMENTS/IN.BOX/MSG5"));
}

// A key of the box's arrived keys goes where its message goes (filed, purged, restored: each
// new place has a record of it), and no other message that comes to the name takes it: not one
// received after it was deleted, nor one filed under the name, nor one restored there.
TEST_F(Store, AnArrivedKeyGoesWithItsMessageAndStaysWithNoOther) {
  for (const char* name : {"MSG2", "MSG3", "MSG4"})
    t.WriteLines("MAIL/IN.BOX/" + std::string(name), {name});
  const std::string dataPath = "C:\\MAIL";
  auto key = [&](const std::string& message) {
    return mailstore::ReadLinksKey(fs(), dataPath, message);
  };
  {
    mailstore::BoxRecords records(fs(), dataPath, "C:\\MAIL\\IN.BOX");
    records.Write("MSG1", {}, "Rk1");
    records.Write("MSG2", {}, "Rk2");
    records.Write("MSG3", {}, "Rk3");
    records.Write("MSG4", {}, "");
  }
  EXPECT_EQ(key(Message("IN.BOX", "MSG1")), "Rk1");
  EXPECT_EQ(key("c:\\mail\\in.box\\msg2"), "Rk2");  // DOS names in either case
  EXPECT_EQ(key(Message("IN.BOX", "MSG4")), "");
  EXPECT_FALSE(t.Exists("MAIL/ATTACHMENTS/IN.BOX/MSG1"));  // no file a message
  EXPECT_TRUE(mailstore::ReadAttachments(fs(), dataPath, Message("IN.BOX", "MSG1")).empty());
  // The file is no record of a message that is gone: a sweep of the box's records keeps it.
  mailstore::SweepAttachments(fs(), dataPath, "C:\\MAIL\\IN.BOX");
  EXPECT_EQ(key(Message("IN.BOX", "MSG1")), "Rk1");

  // Filed: the key has a record at its new place and none is left at the old name.
  int retries = 0;
  ASSERT_TRUE(mailstore::FileInto(fs(), dataPath, Message("IN.BOX", "MSG1"), "C:\\MAIL\\WORK.BOX\\",
                                  "MSG1", retries, nullptr)
                  .filed);
  EXPECT_EQ(key(Message("WORK.BOX", "MSG1")), "Rk1");
  EXPECT_TRUE(t.Exists("MAIL/ATTACHMENTS/WORK.BOX/MSG1"));
  EXPECT_EQ(key(Message("IN.BOX", "MSG1")), "");
  // Filed back under a name whose arrival had another key: it brings its own.
  ASSERT_TRUE(mailstore::FileInto(fs(), dataPath, Message("WORK.BOX", "MSG1"), "C:\\MAIL\\IN.BOX\\",
                                  "MSG1", retries, nullptr)
                  .filed);
  EXPECT_EQ(key(Message("IN.BOX", "MSG1")), "Rk1");

  // Deleted: a message received later under the name without a key has none.
  mailstore::DeleteMessage(fs(), dataPath, Message("IN.BOX", "MSG2"));
  EXPECT_EQ(key(Message("IN.BOX", "MSG2")), "");
  // A message without a key filed under the name of an arrival with one takes nothing.
  t.WriteLines("MAIL/WORK.BOX/MSG3", {"plain"});
  mailstore::MoveAttachments(fs(), dataPath, Message("WORK.BOX", "MSG3"),
                             Message("IN.BOX", "MSG3"));
  EXPECT_EQ(key(Message("IN.BOX", "MSG3")), "");

  // Purged and restored: the key is kept with it and comes back under the name it gets.
  mailstore::BoxRecords({fs(), dataPath, "C:\\MAIL\\IN.BOX"}).Write("MSG4", {}, "Rk4");
  mailstore::PurgeKeeper(fs(), dataPath, "01-15-1988", "10:30:00").Keep("IN.BOX", "MSG4");
  EXPECT_EQ(key(Message("IN.BOX", "MSG4")), "");
  const auto purged = mailstore::ListPurged(fs(), dataPath);
  ASSERT_EQ(purged.size(), 1u);
  EXPECT_EQ(key(mailstore::KeptPath(dataPath, purged[0])), "Rk4");
  t.WriteLines("MAIL/IN.BOX/MSG4", {"a new one"});
  const std::string back = mailstore::RestorePurged(fs(), dataPath, purged[0]);
  EXPECT_NE(back, "MSG4");
  EXPECT_EQ(key(Message("IN.BOX", back)), "Rk4");
  EXPECT_EQ(key(Message("IN.BOX", "MSG4")), "");
}

// A record file written before the box had a file of arrived keys counts before a line there,
// and a line a crash cut short counts for nothing and spoils none after it.
TEST_F(Store, ARecordOfBeforeCountsFirstAndALineCutShortCountsForNothing) {
  const std::string dataPath = "C:\\MAIL";
  mailstore::WriteAttachments(fs(), dataPath, Message("IN.BOX", "MSG1"), {}, "Rrecord");
  t.WriteBytes("MAIL/ATTACHMENTS/IN.BOX/ARRIVED.KEYS", "MSG1\tRline\r\nMSG2\tRk2\r\nMSG3\tRcu");
  EXPECT_EQ(mailstore::ReadLinksKey(fs(), dataPath, Message("IN.BOX", "MSG1")), "Rrecord");
  EXPECT_EQ(mailstore::ReadLinksKey(fs(), dataPath, Message("IN.BOX", "MSG2")), "Rk2");
  EXPECT_EQ(mailstore::ReadLinksKey(fs(), dataPath, Message("IN.BOX", "MSG3")), "");
  mailstore::BoxRecords records(fs(), dataPath, "C:\\MAIL\\IN.BOX");
  records.Write("MSG4", {}, "Rk4");
  records.Write("MSG5", {}, "Rk5");
  EXPECT_EQ(mailstore::ReadLinksKey(fs(), dataPath, Message("IN.BOX", "MSG3")), "");
  EXPECT_EQ(mailstore::ReadLinksKey(fs(), dataPath, Message("IN.BOX", "MSG4")), "Rk4");
  EXPECT_EQ(mailstore::ReadLinksKey(fs(), dataPath, Message("IN.BOX", "MSG5")), "Rk5");
  // A name cut short is no other name.
  t.WriteBytes("MAIL/ATTACHMENTS/IN.BOX/ARRIVED.KEYS", "MSG6\tRk6\r\nMSG");
  mailstore::BoxRecords({fs(), dataPath, "C:\\MAIL\\IN.BOX"}).Write("MSG7", {}, "Rk7");
  EXPECT_EQ(mailstore::ReadLinksKey(fs(), dataPath, Message("IN.BOX", "MSG")), "");
  EXPECT_EQ(mailstore::ReadLinksKey(fs(), dataPath, Message("IN.BOX", "MSG6")), "Rk6");
  EXPECT_EQ(mailstore::ReadLinksKey(fs(), dataPath, Message("IN.BOX", "MSG7")), "Rk7");
  // The record of before forgotten, the name has no key: the line under it does not come back.
  mailstore::ForgetAttachments(fs(), dataPath, Message("IN.BOX", "MSG1"));
  EXPECT_EQ(mailstore::ReadLinksKey(fs(), dataPath, Message("IN.BOX", "MSG1")), "");
}

// A file of keys grown long with lines of keys since moved or forgotten is written again at a
// session's first arrival with the last key of each name alone; every name reads as before.
TEST_F(Store, AFileOfKeysGrownLongIsWrittenAgainWithTheKeysItHoldsAlone) {
  const std::string dataPath = "C:\\MAIL";
  auto key = [&](const std::string& name) {
    return mailstore::ReadLinksKey(fs(), dataPath, Message("IN.BOX", name));
  };
  auto name = [](int n) { return "M" + std::to_string(10000 + n); };
  std::string lines;
  for (int n = 0; n < 5000; ++n) lines += name(n) + "\tRk" + std::to_string(n) + "\r\n";
  for (int n = 10; n < 5000; ++n) lines += name(n) + "\t\r\n";  // forgotten
  lines += "m10001\tRlater\r\n";                                // a later key, another case
  lines += name(2) + "\tRcut\t\r\n";                            // cut short: counts for nothing
  const std::string file = "MAIL/ATTACHMENTS/IN.BOX/ARRIVED.KEYS";
  t.WriteBytes(file, lines);
  ASSERT_GT(lines.size(), mailstore::kCompactArrivedKeysAbove);
  std::vector<std::string> before;
  for (int n = 0; n < 20; ++n) before.push_back(key(name(n)));
  EXPECT_EQ(before[1], "Rlater");
  EXPECT_EQ(before[2], "Rk2");
  EXPECT_EQ(before[12], "");

  mailstore::BoxRecords({fs(), dataPath, "C:\\MAIL\\IN.BOX"}).Write("MSG9", {}, "Rk9");
  const std::string compacted = t.ReadBytes(file);
  EXPECT_LT(compacted.size(), 1000u);
  for (int n = 0; n < 20; ++n) EXPECT_EQ(key(name(n)), before[n]) << name(n);
  EXPECT_EQ(key("MSG9"), "Rk9");

  // A file that still holds mostly keys is not written again: the arrival is added to it.
  std::string live;
  for (int n = 0; n < 5000; ++n) live += name(n) + "\tRk" + std::to_string(n) + "\r\n";
  t.WriteBytes(file, live);
  mailstore::BoxRecords({fs(), dataPath, "C:\\MAIL\\IN.BOX"}).Write("MSG8", {}, "Rk8");
  EXPECT_EQ(t.ReadBytes(file), live + "MSG8\tRk8\r\n");
}

TEST_F(Store, FilingTakesTheRecordAlongUnderTheNameTheMessageGets) {
  t.WriteLines("MAIL/IN.BOX/MSG.001", {"moving"});
  t.WriteLines("MAIL/WORK.BOX/MSG.001", {"already here"});
  const Attachments list = {Part("ATT00001", "A.PDF")};
  mailstore::WriteAttachments(fs(), "C:\\MAIL", Message("IN.BOX", "MSG.001"), list);
  int retries = 0;
  const mailstore::Filing filing =
      mailstore::FileInto(fs(), "C:\\MAIL", Message("IN.BOX", "MSG.001"), "C:\\MAIL\\WORK.BOX\\",
                          "MSG.001", retries, nullptr);
  ASSERT_TRUE(filing.filed);
  EXPECT_EQ(filing.name, "MSG.002");
  EXPECT_EQ(mailstore::ReadAttachments(fs(), "C:\\MAIL", Message("WORK.BOX", "MSG.002")), list);
  EXPECT_TRUE(mailstore::ReadAttachments(fs(), "C:\\MAIL", Message("WORK.BOX", "MSG.001")).empty());
  EXPECT_TRUE(mailstore::ReadAttachments(fs(), "C:\\MAIL", Message("IN.BOX", "MSG.001")).empty());
  EXPECT_TRUE(t.Exists("MAIL/PARTS/ATT00001/A.PDF"));  // the files never move
  // The box it came from keeps no record of it: once its messages are gone it can be removed.
  mailstore::WriteAttachments(fs(), "C:\\MAIL", Message("IN.BOX", "MSG1"), {});
  fs().Kill("C:\\MAIL\\IN.BOX\\MSG1");
  fs().RmDir("C:\\MAIL\\IN.BOX");
}

// When the record cannot follow (here a file stands where its directory would be made), the
// message is not filed, or kept among the purged mail, without it: it goes back where it was.
TEST_F(Store, AMessageWhoseRecordCannotFollowStaysWhereItWas) {
  const Attachments list = {Part("ATT00001", "A.PDF")};
  mailstore::WriteAttachments(fs(), "C:\\MAIL", Message("IN.BOX", "MSG1"), list);
  t.WriteBytes("MAIL/ATTACHMENTS/WORK.BOX", "in the way");
  t.WriteBytes("MAIL/ATTACHMENTS/PURGED", "in the way");
  int retries = 0;
  EXPECT_NE(DosCodeOf([&] {
              mailstore::FileInto(fs(), "C:\\MAIL", Message("IN.BOX", "MSG1"),
                                  "C:\\MAIL\\WORK.BOX\\", "MSG1", retries, nullptr);
            }),
            0);
  EXPECT_NE(
      DosCodeOf([&] {
        mailstore::PurgeKeeper(fs(), "C:\\MAIL", "01-15-1988", "10:30:00").Keep("IN.BOX", "MSG1");
      }),
      0);
  EXPECT_TRUE(t.Exists("MAIL/IN.BOX/MSG1"));
  EXPECT_FALSE(t.Exists("MAIL/WORK.BOX/MSG1"));
  EXPECT_TRUE(mailstore::ListPurged(fs(), "C:\\MAIL").empty());
  EXPECT_EQ(mailstore::ReadAttachments(fs(), "C:\\MAIL", Message("IN.BOX", "MSG1")), list);
}

TEST_F(Store, AMessageMovedUnderANameARecordWasLeftAtGetsItsOwnOrNone) {
  // A record whose message is gone (a crash between the two renames of a filing).
  mailstore::WriteAttachments(fs(), "C:\\MAIL", Message("WORK.BOX", "MSG1"),
                              {Part("ATT00009", "OLD.PDF")});
  mailstore::MoveAttachments(fs(), "C:\\MAIL", Message("IN.BOX", "MSG1"),
                             Message("WORK.BOX", "MSG1"));
  EXPECT_TRUE(mailstore::ReadAttachments(fs(), "C:\\MAIL", Message("WORK.BOX", "MSG1")).empty());

  mailstore::WriteAttachments(fs(), "C:\\MAIL", Message("WORK.BOX", "MSG2"),
                              {Part("ATT00009", "OLD.PDF")});
  const Attachments mine = {Part("ATT00001", "NEW.PDF")};
  mailstore::WriteAttachments(fs(), "C:\\MAIL", Message("IN.BOX", "MSG1"), mine);
  mailstore::MoveAttachments(fs(), "C:\\MAIL", Message("IN.BOX", "MSG1"),
                             Message("WORK.BOX", "MSG2"));
  EXPECT_EQ(mailstore::ReadAttachments(fs(), "C:\\MAIL", Message("WORK.BOX", "MSG2")), mine);
}

TEST_F(Store, ANewOutBoxNameStartsWithoutTheRecordAFormerMessageLeft) {
  t.WriteBytes("MAIL/OUT.BOX/OUT.007", "");  // left empty by an abandoned reply
  t.WriteLines("MAIL/OUT.BOX/OUT.008", {"To:     X"});
  mailstore::WriteAttachments(fs(), "C:\\MAIL", Message("OUT.BOX", "OUT.007"),
                              {Part("ATT00001", "A")});
  mailstore::WriteAttachments(fs(), "C:\\MAIL", Message("OUT.BOX", "OUT.008"),
                              {Part("ATT00002", "B")});
  mailstore::OutName name;
  int retries = 0;
  ASSERT_TRUE(mailstore::AllocateOutName(fs(), "C:\\MAIL", 8, name, retries, nullptr));
  EXPECT_EQ(name.fileName, "OUT.009");
  EXPECT_EQ(mailstore::ReadAttachments(fs(), "C:\\MAIL", Message("OUT.BOX", "OUT.008")).size(), 1u);
  ASSERT_TRUE(mailstore::AllocateOutName(fs(), "C:\\MAIL", 7, name, retries, nullptr));
  EXPECT_EQ(name.fileName, "OUT.007");
  EXPECT_TRUE(mailstore::ReadAttachments(fs(), "C:\\MAIL", Message("OUT.BOX", "OUT.007")).empty());
}

TEST_F(Store, ADeletedMessageTakesItsRecordAndItsFilesButNoOneElses) {
  t.WriteLines("MAIL/IN.BOX/MSG2", {"two"});
  mailstore::WriteAttachments(fs(), "C:\\MAIL", Message("IN.BOX", "MSG1"),
                              {Part("ATT00001", "A.PDF"), Part("ATT00001", "B.PDF")});
  mailstore::WriteAttachments(fs(), "C:\\MAIL", Message("IN.BOX", "MSG2"),
                              {Part("ATT00002", "C.PDF")});
  mailstore::DeleteMessage(fs(), "C:\\MAIL", Message("IN.BOX", "MSG1"));
  EXPECT_FALSE(t.Exists("MAIL/IN.BOX/MSG1"));
  EXPECT_FALSE(t.Exists("MAIL/ATTACHMENTS/IN.BOX/MSG1"));
  EXPECT_FALSE(t.Exists("MAIL/PARTS/ATT00001"));
  EXPECT_TRUE(t.Exists("MAIL/PARTS/ATT00002/C.PDF"));
  EXPECT_EQ(mailstore::ReadAttachments(fs(), "C:\\MAIL", Message("IN.BOX", "MSG2")).size(), 1u);
  // A message that cannot be deleted keeps everything.
  EXPECT_EQ(DosCodeOf([&] { mailstore::DeleteMessage(fs(), "C:\\MAIL", "C:\\MAIL\\IN.BOX\\*"); }),
            64);
  EXPECT_EQ(DosCodeOf([&] { mailstore::DeleteMessage(fs(), "C:\\MAIL", Message("IN.BOX", "NO")); }),
            53);
  EXPECT_TRUE(t.Exists("MAIL/PARTS/ATT00002/C.PDF"));
}

TEST_F(Store, APurgedBoxLeavesNoRecordOrFileBehindAndCanBeRemoved) {
  t.WriteLines("MAIL/WORK.BOX/MSG1", {"one"});
  t.WriteLines("MAIL/WORK.BOX/MSG2", {"two"});
  mailstore::WriteAttachments(fs(), "C:\\MAIL", Message("WORK.BOX", "MSG1"),
                              {Part("ATT00001", "A.PDF")});
  mailstore::WriteAttachments(fs(), "C:\\MAIL", Message("WORK.BOX", "MSG2"),
                              {Part("ATT00002", "B.PDF")});
  fs().Kill("C:\\MAIL\\WORK.BOX\\*.*");
  mailstore::SweepAttachments(fs(), "C:\\MAIL", "C:\\MAIL\\WORK.BOX");
  EXPECT_FALSE(t.Exists("MAIL/ATTACHMENTS/WORK.BOX"));
  EXPECT_FALSE(t.Exists("MAIL/PARTS/ATT00001"));
  EXPECT_FALSE(t.Exists("MAIL/PARTS/ATT00002"));
  fs().RmDir("C:\\MAIL\\WORK.BOX");
  // A sweep keeps the records of messages that are still there.
  mailstore::WriteAttachments(fs(), "C:\\MAIL", Message("IN.BOX", "MSG1"),
                              {Part("ATT00003", "C.PDF")});
  mailstore::SweepAttachments(fs(), "C:\\MAIL", "C:\\MAIL\\IN.BOX");
  EXPECT_EQ(mailstore::ReadAttachments(fs(), "C:\\MAIL", Message("IN.BOX", "MSG1")).size(), 1u);
}

// A purged message is kept with its attachments, comes back with them, and takes its files
// along when it is forgotten.
TEST_F(Store, PurgedMailKeepsItsAttachmentsUntilItIsForgotten) {
  t.WriteLines("MAIL/IN.BOX/MSG.001", {"one"});
  t.WriteLines("MAIL/IN.BOX/MSG.002", {"two"});
  const Attachments list = {Part("ATT00001", "A.PDF")};
  mailstore::WriteAttachments(fs(), "C:\\MAIL", Message("IN.BOX", "MSG.001"), list);
  mailstore::PurgeKeeper(fs(), "C:\\MAIL", "01-15-1988", "10:30:00").Keep("IN.BOX", "MSG.001");
  const std::string kept = "C:\\MAIL\\PURGED\\19880115-103000-1\\IN.BOX\\MSG.001";
  EXPECT_EQ(mailstore::ReadAttachments(fs(), "C:\\MAIL", kept), list);
  EXPECT_FALSE(t.Exists("MAIL/ATTACHMENTS/IN.BOX"));
  const auto purged = mailstore::ListPurged(fs(), "C:\\MAIL");
  ASSERT_EQ(purged.size(), 1u);  // the record is no purged message of its own

  // Brought back under a free name, with its record under that name.
  t.WriteLines("MAIL/IN.BOX/MSG.001", {"a new one"});
  EXPECT_EQ(mailstore::RestorePurged(fs(), "C:\\MAIL", purged[0]), "MSG.003");
  EXPECT_EQ(mailstore::ReadAttachments(fs(), "C:\\MAIL", Message("IN.BOX", "MSG.003")), list);
  EXPECT_TRUE(mailstore::ReadAttachments(fs(), "C:\\MAIL", Message("IN.BOX", "MSG.001")).empty());
  EXPECT_TRUE(mailstore::ReadAttachments(fs(), "C:\\MAIL", Message("IN.BOX", "MSG.002")).empty());
  EXPECT_FALSE(t.Exists("MAIL/PURGED/19880115-103000-1"));
  EXPECT_FALSE(t.Exists("MAIL/ATTACHMENTS/PURGED"));  // emptied, its directories went too

  // Kept past its days, it goes with its files.
  mailstore::WriteAttachments(fs(), "C:\\MAIL", Message("IN.BOX", "MSG.001"),
                              {Part("ATT00002", "B.PDF")});
  mailstore::PurgeKeeper(fs(), "C:\\MAIL", "01-15-1988", "10:30:00").Keep("IN.BOX", "MSG.001");
  EXPECT_EQ(mailstore::ForgetOldPurges(fs(), "C:\\MAIL", "03-15-1988", 30), 1);
  EXPECT_FALSE(t.Exists("MAIL/PARTS/ATT00002"));
  EXPECT_FALSE(t.Exists("MAIL/PURGED/19880115-103000-1"));
  EXPECT_TRUE(t.Exists("MAIL/PARTS/ATT00001/A.PDF"));
}

TEST_F(Store, AFileIsAttachedAsACopyUnderASafeNameWithItsTypeByItsBytes) {
  const std::string folder = mailstore::NewPartsFolder(fs(), "C:\\MAIL");
  EXPECT_EQ(folder, "ATT00001");
  t.WriteBytes("HOME/report 2026.pdf", "%PDF-1.4\n1 0 obj\n<<>>\nendobj\n");
  const std::string source = t.Path("HOME/report 2026.pdf").string();
  const host::CopyBounds bounds{.most = 1000, .keepGoing = {}};
  const Attachment first =
      *mailstore::AddAttachmentFile(fs(), "C:\\MAIL", folder, source, "report 2026.pdf", bounds)
           .attachment;
  EXPECT_EQ(first.file, "PARTS\\ATT00001\\REPORT_2.PDF");
  EXPECT_EQ(first.type, "application/pdf");
  EXPECT_EQ(first.name, "report 2026.pdf");
  EXPECT_EQ(t.ReadBytes("MAIL/PARTS/ATT00001/REPORT_2.PDF"), t.ReadBytes("HOME/report 2026.pdf"));
  // The same name again is made free; the original is not touched.
  const Attachment second =
      *mailstore::AddAttachmentFile(fs(), "C:\\MAIL", folder, source, "report 2026.pdf", bounds)
           .attachment;
  EXPECT_EQ(second.file, "PARTS\\ATT00001\\REPORT~2.PDF");
  EXPECT_TRUE(t.Exists("HOME/report 2026.pdf"));
  // The next folder is the next free name.
  fs::create_directories(t.Path("MAIL/PARTS/ATT00002"));
  fs::create_directories(t.Path("MAIL/PARTS/IN041526.001"));
  EXPECT_EQ(mailstore::NewPartsFolder(fs(), "C:\\MAIL"), "ATT00003");
  // A file that is not there adds nothing.
  EXPECT_EQ(DosCodeOf([&] {
              mailstore::AddAttachmentFile(fs(), "C:\\MAIL", folder,
                                           t.Path("HOME/gone.pdf").string(), "gone.pdf", bounds);
            }),
            53);
  EXPECT_EQ(std::distance(fs::directory_iterator(t.Path("MAIL/PARTS/ATT00001")), {}), 2);
  // Nor does one larger than the bounds: nothing of it is left in the folder.
  const mailstore::AddedFile large = mailstore::AddAttachmentFile(
      fs(), "C:\\MAIL", folder, source, "report 2026.pdf", {.most = 10, .keepGoing = {}});
  EXPECT_FALSE(large.attachment);
  EXPECT_EQ(large.end, host::CopyEnd::TooLarge);
  EXPECT_EQ(std::distance(fs::directory_iterator(t.Path("MAIL/PARTS/ATT00001")), {}), 2);
}

TEST_F(Store, AForwardGetsCopiesOfItsOwnOrNone) {
  const Attachments original = {Part("IN041526.001", "A.PDF", "aaa"),
                                Part("IN041526.001", "B.PNG", "bbb")};
  fs::create_directories(t.Path("MAIL/PARTS/ATT00001"));
  const Attachments copies = mailstore::CopyAttachments(fs(), "C:\\MAIL", original);
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0].file, "PARTS\\ATT00002\\A.PDF");
  EXPECT_EQ(copies[1].name, "B.PNG");
  EXPECT_EQ(t.ReadBytes("MAIL/PARTS/ATT00002/B.PNG"), "bbb");
  EXPECT_TRUE(mailstore::CopyAttachments(fs(), "C:\\MAIL", {}).empty());

  // One file missing: nothing of the copy is left.
  fs::remove(t.Path("MAIL/PARTS/IN041526.001/B.PNG"));
  EXPECT_EQ(DosCodeOf([&] { mailstore::CopyAttachments(fs(), "C:\\MAIL", original); }), 53);
  EXPECT_FALSE(t.Exists("MAIL/PARTS/ATT00003"));
}

TEST(SafeNames, ANameBecomesAnEightThreeNameThatLeadsNowhereElse) {
  struct Case {
    const char* original;
    const char* safe;
  } cases[] = {
      {"report.pdf", "REPORT.PDF"},
      {"Quarterly Report 2026.final.docx", "QUARTERL.DOC"},
      {"../../.bashrc", "BASHRC"},
      {"C:\\WINDOWS\\system.ini", "SYSTEM.INI"},
      {"/etc/passwd", "PASSWD"},
      {"-rf.txt", "RF.TXT"},
      {"--help", "HELP"},
      {"con.txt", "CON_.TXT"},
      {"lpt1", "LPT1_"},
      {"résumé.pdf", "R_SUM.PDF"},
      {"$(reboot).sh", "REBOOT.SH"},
      {"....", "FILE"},
      {"", "FILE"},
      {".pdf", "PDF"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(mailstore::SafeFileName(c.original, "FILE"), c.safe) << c.original;
  EXPECT_EQ(mailstore::SafeFileName("a.txt", "FILE", {"A.TXT", "A~2.TXT"}), "A~3.TXT");
  EXPECT_EQ(mailstore::SafeFileName("longname.txt", "FILE", {"LONGNAME.TXT"}), "LONGNA~2.TXT");
  EXPECT_EQ(mailstore::ExtensionForType("application/pdf"), "PDF");
  EXPECT_EQ(mailstore::ExtensionForType("text/x-weird"), "TXT");
  EXPECT_EQ(mailstore::ExtensionForType("application/x-unknown"), "BIN");
}

// What a viewer is given, by the type the bytes show.
TEST(Viewing, ProgramsNeverTextAsPlainTextDocumentsAsTheyAre) {
  struct Case {
    const char* type;
    const char* viewedAs;  // "" for never shown
    bool program;
  } cases[] = {
      {"application/pdf", "application/pdf", false},
      {"image/png", "image/png", false},
      {"video/mp4", "video/mp4", false},
      {"text/html", "text/html", false},
      {"text/x-shellscript", "text/plain", false},
      {"text/x-python", "text/plain", false},
      {"application/x-sh", "text/plain", false},
      {"application/json", "text/plain", false},
      {"application/x-pie-executable", "", true},
      {"application/x-executable", "", true},
      {"application/x-dosexec", "", true},
      {"application/java-archive", "", true},
      {"application/vnd.debian.binary-package", "", true},
      {"application/octet-stream", "", false},
      {"application/x-unknown", "", false},
  };
  for (const Case& c : cases) {
    const mailstore::Viewing viewing = mailstore::ViewingFor(c.type);
    EXPECT_EQ(viewing.type, c.viewedAs) << c.type;
    EXPECT_EQ(viewing.program, c.program) << c.type;
  }
}

}  // namespace
