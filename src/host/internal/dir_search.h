// The directory search: a directory's entries that fit DOS 8.3 and match a wildcard pattern,
// as 43-byte search records, in the order the entries were made.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/dosfs.h"

namespace host {

// When an entry was made, as far as the host can tell: its birth time where the file system
// records one, else its modification time. Scans list entries in this order, then by name.
struct EntryAge {
  long long seconds = 0;
  long nanoseconds = 0;
  auto operator<=>(const EntryAge&) const = default;
};
// The age of a host path; false when it cannot be examined.
bool AgeOf(const std::string& hostPath, EntryAge& age);

// The search's order: older entries first, entries of one age by name.
// Its fields are compared one by one, as the sort of a listing asks it thousands of times
// and ages are rarely equal.
inline bool ListedBefore(const EntryAge& a, std::string_view aName, const EntryAge& b,
                         std::string_view bName) {
  if (a.seconds != b.seconds) return a.seconds < b.seconds;
  if (a.nanoseconds != b.nanoseconds) return a.nanoseconds < b.nanoseconds;
  return aName < bName;
}

// The search record of an entry: attribute, DOS time and date of the modification time (local
// time, kept within the years DOS can hold), size (little-endian, at most 4 GB - 1) and the
// name in capitals ended by a zero byte.
DirRecord MakeDirRecord(std::string_view name, bool isDirectory, bool readOnly,
                        long long mtimeSeconds, unsigned long long size);

struct Listing {
  int status = 0;      // 0, 2 (nothing matched), 3 (no such directory), 5 (refused)
  int critical = 255;  // 11: the directory could not be read
  std::vector<DirRecord> records;
  size_t matching = 0;  // every entry that matched besides "." and "..", kept or not
};

// The entries of `directory` whose names fit 8.3 and match `pattern`: regular files and
// directories, with "." and ".." first when `withDots` (all but a drive's root have them),
// then at most `limit` more: those that come first in the search's order, or last with
// SearchKeeps::kLast (listed in that order all the same). Names starting
// with "." are the layer's temporary files and never listed; nor is a link that leads
// outside `boundary` (a drive's root; empty: anywhere).
Listing ListDirectory(const std::string& directory, const std::string& pattern, bool withDots,
                      const std::string& boundary = "", size_t limit = SIZE_MAX,
                      SearchKeeps keeps = SearchKeeps::kFirst);

}  // namespace host
