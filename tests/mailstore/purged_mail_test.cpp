// The safety net under purging: messages kept in DataPath\PURGED where no box list or scan
// sees them, listed newest first, brought back without replacing a file, and forgotten after
// their days.
#include "mailstore/purged_mail.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/fs_helpers.h"
#include "support/support.h"

namespace {

namespace fs = std::filesystem;
using mailstore::PurgedMessage;

class PurgedMail : public ::testing::Test {
 protected:
  PurgedMail() {
    for (const char* box : {"IN.BOX", "OUT.BOX", "WORK.BOX"})
      fs::create_directories(t.Path(std::string("MAIL/") + box));
  }
  host::DosFs& Fs() { return *t.dosfs; }
  // Every call builds its own PurgeKeeper and is therefore a purge of its own. The default date
  // and time give the directory name 19880115-103000-1 that several tests spell out.
  void Keep(const std::string& box, const std::string& name, const std::string& date = "01-15-1988",
            const std::string& time = "10:30:00") {
    mailstore::PurgeKeeper(Fs(), "C:\\MAIL", date, time).Keep(box, name);
  }
  // The names the directory search lists for a pattern.
  std::vector<std::string> Listed(const std::string& pattern) {
    std::vector<std::string> names;
    // Byte 30 of a DOS search record is the first character of the name, so the test on it drops
    // the "." and ".." entries.
    for (auto found = Fs().FindFirst(pattern); found.status == 0; found = Fs().FindNext())
      if (found.record[30] != '.') names.push_back(host::DecodeDirRecord(found.record).name);
    return names;
  }
  // Joins purge, box and name into one string so that a single comparison checks both the content
  // and the order of the list.
  std::vector<std::string> Kept() {
    std::vector<std::string> kept;
    for (const PurgedMessage& m : mailstore::ListPurged(Fs(), "C:\\MAIL"))
      kept.push_back(m.purge + " " + m.box + " " + m.name);
    return kept;
  }
  testing_support::TestHost t;
};

TEST_F(PurgedMail, AKeptMessageLeavesItsBoxForAPlaceNoSearchLists) {
  t.WriteBytes("MAIL/IN.BOX/MSG1", "From:   BOB\r\nbytes kept whole\r\n");
  t.WriteBytes("MAIL/IN.BOX/MSG2", "stays");
  Keep("IN.BOX", "MSG1");
  EXPECT_EQ(Listed("C:\\MAIL\\IN.BOX\\*.*"), std::vector<std::string>{"MSG2"});
  EXPECT_EQ(Listed("C:\\MAIL\\*.BOX"), (std::vector<std::string>{"IN.BOX", "OUT.BOX", "WORK.BOX"}));
  // 19880115-103000-1 has 17 characters without a dot, and a DOS name allows 8 there, so the
  // search passes over the directory although it exists on the disk.
  EXPECT_TRUE(Listed("C:\\MAIL\\PURGED\\*.*").empty()) << "the purge's name is no DOS name";
  EXPECT_EQ(t.ReadBytes("MAIL/PURGED/19880115-103000-1/IN.BOX/MSG1"),
            "From:   BOB\r\nbytes kept whole\r\n");

  auto kept = mailstore::ListPurged(Fs(), "C:\\MAIL");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].purge, "19880115-103000-1");
  EXPECT_EQ(kept[0].date, "01-15-1988");
  EXPECT_EQ(kept[0].time, "10:30:00");
  EXPECT_EQ(kept[0].box, "IN.BOX");
  EXPECT_EQ(kept[0].name, "MSG1");
  // 13 bytes for the first line and 18 for the second, both counted with their CR and LF.
  EXPECT_EQ(kept[0].size, 31u);
}

