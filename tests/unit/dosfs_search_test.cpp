// The directory search: 43-byte records, DOS order, 8.3 names, the end and failure results.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <tuple>

#include "host/files/dosfs.h"
#include "host/files/internal/dir_search.h"
#include "support/fs_helpers.h"
#include "support/support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TestHost;

// The names a whole search returns, and its last status.
struct Scan {
  // In the order the search returned them, which the order tests compare directly; tests that
  // don't wait between creations sort them first.
  std::vector<std::string> names;
  int status = 0;
  // 255 stands for no critical error. A drive that isn't ready gives another value, so both this
  // and status must be looked at to tell how a scan ended.
  int critical = 255;
};

// Runs one search to its end: FindFirst for the first record, then FindNext until status is
// non-zero or critical leaves 255. The last result, which carries no entry, supplies the two
// codes. The guard stops after 1000 names, so a search that failed to end would show up as a wrong
// result and not as a hanging test.
Scan ScanAll(host::DosFs& dos, const std::string& pattern) {
  Scan scan;
  host::FindResult r = dos.FindFirst(pattern);
  for (int guard = 0; r.status == 0 && r.critical == 255 && guard < 1000; ++guard) {
    scan.names.push_back(host::DecodeDirRecord(r.record).name);
    // FindNext takes no argument: the place in the search is kept by the DosFs object, so a scan
    // has to be finished before the next FindFirst on the same object.
    r = dos.FindNext();
  }
  scan.status = r.status;
  scan.critical = r.critical;
  return scan;
}

using Names = std::vector<std::string>;

TEST(DirSearch, ListsInTheOrderTheEntriesWereMadeAfterDotAndDotDot) {
  TestHost t;
  fs::create_directory(t.Path("BOX"));
  const std::string dir = t.Path("BOX").string();
  // Made in an order that is neither alphabetical nor its reverse.
  for (const char* name : {"MSG2", "MSG9", "MSG1"}) {
    t.WriteBytes(std::string("BOX/") + name, "x");
    // Files made in quick succession could carry the same timestamp, and entries of one age are
    // listed by name. Without this wait MSG1 might come before MSG2 and the expected order would
    // not hold.
    testing_support::WaitUntilNewerThan(dir, dir + "/" + name);
  }
  Scan scan = ScanAll(*t.dosfs, "C:\\BOX\\*.*");
  EXPECT_EQ(scan.names, (Names{".", "..", "MSG2", "MSG9", "MSG1"}));
  // 18 is the DOS code for "no more files": the search found something and then ran out.
  EXPECT_EQ(scan.status, 18);
}

// A limited search finds the first entries of the whole search, in its order, after "." and
// "..": entries made in an order that is neither the names' nor the directory's.
TEST(DirSearch, ALimitKeepsTheFirstEntriesOfTheWholeSearch) {
  TestHost t;
  fs::create_directory(t.Path("BOX"));
  const std::string dir = t.Path("BOX").string();
  for (const char* name : {"K", "C", "X", "A", "Q", "M", "B", "Z"}) {
    t.WriteBytes(std::string("BOX/") + name, "x");
    testing_support::WaitUntilNewerThan(dir, dir + "/" + name);
  }
  const Scan all = ScanAll(*t.dosfs, "C:\\BOX\\*.*");
  ASSERT_EQ(all.names, (Names{".", "..", "K", "C", "X", "A", "Q", "M", "B", "Z"}));
  // With eight files in the box these cover no file at all, a few, exactly as many as there are,
  // and more than there are.
  for (size_t limit : {0u, 1u, 3u, 8u, 20u}) {
    SCOPED_TRACE(limit);
    Scan first;
    host::FindResult r = t.dosfs->FindFirst("C:\\BOX\\*.*", limit);
    for (; r.status == 0; r = t.dosfs->FindNext())
      first.names.push_back(host::DecodeDirRecord(r.record).name);
    // A search cut off by its limit ends like one that ran out of entries, so a caller can't tell
    // the two apart by the status.
    EXPECT_EQ(r.status, 18);
    // The limit doesn't count "." and "..". Limit 0 keeps those 2 names, limit 3 keeps 5, and
    // limit 20 would ask for 22 but is held to the 10 there are.
    const size_t kept = std::min<size_t>(2 + limit, all.names.size());
    EXPECT_EQ(first.names, Names(all.names.begin(), all.names.begin() + kept));
  }
}

