// When a directory entry was made, and the order the directory search lists entries in: the
// oldest first, entries of one age by name. Public so that a test can tell which entries a
// scan keeps of a directory fuller than its table.
#pragma once

#include <compare>
#include <string>
#include <string_view>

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

}  // namespace host
