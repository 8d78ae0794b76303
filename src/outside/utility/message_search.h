// The search across every box: the messages whose sender, recipients, subject or text hold
// the words asked for, numbered as the filing program's scans number them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/files/dosfs.h"

namespace utility {

// The messages of a box the filing program's scan lists (the newest, in a box that holds
// more), and so the reader can show.
inline constexpr int kScanCapacity = 9999;

// Words, separated by blanks, for each part of a message; a part left empty is not looked
// at. A message is found when every word of every part filled in occurs in that part,
// capitals and small letters alike (a word may be part of a longer one).
struct SearchQuery {
  std::string from;     // the "From: " lines
  std::string to;       // the "To: " and "CC: " lines and the lines that continue them
  std::string subject;  // the "Subj: " line
  std::string text;     // every line after the envelope
  bool Empty() const;
};

struct SearchHit {
  std::string box;     // "IN.BOX"
  int number = 0;      // its place in the box's scan, 1 to 9,999; 0 when the scan leaves it out
  std::string name;    // its file name
  std::string person;  // who it is from, or in OUT.BOX and SENT.BOX to, as the scan shows it
  std::string date;    // the file's date as the scan shows it, "MM/DD/YY"
  std::string subject;
  bool Readable() const { return number >= 1; }
};

// A box's message list as the filing program's scan makes it: the names of its newest 9,999
// entries (every entry of a box that holds no more), in the order of the directory search.
struct BoxScan {
  std::string box;
  std::vector<std::string> names;
  std::size_t entries = 0;  // every entry of the box, also those the scan leaves out
};

struct SearchResult {
  std::vector<SearchHit> hits;  // box by box in the order of the box list, each in scan order
  std::vector<BoxScan> scans;   // the list of every box that holds a hit
  long searched = 0;            // messages read
  // "IN.BOX\MSG1", the messages that could not be read ("IN.BOX" for a whole box)
  std::vector<std::string> unreadable;
  const BoxScan* ScanOf(std::string_view box) const;
};

// What a scan shows of a message: whom it is from (or, for a box of outgoing mail, to) and
// its subject, 30 characters each. A message that cannot be read shows nothing.
struct MessageSummary {
  std::string person, subject;
};
MessageSummary SummaryOf(host::DosFs& fs, std::string_view path, bool recipients);

// Searches every box under dataPath (a message in the order of the box list, each box in the
// order of its scan). Throws DosError when the boxes cannot be listed.
SearchResult SearchBoxes(host::DosFs& fs, std::string_view dataPath, const SearchQuery& query);

}  // namespace utility
