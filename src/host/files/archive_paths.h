// What a path names that mail is brought in from or taken out to: an mbox or a single mail
// (a file), a Maildir (a directory with new/ or cur/), or something not to be followed (a
// symbolic link). Links are looked at, never followed.
#pragma once

#include <string>
#include <vector>

namespace host {

enum class EntryKind { Missing, File, Directory, Link, Other };

// What the path itself is (a link is a Link, whatever it points at).
EntryKind KindOfEntry(const std::string& hostPath);

struct FolderEntry {
  std::string name;  // "new/1700000000.M1P2.host", "cur/...:2,S"
  EntryKind kind = EntryKind::Other;
};

// Every entry of a Maildir's new/ and cur/ (names beginning with "." left out), in the order of
// their file names, which begin with the time of delivery. A new/ or cur/ that is itself a link
// is one entry of kind Link. Throws DosError when neither can be read.
std::vector<FolderEntry> MaildirEntries(const std::string& hostPath);

// The directory a host path lies in ("." for a bare name) and its last component.
std::string ParentDirectory(const std::string& hostPath);

}  // namespace host
