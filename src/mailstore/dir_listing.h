// One directory search taken whole, and the records a scan keeps of its entries.
#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "host/files/dosfs.h"

namespace mailstore {

inline constexpr std::size_t kWholeDirectory = std::numeric_limits<std::size_t>::max();

struct DirListing {
  // The entries in the directory's order; "." and ".." (and any record without a name's end)
  // are left out.
  std::vector<host::DirRecord> records;
  // How the search ended, as the search reports it: 18 no more files, 2 nothing matched,
  // 3 no such directory, 5 refused; 0 when `capacity` entries were kept.
  int status = 0;
  // The critical-error code that ended it: 255 none, 2 drive not ready, 3 to 12 a disk error.
  int critical = 255;
  // How many entries the directory holds that match, also past the capacity.
  std::size_t matching = 0;
};

// Searches pattern ("C:\MAIL\*.BOX") to its end, keeping at most capacity entries: the first
// ones of the search's order, or with host::SearchKeeps::Last the last ones (the newest),
// listed in that order all the same. The whole search is taken at once, so that another
// search begun meanwhile cannot end it. A pattern the file layer refuses outright (a zero byte
// in it) throws DosError.
DirListing ListDirectory(host::DosFs& fs, std::string_view pattern,
                         std::size_t capacity = kWholeDirectory,
                         host::SearchKeeps keeps = host::SearchKeeps::First);

// Whether the search record is a directory's.
bool IsDirectory(const host::DirRecord& record);

// A scan's record of an entry, 47 bytes: the 4 size bytes, then the whole search record.
inline constexpr std::size_t kEntryRecordSize = 47;
using EntryBytes = std::array<char, kEntryRecordSize>;
std::string EntryRecord(const host::DirRecord& record);
// The same, written over `out` (a scan table's records are fixed rows).
void AssignEntryRecord(EntryBytes& out, const host::DirRecord& record);
// The fields of the search record held in an entry record.
host::DirFields DecodeEntryRecord(std::string_view entryRecord);
inline host::DirFields DecodeEntryRecord(const EntryBytes& entryRecord) {
  return DecodeEntryRecord(std::string_view(entryRecord.data(), entryRecord.size()));
}

}  // namespace mailstore