TEST(DirSearch, EntriesOfOneAgeGoByName) {
  // The first numbers are equal, so the second one decides which is older. The names are set
  // against the ages: ZULU is older and must come before ALPHA, which shows that the name counts
  // only when both numbers tie.
  const host::EntryAge early{1000, 5}, late{1000, 6};
  EXPECT_TRUE(host::ListedBefore(early, "ZULU", late, "ALPHA"));
  EXPECT_FALSE(host::ListedBefore(late, "ALPHA", early, "ZULU"));
  EXPECT_TRUE(host::ListedBefore(early, "ALPHA", early, "BRAVO"));
  EXPECT_FALSE(host::ListedBefore(early, "BRAVO", early, "ALPHA"));
}

TEST(DirSearch, ListsOnly83NamesInCapitalsWithDirectoriesButNoTemporaryFiles) {
  TestHost t;
  // Two of these survive, in capitals: msg1 and Out.007. The others break the 8.3 form by a base
  // of nine characters, an extension of four, a second dot, a space, a leading dot or a dot with
  // nothing after it.
  for (const char* name : {"msg1", "Out.007", "LONGNAME9.TXT", "TOO.LONG", "A.B.C", "SP ACE",
                           ".WPOST.PAR.X1", "noext."})
    t.WriteBytes(std::string("BOX/") + name, "x");
  fs::create_directory(t.Path("BOX/Sub.Box"));
  // FIFO would be a valid 8.3 name, so its absence from the result shows that the kind of the
  // entry is checked as well as its name.
  mkfifo(t.Path("BOX/FIFO").c_str(), 0600);
  Scan scan = ScanAll(*t.dosfs, "C:\\BOX\\*.*");
  // The files were made without waiting between them, so their order by age isn't fixed. Sorting
  // makes the comparison stable, and the dot entries stay in front because '.' sorts before the
  // letters.
  std::sort(scan.names.begin(), scan.names.end());
  EXPECT_EQ(scan.names, (Names{".", "..", "MSG1", "OUT.007", "SUB.BOX"}));
}

TEST(DirSearch, ThePatternChoosesTheEntries) {
  TestHost t;
  for (const char* name : {"IN.BOX", "OUT.BOX", "SENT.BOX", "WPOST.LOG"})
    fs::create_directories(t.Path(std::string("MAIL/") + name));
  t.WriteBytes("MAIL/NOTES.BOX", "a file named like a box is listed like one");
  // The pattern is in small letters and the names in capitals: matching takes no notice of case.
  Scan boxes = ScanAll(*t.dosfs, "C:\\MAIL\\*.box");
  std::sort(boxes.names.begin(), boxes.names.end());
  // "." and ".." do not match a pattern with an extension.
  EXPECT_EQ(boxes.names, (Names{"IN.BOX", "NOTES.BOX", "OUT.BOX", "SENT.BOX"}));
  // Here ? stands for one character, so ?N fits IN but not OUT or SENT, whose bases are longer.
  EXPECT_EQ(ScanAll(*t.dosfs, "C:\\MAIL\\?N.BOX").names, Names{"IN.BOX"});
}

TEST(DirSearch, AnEmptyBoxHasOnlyDotAndDotDot) {
  TestHost t;
  fs::create_directories(t.Path("MAIL/IN.BOX"));
  Scan scan = ScanAll(*t.dosfs, "C:\\MAIL\\IN.BOX\\*.*");
  EXPECT_EQ(scan.names, (Names{".", ".."}));
  // The dot entries count as found, so an empty directory ends with 18 and not with the 2 of a
  // search that matched nothing.
  EXPECT_EQ(scan.status, 18);
}

TEST(DirSearch, NothingMatchingIsFileNotFound) {
  TestHost t;
  fs::create_directories(t.Path("MAIL"));
  Scan scan = ScanAll(*t.dosfs, "C:\\MAIL\\*.BOX");
  EXPECT_TRUE(scan.names.empty());
  // 2 is "file not found", the answer when the very first call has nothing to return. Once a
  // search has returned an entry its end is 18 instead.
  EXPECT_EQ(scan.status, 2);
  // A drive's root has no "." and "..": a scan of it for everything can find nothing.
  t.settings.drives['D'] = t.Path("MAIL").string();
  // D: points at the same empty MAIL directory. It was mapped after the DosFs object was made, so
  // the drive table has to be consulted at the time of the search.
  EXPECT_EQ(ScanAll(*t.dosfs, "D:\\*.*").status, 2);
}

TEST(DirSearch, AMissingDirectoryEndsTheSearchWithPathNotFound) {
  TestHost t;
  // 3 is "path not found". It is an ordinary status with critical still at 255, unlike a missing
  // drive root, which is reported through critical.
  host::FindResult r = t.dosfs->FindFirst("C:\\MAIL\\GONE.BOX\\*.*");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.critical, 255);
  // A failed FindFirst leaves no search to go on with, so FindNext answers "no more files" and
  // doesn't repeat the 3.
  EXPECT_EQ(t.dosfs->FindNext().status, 18);
}