TEST_F(PurgedMail, EachPurgeHasItsOwnDirectoryAndTheNewestIsListedFirst) {
  for (const char* name : {"A1", "A2", "B1", "C1"})
    t.WriteBytes(std::string("MAIL/IN.BOX/") + name, "x");
  t.WriteBytes("MAIL/WORK.BOX/W1", "x");
  t.WriteBytes("MAIL/WORK.BOX/W2", "x");
  Keep("IN.BOX", "A1", "01-15-1988", "10:30:00");
  // The same date and time do not share a directory: the last part of the name counts up, so A2
  // goes to 19880115-103000-2.
  Keep("IN.BOX", "A2", "01-15-1988", "10:30:00");  // the same second
  {
    // One keeper used for several messages puts them all in one directory, even when they come
    // from different boxes.
    mailstore::PurgeKeeper box(Fs(), "C:\\MAIL", "02-01-1988", "09:00:05");  // a whole box
    box.Keep("WORK.BOX", "W2");
    box.Keep("WORK.BOX", "W1");
    box.Keep("IN.BOX", "B1");
  }
  // Purged last but dated earliest: the list follows the date and time of the purge, not the order
  // in which the purges were made.
  Keep("IN.BOX", "C1", "12-31-1987", "23:59:59");
  fs::create_directories(t.Path("MAIL/PURGED/NOTES"));  // no purge's: left out
  // Within a purge the order is by box and then by name, so W1 precedes W2 although W2 was kept
  // first. For two purges of the same second the higher number comes first.
  EXPECT_EQ(Kept(), (std::vector<std::string>{
                        "19880201-090005-1 IN.BOX B1", "19880201-090005-1 WORK.BOX W1",
                        "19880201-090005-1 WORK.BOX W2", "19880115-103000-2 IN.BOX A2",
                        "19880115-103000-1 IN.BOX A1", "19871231-235959-1 IN.BOX C1"}));
}

TEST_F(PurgedMail, NothingPurgedListsNothing) {
  // The first check runs without a PURGED directory, the second with an empty one; neither is an
  // error.
  EXPECT_TRUE(mailstore::ListPurged(Fs(), "C:\\MAIL").empty());
  fs::create_directories(t.Path("MAIL/PURGED"));
  EXPECT_TRUE(mailstore::ListPurged(Fs(), "C:\\MAIL").empty());
}

TEST_F(PurgedMail, AMessageThatCannotBeKeptStaysInItsBox) {
  t.WriteBytes("MAIL/IN.BOX/MSG1", "x");
  // A plain file named PURGED stops the directory from being made, so the move fails and the
  // message must still be in its box.
  t.WriteBytes("MAIL/PURGED", "a file where the directory would go");
  EXPECT_NE(testing_support::DosCodeOf([&] { Keep("IN.BOX", "MSG1"); }), 0);
  EXPECT_TRUE(t.Exists("MAIL/IN.BOX/MSG1"));
  // Patterns and the empty name are refused as bad names; a pattern is not expanded to the
  // messages it would match.
  for (const char* name : {"*.*", "MSG?", ""})
    EXPECT_EQ(testing_support::DosCodeOf([&] { Keep("IN.BOX", name); }), host::dos::kBadFileName)
        << name;
}

