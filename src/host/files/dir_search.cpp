#include "host/files/internal/dir_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <string_view>
#include <vector>

#include "host/files/dos_names.h"
#include "host/files/internal/dos_path.h"
#include "host/files/internal/helper_threads.h"

namespace host {
namespace {

constexpr unsigned char kAttrReadOnly = 0x01;
constexpr unsigned char kAttrDirectory = 0x10;
constexpr unsigned char kAttrArchive = 0x20;

// An entry of the listing, kept until the search knows which entries come first. Plain data
// (a name of 8.3 fits in it), so that choosing among many entries only copies bytes.
struct Candidate {
  EntryAge age;
  std::array<char, 12> name{};
  unsigned char length = 0;
  bool directory = false, readOnly = false;
  long long mtime = 0;
  unsigned long long size = 0;
  std::string_view Name() const { return {name.data(), length}; }
};

// A type rather than a function, so that the sort and the heap compare inline.
struct ComesFirst {
  bool operator()(const Candidate& a, const Candidate& b) const {
    return ListedBefore(a.age, a.Name(), b.age, b.Name());
  }
};

void PutWord(DirRecord& r, size_t at, unsigned value) {
  r[at] = static_cast<unsigned char>(value & 0xFF);
  r[at + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

constexpr unsigned kStatxMask = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_BTIME;

// The status of `name` in the directory open as `dirFd` (AT_FDCWD: a path from here).
bool StatOf(int dirFd, const char* name, struct statx& st) {
  return statx(dirFd, name, 0, kStatxMask, &st) == 0;
}

EntryAge AgeFrom(const struct statx& st) {
  const statx_timestamp& t = (st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_mtime;
  return {t.tv_sec, static_cast<long>(t.tv_nsec)};
}

// The candidate of an entry whose name fits 8.3.
Candidate CandidateFrom(std::string_view name, const struct statx& st) {
  Candidate c;
  c.age = AgeFrom(st);
  c.length = static_cast<unsigned char>(std::min(name.size(), c.name.size()));
  std::copy_n(name.begin(), c.length, c.name.begin());
  c.mtime = st.stx_mtime.tv_sec;
  c.directory = S_ISDIR(st.stx_mode);
  c.readOnly = (st.stx_mode & S_IWUSR) == 0;
  c.size = c.directory ? 0 : st.stx_size;
  return c;
}

// Keeps the `limit` entries that come first (or last) in the search's order, however many the
// directory holds. Once `limit` are kept they form a heap whose top is the one to give up
// first, and a later entry takes its place only when it is wanted more; so memory stays that
// of the table, the same for a directory just past it and for one a hundred times its size.
class KeptEntries {
 public:
  KeptEntries(size_t limit, SearchKeeps keeps)
      : limit_(limit), wanted_{keeps == SearchKeeps::Last} {
    if (limit_ <= 4096) entries_.reserve(limit_);
  }
  void Offer(const Candidate& c) {
    if (entries_.size() < limit_) {
      // Grown by doubling as usual, but never past the limit.
      if (entries_.size() == entries_.capacity())
        entries_.reserve(std::min(limit_, std::max<size_t>(16, 2 * entries_.capacity())));
      entries_.push_back(c);
      if (entries_.size() == limit_) std::make_heap(entries_.begin(), entries_.end(), wanted_);
      return;
    }
    if (limit_ == 0 || !wanted_(c, entries_.front())) return;
    std::pop_heap(entries_.begin(), entries_.end(), wanted_);
    entries_.back() = c;
    std::push_heap(entries_.begin(), entries_.end(), wanted_);
  }
  // The entries kept, first to last.
  std::vector<Candidate> Take() {
    std::sort(entries_.begin(), entries_.end(), ComesFirst{});
    return std::move(entries_);
  }

 private:
  // Whether `a` is kept rather than `b`: with the first entries kept, the one that comes first.
  struct WantedMore {
    bool lastOnes;
    bool operator()(const Candidate& a, const Candidate& b) const {
      return lastOnes ? ComesFirst{}(b, a) : ComesFirst{}(a, b);
    }
  };
  size_t limit_;
  WantedMore wanted_;
  std::vector<Candidate> entries_;
};

// Entries the directory's reading has found, to be examined together: a directory of many is
// examined on a few threads, a batch at a time, so that memory stays that of a batch.
class EntryBatch {
 public:
  static constexpr size_t kSize = 1024;
  // Fewer are examined on the calling thread alone: starting helpers costs about as much as
  // examining 150 entries, and a box the scan's table holds whole (350) gains next to nothing.
  static constexpr size_t kFewestShared = 512;

  bool Full() const { return found_.size() == kSize; }
  void Add(std::string_view name) {
    Found& f = found_.emplace_back();
    std::copy_n(name.begin(), std::min(name.size(), f.name.size() - 1), f.name.begin());
  }
  // Examines every entry added since the last time; offers the regular files and
  // directories to `kept`, counting them in `matching`.
  void Examine(int dirFd, KeptEntries& kept, size_t& matching) {
    auto part = [&](size_t begin, size_t end) {
      for (size_t i = begin; i < end; ++i) {
        Found& f = found_[i];
        struct statx st;
        // Gone, or a dangling link; or neither a regular file nor a directory.
        f.keep = StatOf(dirFd, f.name.data(), st) && (S_ISREG(st.stx_mode) || S_ISDIR(st.stx_mode));
        if (f.keep) f.candidate = CandidateFrom(f.name.data(), st);
      }
    };
    if (found_.size() < kFewestShared) {
      part(0, found_.size());
    } else {
      RunInParts(found_.size(), part);
    }
    for (const Found& f : found_) {
      if (!f.keep) continue;
      kept.Offer(f.candidate);
      ++matching;
    }
    found_.clear();
  }

 private:
  struct Found {
    std::array<char, 13> name{};  // an 8.3 name and its zero byte
    bool keep = false;
    Candidate candidate;
  };
  std::vector<Found> found_;
};

}  // namespace

bool AgeOf(const std::string& hostPath, EntryAge& age) {
  struct statx st;
  if (!StatOf(AT_FDCWD, hostPath.c_str(), st)) return false;
  age = AgeFrom(st);
  return true;
}

namespace {

// A local time as DOS keeps it: a time word (hours, minutes, seconds / 2) and a date word
// (years since 1980, month, day).
struct DosStamp {
  unsigned time = 0, date = 0;
  bool clamped = false;  // the year was outside 1980 to 2107, and the stamp is that end's
};

DosStamp StampOf(std::tm tm) {
  DosStamp stamp;
  int year = tm.tm_year + 1900;
  if (year < 1980) {
    tm = std::tm{};
    year = 1980, tm.tm_mon = 0, tm.tm_mday = 1;
    stamp.clamped = true;
  } else if (year > 2107) {
    year = 2107, tm.tm_mon = 11, tm.tm_mday = 31, tm.tm_hour = 23, tm.tm_min = 59, tm.tm_sec = 59;
    stamp.clamped = true;
  }
  const int second = std::min(tm.tm_sec, 59);  // a leap second shows as :58
  stamp.time = static_cast<unsigned>(tm.tm_hour << 11 | tm.tm_min << 5 | second / 2);
  stamp.date = static_cast<unsigned>((year - 1980) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
  return stamp;
}

// Fills `r` (all zeros) as the search record of an entry whose modification time is stamped
// `stamp`.
void FillRecord(DirRecord& r, std::string_view name, bool isDirectory, bool readOnly,
                DosStamp stamp, unsigned long long size) {
  r[21] = static_cast<unsigned char>((isDirectory ? kAttrDirectory : kAttrArchive) |
                                     (readOnly ? kAttrReadOnly : 0));
  PutWord(r, 22, stamp.time);
  PutWord(r, 24, stamp.date);
  const unsigned long long clamped = std::min<unsigned long long>(size, 0xFFFFFFFFull);
  for (int i = 0; i < 4; ++i) r[26 + i] = static_cast<unsigned char>((clamped >> (8 * i)) & 0xFF);
  const size_t length = std::min<size_t>(name.size(), 12);
  for (size_t i = 0; i < length; ++i) {
    const char c = name[i];
    r[30 + i] = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
}

std::tm LocalTime(long long seconds) {
  const time_t t = static_cast<time_t>(seconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

// Local DOS stamps of file times, for a listing. A zone changes its offset only at the start
// of a minute (every change since 1980 in the zone database falls on one), so the stamp of a
// minute's first second gives every second of that minute: a box whose messages came in
// one batch asks the zone once, not once a message. A zone whose minutes do not start at
// second 0 (leap seconds counted, or an old local mean time) is asked every time.
class LocalMinutes {
 public:
  DosStamp Of(long long seconds) {
    if (!known_ || seconds < minuteStart_ || seconds - minuteStart_ >= 60) {
      known_ = true;
      minuteStart_ = (seconds / 60 - (seconds % 60 < 0 ? 1 : 0)) * 60;
      const std::tm start = LocalTime(minuteStart_);
      startsAtZero_ = start.tm_sec == 0;
      start_ = StampOf(start);
    }
    if (!startsAtZero_) return StampOf(LocalTime(seconds));
    DosStamp stamp = start_;
    if (!stamp.clamped) stamp.time += static_cast<unsigned>(seconds - minuteStart_) / 2;
    return stamp;
  }

 private:
  bool known_ = false, startsAtZero_ = false;
  long long minuteStart_ = 0;  // the first second of the minute last asked for
  DosStamp start_;
};

// Adds the search record of a candidate, made where it is kept.
void AddRecord(std::vector<DirRecord>& records, const Candidate& c, LocalMinutes& local) {
  FillRecord(records.emplace_back(), c.Name(), c.directory, c.readOnly, local.Of(c.mtime), c.size);
}

}  // namespace

DirRecord MakeDirRecord(std::string_view name, bool isDirectory, bool readOnly,
                        long long mtimeSeconds, unsigned long long size) {
  DirRecord r{};
  FillRecord(r, name, isDirectory, readOnly, StampOf(LocalTime(mtimeSeconds)), size);
  return r;
}

Listing ListDirectory(const std::string& directory, const std::string& pattern, bool withDots,
                      const std::string& boundary, size_t limit, SearchKeeps keeps) {
  Listing listing;
  DIR* dir = opendir(directory.c_str());
  if (!dir) {
    listing.status = (errno == ENOENT || errno == ENOTDIR) ? 3 : 5;
    if (errno == EIO) listing.critical = 11;
    return listing;
  }
  const int dirFd = dirfd(dir);
  const DosPattern wanted(pattern);
  KeptEntries kept(limit, keeps);
  EntryBatch batch;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(dir);
    if (!entry) break;
    const std::string_view name = entry->d_name;
    if (name.empty() || name[0] == '.') continue;  // ".", ".." and temporary files
    if (!FitsDos83(name) || !wanted.Matches(name)) continue;
    // Only a link can lead elsewhere: the others are examined where they are.
    const bool mayBeLink = entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
    if (mayBeLink && !boundary.empty() &&
        !StaysInside(JoinHostPath(directory, entry->d_name), boundary))
      continue;
    batch.Add(name);
    if (batch.Full()) batch.Examine(dirFd, kept, listing.matching);
  }
  const int readError = errno;
  batch.Examine(dirFd, kept, listing.matching);
  if (readError != 0) {
    closedir(dir);
    listing.critical = 11;
    return listing;
  }
  LocalMinutes local;
  if (withDots) {
    struct statx st;
    if (StatOf(dirFd, ".", st)) {
      for (const char* dots : {".", ".."})
        if (wanted.Matches(dots)) AddRecord(listing.records, CandidateFrom(dots, st), local);
    }
  }
  closedir(dir);
  const std::vector<Candidate> entries = kept.Take();
  listing.records.reserve(listing.records.size() + entries.size());
  for (const Candidate& c : entries) AddRecord(listing.records, c, local);
  if (listing.records.empty()) listing.status = 2;
  return listing;
}

}  // namespace host