TEST(DirSearch, AMissingDriveRootIsDriveNotReady) {
  TestHost t;
  t.settings.drives['B'] = t.Path("no-disk").string();
  host::FindResult r = t.dosfs->FindFirst("B:\\*.*");
  // 2 is the DOS critical error for a drive that isn't ready. The status is non-zero too, so a
  // loop that looks at the status alone also stops.
  EXPECT_EQ(r.critical, 2);
  EXPECT_NE(r.status, 0);
}

TEST(DirSearch, TheRecordHoldsTimeDateSizeAndName) {
  TestHost t;
  // 70000 is 0x11170, too large for two bytes: it is stored as 70, 11, 01, 00 in hexadecimal, so
  // the third size byte is tested as well.
  t.WriteBytes("BOX/Y2K.MSG", std::string(70000, 'z'));
  // The seconds are even on purpose: DOS times go in steps of two seconds, and 59 would come back
  // as 58.
  testing_support::SetLocalMtime(t.Path("BOX/Y2K.MSG").string(), 1999, 12, 31, 23, 59, 58);
  host::FindResult r = t.dosfs->FindFirst("C:\\BOX\\y2k.msg");
  ASSERT_EQ(r.status, 0);
  host::DirFields f = host::DecodeDirRecord(r.record);
  EXPECT_EQ(f.name, "Y2K.MSG");
  EXPECT_EQ(f.size, 70000u);
  // Years are counted from 1900 once decoded, so 2026 would be 126.
  EXPECT_EQ(f.year, 99);
  EXPECT_EQ(f.month, 12);
  EXPECT_EQ(f.day, 31);
  EXPECT_EQ(f.hour, 23);
  EXPECT_EQ(f.minute, 59);
  EXPECT_EQ(f.second, 58);
  // Size little-endian at 26-29, the name ended by a zero byte at 30.
  EXPECT_EQ(r.record[26], 70000 & 0xFF);
  EXPECT_EQ(r.record[27], (70000 >> 8) & 0xFF);
  EXPECT_EQ(r.record[28], (70000 >> 16) & 0xFF);
  EXPECT_EQ(r.record[29], 0);
  // Y2K.MSG has seven characters at 30 to 36, which puts its zero byte at 37.
  EXPECT_EQ(r.record[30 + 7], 0);
  EXPECT_EQ(r.record[21] & 0x10, 0);  // not a directory
}

TEST(DirSearch, AZeroByteFileAndADirectoryHaveSizeZero) {
  TestHost t;
  t.WriteBytes("BOX/EMPTY", "");
  fs::create_directory(t.Path("BOX/SUB"));
  host::FindResult r = t.dosfs->FindFirst("C:\\BOX\\EMPTY");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(host::DecodeDirRecord(r.record).size, 0u);
  r = t.dosfs->FindFirst("C:\\BOX\\SUB");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(host::DecodeDirRecord(r.record).size, 0u);
  // Bit 0x10 of the attribute byte at 21 marks a directory. Its size is given as 0 whatever size
  // the host reports for it.
  EXPECT_EQ(r.record[21] & 0x10, 0x10);
}

struct DateCase {
  int year, month, day, hour, minute, second;
  // Filled by position as hour, minute, second, year, month, day, size, name. The test compares
  // the first six; size and name are placeholders.
  host::DirFields expected;
};

class DirRecordDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(DirRecordDates, EncodeAndDecodeAsDosDoes) {
  const DateCase& c = GetParam();
  std::tm tm{};
  tm.tm_year = c.year - 1900;
  tm.tm_mon = c.month - 1;
  tm.tm_mday = c.day;
  tm.tm_hour = c.hour;
  tm.tm_min = c.minute;
  tm.tm_sec = c.second;
  // Lets mktime work out whether summer time applies. The record is made in local time from the
  // same zone, so the case gives the same fields wherever it runs.
  tm.tm_isdst = -1;
  host::DirFields f = host::DecodeDirRecord(host::MakeDirRecord("A", false, false, mktime(&tm), 1));
  EXPECT_EQ(f.year, c.expected.year);
  EXPECT_EQ(f.month, c.expected.month);
  EXPECT_EQ(f.day, c.expected.day);
  EXPECT_EQ(f.hour, c.expected.hour);
  EXPECT_EQ(f.minute, c.expected.minute);
  EXPECT_EQ(f.second, c.expected.second);
}

