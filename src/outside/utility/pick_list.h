// A list the disk utilities show a page at a time, from which the user picks an entry by its
// number: the search's hits, the purged messages.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"

namespace utility {

struct PickList {
  std::string title;              // row 1, in reverse video
  std::string heading;            // row 2, the columns' names
  std::vector<std::string> rows;  // one entry each, its number first
  std::string note;               // row 23, or nothing
  std::string prompt;             // row 24: what the number is for
  std::string leave;              // what F10 does, for the key line: "NEW SEARCH"
};

inline constexpr int kPickRows = 18;  // entries on a page, rows 4 to 21

// Shows page `page` (0-based, kept for the next call) and reads a number: PgDn and PgUp turn
// the page. Returns the number typed, 1 to the count of rows, or 0 for F10. The field takes
// up to 9 digits, more than any list's last number has: a number outside the list beeps and
// is cleared, never taken for another entry.
int PickFromList(host::Host& host, const PickList& list, int& page);

}  // namespace utility
