// FindFirst / FindNext over a snapshot of the directory taken by FindFirst.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/files/dosfs.h"
#include "host/files/internal/dir_search.h"
#include "host/files/internal/dos_errno.h"
#include "host/files/internal/dosfs_impl.h"

namespace host {
namespace {

// Answers DOS directory searches from a list of records held in memory. FindAll locates the
// pattern, lets ListDirectory collect the matches, and reports a missing drive or directory as
// status codes. FindFirst stores those records in impl_ and FindNext hands them out by index, so
// one DosFs has one such search at a time, and later changes on disk do not show in it.
// ListEveryName reads the directory by itself and throws on failure.
constexpr int kFound = 0;
constexpr int kNoMoreFiles = 18;
constexpr int kPathNotFoundStatus = 3;
constexpr int kDriveNotReady = 2;

// Two paths are one directory when device and inode agree, however they are spelled or linked; a
// path that cannot be examined counts as different.
bool SameEntry(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

}  // namespace

FindResult DosFs::FindFirst(std::string_view dosPattern, size_t limit) {
  // The old search is dropped before the new one can fail, so a FindNext after a failed FindFirst
  // gives 18 and no stale record.
  impl_->searchRecords.clear();
  impl_->searchNext = 0;
  FoundEntries found = FindAll(dosPattern, limit);
  FindResult result;
  result.status = found.status;
  result.critical = found.critical;
  if (found.status != kFound) return result;
  impl_->searchRecords = std::move(found.records);
  FindResult first = FindNext();
  // FindNext leaves `matching` at 0, so the count is put back here.
  first.matching = found.matching;
  return first;
}

DosFs::FoundEntries DosFs::FindAll(std::string_view dosPattern, size_t limit, SearchKeeps keeps) {
  FoundEntries result;
  const HostLocation loc = impl_->Locate(dosPattern);
  if (loc.driveMissing) {
    result.status = 21;  // DOS: drive not ready
    result.critical = kDriveNotReady;
    return result;
  }
  if (loc.name.empty() || loc.directoryMissing || loc.leavesDrive) {
    result.status = kPathNotFoundStatus;
    return result;
  }
  // A drive's root has no "." and ".." entries, as on DOS.
  const bool atRoot = loc.onDrive && (loc.plain ? loc.parent == loc.driveRoot
                                                : SameEntry(loc.parent, loc.driveRoot));
  const bool withDots = !atRoot;
  Listing listing =
      ListDirectory(loc.parent, loc.name, withDots, loc.onDrive ? loc.driveRoot : "", limit, keeps);
  result.critical = listing.critical;
  if (listing.critical != 255 || listing.status != kFound) {
    // A critical error with no status of its own becomes 5: critical 11 with status 0 gives 5,
    // while a status other than 0 is kept.
    result.status = listing.critical != 255 && listing.status == kFound ? 5 : listing.status;
    return result;
  }
  result.matching = listing.matching;
  result.records = std::move(listing.records);
  return result;
}

FindResult DosFs::FindNext() {
  FindResult result;
  if (impl_->searchNext >= impl_->searchRecords.size()) {
    result.status = kNoMoreFiles;
    return result;
  }
  result.status = kFound;
  result.record = impl_->searchRecords[impl_->searchNext++];
  return result;
}

std::vector<NamedEntry> DosFs::ListEveryName(std::string_view dosDirectory) {
  const HostLocation loc = impl_->Locate(dosDirectory);
  RequireDirectory(loc);
  DIR* dir = opendir(loc.path.c_str());
  if (!dir) throw HostError(DosCodeForErrno(errno, Access::Read, true), errno, loc.path);
  std::vector<NamedEntry> entries;
  for (;;) {
    // readdir returns null both at the end and on failure, and only errno tells them apart. It is
    // reset on each round because the lstat below may have set it.
    errno = 0;
    const dirent* entry = readdir(dir);
    if (!entry) break;
    const std::string name = entry->d_name;
    if (name.empty() || name[0] == '.') continue;
    struct stat st;
    // An entry that vanished since readdir is left out, not treated as an error.
    if (lstat(JoinHostPath(loc.path, name).c_str(), &st) != 0) continue;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) continue;
    entries.push_back({name, S_ISDIR(st.st_mode),
                       S_ISDIR(st.st_mode) ? 0 : static_cast<unsigned long long>(st.st_size)});
  }
  const int readError = errno;
  closedir(dir);
  if (readError != 0) throw HostError(dos::kPathFileAccess, readError, loc.path);
  std::sort(entries.begin(), entries.end(),
            [](const NamedEntry& a, const NamedEntry& b) { return a.name < b.name; });
  return entries;
}

DirFields DecodeDirRecord(const DirRecord& r) {
  DirFields f;
  const unsigned timeLow = r[22], timeHigh = r[23], dateLow = r[24], dateHigh = r[25];
  // Time bytes 0x8F, 0x6C (low, high) decode to hour 0x68 / 8 = 13, minute 4 * 8 + 0x80 / 32 = 36
  // and second 15 * 2 = 30. Seconds are stored halved, so they come out even.
  f.hour = static_cast<int>((timeHigh & 0xF8) / 8);
  f.minute = static_cast<int>((timeHigh & 7) * 8 + (timeLow & 0xE0) / 32);
  f.second = static_cast<int>((timeLow & 0x1F) * 2);
  // Date bytes 0x4F, 0x21 give year 0x20 / 2 + 80 = 96, month 8 + 0x40 / 32 = 10 and day 15.
  f.year = static_cast<int>((dateHigh & 0xFE) / 2 + 80);
  f.month = static_cast<int>((dateHigh & 1) * 8 + (dateLow & 0xE0) / 32);
  f.day = static_cast<int>(dateLow & 0x1F);
  f.size = r[26] + 256ul * r[27] + 65536ul * (r[28] + 256ul * r[29]);
  f.name = DirRecordName(r);
  return f;
}

std::string_view DirRecordName(const DirRecord& r) {
  const char* field = reinterpret_cast<const char*>(r.data() + 30);
  // The scan stops after the field's 13 bytes even without a zero byte. The view points into the
  // record and must not outlive it.
  return {field, strnlen(field, 13)};
}

}  // namespace host