// Each row gives a local time and the fields it must decode to. An odd second loses its last bit:
// 31 is stored as 15 steps of two and comes back as 30.
INSTANTIATE_TEST_SUITE_P(
    Table, DirRecordDates,
    ::testing::Values(DateCase{1988, 3, 5, 9, 7, 30, {9, 7, 30, 88, 3, 5, 0, ""}},
                      DateCase{1980, 1, 1, 0, 0, 0, {0, 0, 0, 80, 1, 1, 0, ""}},
                      DateCase{
                          1988, 3, 5, 9, 7, 31, {9, 7, 30, 88, 3, 5, 0, ""}},  // two-second steps
                      DateCase{2026, 7, 15, 12, 0, 0, {12, 0, 0, 126, 7, 15, 0, ""}},
                      // Before 1980 DOS cannot say: the first day it can.
                      DateCase{1975, 6, 1, 10, 0, 0, {0, 0, 0, 80, 1, 1, 0, ""}}));

// The size field has 32 bits. 5 GiB cut down to them would read as 1 GiB, a believable but false
// size, so the largest value is stored instead.
TEST(DirRecord, SizesBeyondFourGigabytesStopAtTheLargest) {
  host::DirFields f =
      host::DecodeDirRecord(host::MakeDirRecord("BIG", false, false, 600000000, 5ull << 30));
  EXPECT_EQ(f.size, 0xFFFFFFFFul);
  EXPECT_EQ(f.name, "BIG");
}

TEST(DirRecord, ANameFieldWithoutZeroByteDecodesAllThirteen) {
  host::DirRecord r{};
  // Fills bytes 30 to 42, the last of the 43. With no zero byte to stop at, the decoder has to
  // stop at the end of the field.
  for (int i = 30; i < 43; ++i) r[i] = 'N';
  EXPECT_EQ(host::DecodeDirRecord(r).name, std::string(13, 'N'));
}

}  // namespace

