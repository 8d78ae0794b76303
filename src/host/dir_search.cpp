/*
 * Turns a host directory into the directory records a DOS file search returns. ListDirectory
 * filters the entries by name, pattern and type, stats each one and packs it into a fixed-layout
 * record. It then sorts the records oldest first, by the same age AgeOf gives for a single path.
 * Failures are reported through the listing's status and critical fields, not by exceptions.
 */
#include "host/internal/dir_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "host/dos_names.h"
#include "host/internal/dos_path.h"

namespace host {
namespace {

constexpr unsigned char kAttrReadOnly = 0x01;
constexpr unsigned char kAttrDirectory = 0x10;
constexpr unsigned char kAttrArchive = 0x20;

struct Candidate {
  EntryAge age;
  std::string name;
  DirRecord record;
};

void PutWord(DirRecord& r, size_t at, unsigned value) {
  r[at] = static_cast<unsigned char>(value & 0xFF);
  r[at + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

bool StatOf(const std::string& hostPath, struct statx& st) {
  // Flags of 0 make statx follow links: a link is described by its target, and a dangling one
  // fails here.
  return statx(AT_FDCWD, hostPath.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) == 0;
}

EntryAge AgeFrom(const struct statx& st) {
  // Where the file system reports no birth time, the time of last modification stands in.
  const statx_timestamp& t = (st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_mtime;
  return {t.tv_sec, static_cast<long>(t.tv_nsec)};
}

DirRecord RecordFrom(const std::string& name, const struct statx& st) {
  const bool dir = S_ISDIR(st.stx_mode);
  return MakeDirRecord(name, dir, (st.stx_mode & S_IWUSR) == 0, st.stx_mtime.tv_sec,
                       dir ? 0 : st.stx_size);
}

}  // namespace

bool AgeOf(const std::string& hostPath, EntryAge& age) {
  struct statx st;
  if (!StatOf(hostPath, st)) return false;
  age = AgeFrom(st);
  return true;
}

// The name settles equal ages, so the order does not depend on how the directory returns its
// entries.
bool ListedBefore(const EntryAge& a, const std::string& aName, const EntryAge& b,
                  const std::string& bName) {
  if (a != b) return a < b;
  return aName < bName;
}

DirRecord MakeDirRecord(const std::string& name, bool isDirectory, bool readOnly,
                        long long mtimeSeconds, unsigned long long size) {
  DirRecord r{};
  r[21] = static_cast<unsigned char>((isDirectory ? kAttrDirectory : kAttrArchive) |
                                     (readOnly ? kAttrReadOnly : 0));
  const time_t t = static_cast<time_t>(mtimeSeconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  int year = tm.tm_year + 1900;
  // The year has seven bits counted from 1980, so dates outside 1980 to 2107 are moved to the
  // nearest end of that range.
  if (year < 1980) {
    tm = std::tm{};
    year = 1980, tm.tm_mon = 0, tm.tm_mday = 1;
  } else if (year > 2107) {
    year = 2107, tm.tm_mon = 11, tm.tm_mday = 31, tm.tm_hour = 23, tm.tm_min = 59, tm.tm_sec = 59;
  }
  const int second = std::min(tm.tm_sec, 59);  // a leap second shows as :58
  // Hours, minutes and two-second steps share one word: 13:45:30 gives 13<<11 | 45<<5 | 15 =
  // 0x6DAF.
  PutWord(r, 22, static_cast<unsigned>(tm.tm_hour << 11 | tm.tm_min << 5 | second / 2));
  // 7 March 1995 gives 15<<9 | 3<<5 | 7 = 0x1E67; tm_mon counts from 0, hence the + 1.
  PutWord(r, 24, static_cast<unsigned>((year - 1980) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday));
  // The size field is four bytes, low byte first; a larger file shows as 0xFFFFFFFF instead of
  // wrapping to a small number.
  const unsigned long long clamped = std::min<unsigned long long>(size, 0xFFFFFFFFull);
  for (int i = 0; i < 4; ++i) r[26 + i] = static_cast<unsigned char>((clamped >> (8 * i)) & 0xFF);
  const std::string upper = ToUpperAscii(name);
  std::memcpy(r.data() + 30, upper.data(), std::min<size_t>(upper.size(), 12));
  return r;
}

Listing ListDirectory(const std::string& directory, const std::string& pattern, bool withDots,
                      const std::string& boundary) {
  Listing listing;
  DIR* dir = opendir(directory.c_str());
  if (!dir) {
    listing.status = (errno == ENOENT || errno == ENOTDIR) ? 3 : 5;
    if (errno == EIO) listing.critical = 11;
    return listing;
  }
  std::vector<Candidate> found;
  for (;;) {
    // readdir returns null both at the end and on an error; only an errno cleared beforehand tells
    // them apart.
    errno = 0;
    const dirent* entry = readdir(dir);
    if (!entry) break;
    const std::string name = entry->d_name;
    if (name.empty() || name[0] == '.') continue;  // ".", ".." and temporary files
    if (!FitsDos83(name) || !MatchesDosPattern(pattern, name)) continue;
    const std::string path = JoinHostPath(directory, name);
    // Some file systems report no entry type, so DT_UNKNOWN gets the same boundary check as a
    // link.
    const bool mayBeLink = entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
    if (mayBeLink && !boundary.empty() && !StaysInside(path, boundary)) continue;
    struct statx st;
    if (!StatOf(path, st)) continue;  // gone, or a dangling link
    if (!S_ISREG(st.stx_mode) && !S_ISDIR(st.stx_mode)) continue;
    found.push_back({AgeFrom(st), name, RecordFrom(name, st)});
  }
  // Saved at once, because closedir may change errno. A read error then discards the entries found
  // so far.
  const int readError = errno;
  closedir(dir);
  if (readError != 0) {
    listing.critical = 11;
    return listing;
  }
  std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
    return ListedBefore(a.age, a.name, b.age, b.name);
  });

  // The dot entries go ahead of the sorted ones, whatever their age.
  if (withDots) {
    struct statx st;
    if (StatOf(directory, st)) {
      for (const char* dots : {".", ".."})
        if (MatchesDosPattern(pattern, dots)) listing.records.push_back(RecordFrom(dots, st));
    }
  }
  for (const Candidate& c : found) listing.records.push_back(c.record);
  if (listing.records.empty()) listing.status = 2;
  return listing;
}

}  // namespace host
