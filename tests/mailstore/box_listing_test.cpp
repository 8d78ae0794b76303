// Listing a directory whole, the boxes under the data directory and the files of a box, and
// the scan's 47-byte record of an entry.
#include "mailstore/box_listing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "mailstore/boxes.h"
#include "mailstore/dir_listing.h"
#include "mailstore/scan_envelope.h"
#include "support/support.h"

namespace {

namespace fs = std::filesystem;

// Names come back in the order the listing holds its records, so comparing them checks the order
// as well as the contents.
std::vector<std::string> Names(const mailstore::DirListing& listing) {
  std::vector<std::string> names;
  for (const host::DirRecord& r : listing.records) names.push_back(host::DecodeDirRecord(r).name);
  return names;
}

class Listing : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so no test sees another's files. A file written
  // as "MAIL/IN.BOX/A" is the one the mail code finds as C:\MAIL\IN.BOX\A.
  testing_support::TestHost t;
};

TEST_F(Listing, TheDirectorysOwnEntriesAreLeftOut) {
  t.WriteBytes("MAIL/IN.BOX/A", "12345");
  t.WriteBytes("MAIL/IN.BOX/B", "");
  fs::create_directories(t.Path("MAIL/IN.BOX/SUB"));
  const mailstore::DirListing listing =
      mailstore::ListDirectory(t.host->fs, "C:\\MAIL\\IN.BOX\\*.*");
  EXPECT_EQ(listing.critical, 255);
  EXPECT_EQ(listing.status, 18);  // no more files
  EXPECT_EQ(Names(listing), (std::vector<std::string>{"A", "B", "SUB"}));
  // A box's files leave the directory out.
  const std::vector<mailstore::BoxFile> files = mailstore::FilesOf(listing);
  // SUB is in the listing but is no file, and B counts although it is empty. The assertion stops
  // the test here if the count is wrong, since the next lines index into the vector.
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].name, "A");
  EXPECT_EQ(files[0].size, 5u);
}

TEST_F(Listing, ItStopsAtItsCapacity) {
  for (const char* name : {"M1", "M2", "M3"}) t.WriteBytes(std::string("MAIL/IN.BOX/") + name, "x");
  const mailstore::DirListing listing =
      mailstore::ListDirectory(t.host->fs, "C:\\MAIL\\IN.BOX\\*.*", 2);
  EXPECT_EQ(Names(listing), (std::vector<std::string>{"M1", "M2"}));
  // With room for two of three entries the listing ends because it is full, so the status stays 0
  // and not the 18 of a search that ran out.
  EXPECT_EQ(listing.status, 0);
  EXPECT_EQ(listing.matching, 3u) << "the directory's entries past the capacity are counted";
  // The count is of what the pattern matches, not of all the directory holds: a plain name among
  // three files gives 1.
  EXPECT_EQ(mailstore::ListDirectory(t.host->fs, "C:\\MAIL\\IN.BOX\\M2").matching, 1u);
}

// The newest entries, in the search's order all the same, whatever order the directory offers
// them in (made here by name, so that entries of one age sort as they were made).
TEST_F(Listing, PastItsCapacityItCanKeepTheNewest) {
  std::vector<std::string> made;
  // The zero-padded numbers make the order of names the order of making, so the vector is also the
  // expected order of the search.
  for (int n = 0; n < 300; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "M%04d", n);
    t.WriteBytes(std::string("MAIL/IN.BOX/") + name, "x");
    made.push_back(name);
  }
  // The capacities lie well below, just below, at and above the 300 files. Keeping the last with a
  // capacity of 7 gives M0293 to M0299, still ascending; 1000 is limited to the 300 there are.
  for (std::size_t capacity : {1u, 7u, 299u, 300u, 1000u}) {
    SCOPED_TRACE(capacity);
    const mailstore::DirListing listing = mailstore::ListDirectory(
        t.host->fs, "C:\\MAIL\\IN.BOX\\*.*", capacity, host::SearchKeeps::Last);
    const std::size_t kept = std::min<std::size_t>(capacity, made.size());
    EXPECT_EQ(Names(listing),
              std::vector<std::string>(made.end() - static_cast<long>(kept), made.end()));
    EXPECT_EQ(listing.matching, 300u);
    // Without the last argument the same capacity keeps the other end: 7 gives M0000 to M0006.
    const mailstore::DirListing first =
        mailstore::ListDirectory(t.host->fs, "C:\\MAIL\\IN.BOX\\*.*", capacity);
    EXPECT_EQ(Names(first),
              std::vector<std::string>(made.begin(), made.begin() + static_cast<long>(kept)));
  }
}