TEST_F(PurgedMail, ARestoredMessageGoesBackAndNeverReplacesAFile) {
  // When the name is taken, the number in the extension counts up to the first free one: with .003
  // and .004 present the message returns as .005. After 999 comes 000, and an extension that is no
  // number, such as ABC, is replaced starting at 001.
  struct Case {
    const char* name;
    std::vector<std::string> taken;  // names already in the box again
    const char* restoredAs;
  };
  const std::vector<Case> cases = {
      {"IN011526.003", {}, "IN011526.003"},
      {"IN011526.003", {"IN011526.003"}, "IN011526.004"},
      {"IN011526.003", {"IN011526.003", "IN011526.004"}, "IN011526.005"},
      {"OUT.999", {"OUT.999"}, "OUT.000"},
      {"NOTE.ABC", {"NOTE.ABC"}, "NOTE.001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " restored as " + c.restoredAs);
    const std::string box = "MAIL/IN.BOX/";
    t.WriteBytes(box + c.name, "the purged one");
    Keep("IN.BOX", c.name);
    // These files must be written after Keep has moved the purged message away, since one of them
    // has the same name and would overwrite it.
    for (const auto& name : c.taken) t.WriteBytes(box + name, "arrived since: " + name);
    auto kept = mailstore::ListPurged(Fs(), "C:\\MAIL");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(mailstore::RestorePurged(Fs(), "C:\\MAIL", kept[0]), c.restoredAs);
    EXPECT_EQ(t.ReadBytes(box + c.restoredAs), "the purged one");
    for (const auto& name : c.taken) EXPECT_EQ(t.ReadBytes(box + name), "arrived since: " + name);
    EXPECT_TRUE(mailstore::ListPurged(Fs(), "C:\\MAIL").empty());
    EXPECT_FALSE(t.Exists("MAIL/PURGED/19880115-103000-1")) << "its emptied purge goes";
    // Empties the box so that files of this case do not count as taken names in the next.
    fs::remove_all(t.Path("MAIL/IN.BOX"));
    fs::create_directories(t.Path("MAIL/IN.BOX"));
  }
}

TEST_F(PurgedMail, AMessageOfABoxPurgedWholeBringsItsBoxBack) {
  t.WriteBytes("MAIL/WORK.BOX/W1", "one");
  t.WriteBytes("MAIL/WORK.BOX/W2", "two");
  {
    mailstore::PurgeKeeper purge(Fs(), "C:\\MAIL", "01-15-1988", "10:30:00");
    purge.Keep("WORK.BOX", "W1");
    purge.Keep("WORK.BOX", "W2");
  }
  // RmDir removes an empty directory only, so both messages must have left the box first. The
  // restore below then has to create WORK.BOX again.
  Fs().RmDir("C:\\MAIL\\WORK.BOX");
  auto kept = mailstore::ListPurged(Fs(), "C:\\MAIL");
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(mailstore::RestorePurged(Fs(), "C:\\MAIL", kept[1]), "W2");
  EXPECT_EQ(t.ReadBytes("MAIL/WORK.BOX/W2"), "two");
  // W1 is still in the purge, so its directory stays after W2 has been taken out.
  EXPECT_EQ(Kept(), std::vector<std::string>{"19880115-103000-1 WORK.BOX W1"});
}

TEST_F(PurgedMail, APurgeIsForgottenOnlyAfterItsDays) {
  // A purge is kept while its age is at most the given days. From 01-15 to 02-14 is 30 days, so it
  // stays; on 02-15 it is 31 and goes. With 0 days a purge of the same day stays and yesterday's
  // goes. A today before the purge date, or one that is no date, removes nothing.
  struct Case {
    const char* purged;
    const char* today;
    int days;
    bool kept;
  };
  const Case cases[] = {
      {"01-15-1988", "01-15-1988", 30, true},  {"01-15-1988", "02-14-1988", 30, true},
      {"01-15-1988", "02-15-1988", 30, false}, {"12-20-1987", "01-19-1988", 30, true},
      {"12-20-1987", "01-20-1988", 30, false}, {"01-15-1988", "01-15-1988", 0, true},
      {"01-14-1988", "01-15-1988", 0, false},  {"01-15-1988", "01-14-1988", 30, true},
      {"01-15-1988", "not a date", 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.purged) + " on " + c.today + ", " + std::to_string(c.days));
    t.WriteBytes("MAIL/IN.BOX/MSG1", "x");
    Keep("IN.BOX", "MSG1", c.purged, "10:30:00");
    // The return value is the number of purges removed.
    EXPECT_EQ(mailstore::ForgetOldPurges(Fs(), "C:\\MAIL", c.today, c.days), c.kept ? 0 : 1);
    EXPECT_EQ(mailstore::ListPurged(Fs(), "C:\\MAIL").size(), c.kept ? 1u : 0u);
    // Clears a purge that was kept, so that the next case starts with none and its counts hold.
    fs::remove_all(t.Path("MAIL/PURGED"));
  }
}

}  // namespace