namespace {

// Sets TZ for a test and puts the old one back.
class ZoneScope {
 public:
  explicit ZoneScope(const std::string& zone) {
    // The value is copied before setenv runs, because the pointer from getenv may no longer be
    // valid once the variable is changed.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone.c_str(), 1);
    // localtime_r isn't required to look at TZ again by itself, so each change of the variable is
    // followed by tzset, here and in the destructor.
    tzset();
  }
  ~ZoneScope() {
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  // Empty when TZ wasn't set at all. That differs from TZ set to an empty string, so the
  // destructor removes the variable in the one case and sets it in the other.
  std::optional<std::string> old_;
};

// Seconds to add to UTC for local time at t, in the zone now in force.
long Offset(time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm.tm_gmtoff;
}

// The first second of 2026 at which the zone's offset changes (0 when it never does).
time_t FirstChangeOf2026() {
  const time_t start = 1767225600;  // 2026-01-01 00:00 UTC
  time_t low = start;
  // Steps through the year a day at a time, with low as the latest moment known to have the old
  // offset. The first day that differs encloses the change and is then halved down to one second.
  for (time_t day = start + 86400; day < start + 366 * 86400; day += 86400) {
    if (Offset(day) == Offset(low)) {
      low = day;
      continue;
    }
    time_t high = day;  // the offset changes in (low, high]
    // Offset(low) is the old offset throughout and Offset(high) isn't. Each round halves the gap,
    // so a day of 86400 seconds takes about 17 rounds, and high ends as the first second of the
    // new offset.
    while (high - low > 1) {
      const time_t mid = low + (high - low) / 2;
      (Offset(mid) == Offset(low) ? low : high) = mid;
    }
    return high;
  }
  return 0;
}

}  // namespace

// The listing converts a file time to local time once a minute and works out the other
// seconds of that minute; around a change of the zone's offset every record must still give
// the local time of its own file.
TEST(DirSearch, DatesAroundAChangeOfTheZonesOffsetAreEachFilesLocalTime) {
  // Picked for their differences: a whole-hour change, an offset with a half hour in it, a change
  // of only 30 minutes, a zone whose time counts leap seconds so that its minutes don't begin at
  // multiples of 60, and one with no change.
  for (const std::string zone : {"Europe/London", "America/St_Johns", "Australia/Lord_Howe",
                                 "right/Europe/Berlin", "Asia/Kathmandu"}) {
    SCOPED_TRACE(zone);
    // The zones that count leap seconds come in a package of their own on newer systems.
    if (zone.starts_with("right/") && !fs::exists("/usr/share/zoneinfo/" + zone)) continue;
    const ZoneScope scope(zone);
    // Has to follow the ZoneScope, since the search reads offsets in the zone that is in force.
    const time_t change = FirstChangeOf2026();
    if (zone != "Asia/Kathmandu") {
      ASSERT_NE(change, 0) << "no zone data for " << zone;
    }
    const time_t around = change ? change : 1782864000;  // a summer's day for a fixed zone
    TestHost t;
    fs::create_directory(t.Path("BOX"));
    std::map<std::string, time_t> times;
    int n = 0;
    // Pairs on both sides of the minute boundaries next to the change: -1 and 0 are a second apart
    // but have different offsets, while 0, 1, 2, 30 and 59 can share one converted minute.
    for (int delta : {-3600, -61, -60, -59, -31, -2, -1, 0, 1, 2, 30, 59, 60, 61, 3599}) {
      const std::string name = "F" + std::to_string(++n);
      t.WriteBytes("BOX/" + name, "x");
      const timespec when[2] = {{0, UTIME_OMIT}, {around + delta, 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, t.Path("BOX/" + name).c_str(), when, 0), 0);
      times[name] = around + delta;
    }
    const host::Listing listing = host::ListDirectory(t.Path("BOX").string(), "*.*", false);
    // No "." or ".." is among these records, so their number must equal the files made.
    ASSERT_EQ(listing.records.size(), times.size());
    for (const host::DirRecord& record : listing.records) {
      const host::DirFields got = host::DecodeDirRecord(record);
      // The expected fields are made for this one file from its own time, so a wrong value carried
      // over from another file in the same minute shows as a difference.
      const host::DirFields want =
          host::DecodeDirRecord(host::MakeDirRecord(got.name, false, false, times[got.name], 1));
      SCOPED_TRACE(got.name);
      EXPECT_EQ(std::tie(got.year, got.month, got.day, got.hour, got.minute, got.second),
                std::tie(want.year, want.month, want.day, want.hour, want.minute, want.second));
    }
    if (change) {
      // The fixture does cross the change: a second apart, the clock jumps.
      const host::DirFields before =
          host::DecodeDirRecord(host::MakeDirRecord("A", false, false, change - 1, 1));
      const host::DirFields after =
          host::DecodeDirRecord(host::MakeDirRecord("A", false, false, change, 1));
      EXPECT_NE(before.hour * 60 + before.minute, after.hour * 60 + after.minute);
    }
  }
}

TEST(DirSearch, DatesBeyondWhatDosHoldsAreItsFirstAndLastEvenWithinOneMinute) {
  // The expected dates below are written out in full, so the zone has to be fixed.
  const ZoneScope scope("UTC");
  TestHost t;
  fs::create_directory(t.Path("BOX"));
  // Two files of each minute, so that the second one's stamp comes from the minute's.
  const std::map<std::string, time_t> times = {{"OLD1", 170856010},   // 1975-06-01 12:00:10
                                               {"OLD2", 170856047},   // 1975-06-01 10:00:47
                                               {"NEW1", 4418532010},  // 2110-01-07 10:00:10
                                               {"NEW2", 4418532047},
                                               {"NOW1", 1782864010},  // 2026-07-01 00:00:10
                                               {"NOW2", 1782864047}};
  for (const auto& [name, when] : times) {
    t.WriteBytes("BOX/" + name, "x");
    const timespec stamp[2] = {{0, UTIME_OMIT}, {when, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, t.Path("BOX/" + name).c_str(), stamp, 0), 0);
  }
  const host::Listing listing = host::ListDirectory(t.Path("BOX").string(), "*.*", false);
  ASSERT_EQ(listing.records.size(), times.size());
  std::map<std::string, std::string> got;
  for (const host::DirRecord& record : listing.records) {
    const host::DirFields f = host::DecodeDirRecord(record);
    got[f.name] = std::to_string(f.year + 1900) + "-" + std::to_string(f.month) + "-" +
                  std::to_string(f.day) + " " + std::to_string(f.hour) + ":" +
                  std::to_string(f.minute) + ":" + std::to_string(f.second);
  }
  // The limits must hold for each file, not just for the minute: adding OLD2's 47 seconds to a
  // minute already moved to 1980 would give 0:0:46. The last year is 2107 because DOS keeps seven
  // bits counted from 1980. NOW2 lies within the range and just loses its odd second.
  EXPECT_EQ(got, (std::map<std::string, std::string>{{"OLD1", "1980-1-1 0:0:0"},
                                                     {"OLD2", "1980-1-1 0:0:0"},
                                                     {"NEW1", "2107-12-31 23:59:58"},
                                                     {"NEW2", "2107-12-31 23:59:58"},
                                                     {"NOW1", "2026-7-1 0:0:10"},
                                                     {"NOW2", "2026-7-1 0:0:46"}}));
}