TEST_F(Listing, NothingMatchedAndAMissingDirectoryAreToldApart) {
  fs::create_directories(t.Path("MAIL/IN.BOX"));
  EXPECT_EQ(mailstore::ListDirectory(t.host->fs, "C:\\MAIL\\*.BOX").records.size(), 1u);
  // An existing directory with no match gives 2, a missing directory gives 3. Both listings are
  // empty, so only the status tells them apart.
  EXPECT_EQ(mailstore::ListDirectory(t.host->fs, "C:\\MAIL\\IN.BOX\\X*.*").status, 2);
  const std::string missing = "C:\\MAIL\\GONE.BOX\\*.*";
  EXPECT_EQ(mailstore::ListDirectory(t.host->fs, missing).status, 3);
  // The listing of a box's files has no status to return, so a missing directory arrives as an
  // exception. The failure after the call catches the case where nothing is thrown.
  try {
    mailstore::ListBoxFiles(t.host->fs, "C:\\MAIL\\GONE.BOX");
    ADD_FAILURE() << "no error";
  } catch (const host::DosError& e) {
    EXPECT_EQ(e.code, host::dos::kPathNotFound);
  }
}

TEST_F(Listing, TheBoxesAreTheDirectoriesNamedBox) {
  fs::create_directories(t.Path("MAIL/IN.BOX"));
  fs::create_directories(t.Path("MAIL/WORK.BOX"));
  // The name fits the pattern of a box, so only its being a file keeps it out of the result.
  t.WriteBytes("MAIL/FILE.BOX", "a file, not a box");
  EXPECT_EQ(mailstore::ListBoxes(t.host->fs, "C:\\MAIL"),
            (std::vector<std::string>{"IN.BOX", "WORK.BOX"}));
}

TEST_F(Listing, AnEntryRecordHoldsTheSizeTwiceAndDecodesBack) {
  // 70000 needs more than 16 bits: a size cut to two bytes would decode as 4464.
  t.WriteBytes("MAIL/IN.BOX/MSG1", std::string(70000, 'x'));
  const mailstore::DirListing listing =
      mailstore::ListDirectory(t.host->fs, "C:\\MAIL\\IN.BOX\\*.*");
  ASSERT_EQ(listing.records.size(), 1u);
  const std::string record = mailstore::EntryRecord(listing.records[0]);
  // The length must hold before the slices are taken, as substr throws when its start lies past
  // the end.
  ASSERT_EQ(record.size(), mailstore::kEntryRecordSize);
  EXPECT_EQ(record.substr(0, 4), record.substr(30, 4));
  const host::DirFields fields = mailstore::DecodeEntryRecord(record);
  EXPECT_EQ(fields.name, "MSG1");
  EXPECT_EQ(fields.size, 70000u);
}

TEST(BoxNames, TheFixedBoxesAreKnownInAnyCaseAndTheSentBoxesAsSpelled) {
  EXPECT_TRUE(mailstore::IsFixedBox("in.box"));
  EXPECT_TRUE(mailstore::IsFixedBox("SENT.BOX"));
  EXPECT_FALSE(mailstore::IsFixedBox("WORK.BOX"));
  EXPECT_TRUE(mailstore::ListsRecipients("OUT.BOX"));
  EXPECT_TRUE(mailstore::ListsRecipients("SENT.BOX"));
  // The same spelling in small letters is refused here, while the fixed boxes above match in
  // either case.
  EXPECT_FALSE(mailstore::ListsRecipients("out.box"));
  EXPECT_FALSE(mailstore::ListsRecipients("IN.BOX"));
  EXPECT_EQ(mailstore::MessagePath("C:\\MAIL", "IN.BOX", "MSG1"), "C:\\MAIL\\IN.BOX\\MSG1");
}

TEST_F(Listing, TheScanEnvelopeEndsAtTheFirstSubjectLine) {
  // The second "From: " line replaces the first, and the one after the subject is not reached. Its
  // 40 characters fit the width of 80 passed below, so the cut to 30 is the name's own limit.
  t.WriteLines("MAIL/IN.BOX/M", {"From:   early", "To:     me", "From:   " + std::string(40, 'S'),
                                 "Subj:   lunch", "From:   after the subject"});
  host::DosDirectory box(t.host->fs, "C:\\MAIL\\IN.BOX");
  const mailstore::ScanEnvelope e = mailstore::ReadScanEnvelope(box, "M", 80, "From: ");
  EXPECT_EQ(e.name, std::string(30, 'S'));
  EXPECT_EQ(e.subject, "lunch");
  // The label passed in chooses the line the name is taken from, so one reader serves senders and
  // recipients.
  EXPECT_EQ(mailstore::ReadScanEnvelope(box, "M", 80, "To: ").name, "me");
  EXPECT_THROW(mailstore::ReadScanEnvelope(box, "NONE", 80, "From: "), host::DosError);
}

}  // namespace
