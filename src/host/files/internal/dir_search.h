// The directory search: a directory's entries that fit DOS 8.3 and match a wildcard pattern,
// as 43-byte search records, in the order the entries were made.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/files/dosfs.h"
#include "host/files/entry_age.h"

namespace host {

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
// SearchKeeps::Last (listed in that order all the same). Names starting
// with "." are the layer's temporary files and never listed; nor is a link that leads
// outside `boundary` (a drive's root; empty: anywhere).
Listing ListDirectory(const std::string& directory, const std::string& pattern, bool withDots,
                      const std::string& boundary = "", size_t limit = SIZE_MAX,
                      SearchKeeps keeps = SearchKeeps::First);

}  // namespace host
