// Bringing an archive into a box as wpost receives mail: an mbox file, a Maildir (its new/ and
// cur/) or a single mail, each message its own file in the box with its parts in PARTS, its
// date as the file's time and its thread in MAILIDS.DAT. A message the box has from an earlier
// import is not taken again (ImportRecord). What is no mail is refused and named, and the rest
// goes on; only a box that cannot be written ends the import. An mbox is read a message at a
// time through a spool file, so memory does not grow with the file.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/files/dosfs.h"

namespace wpost {

struct ImportCounts {
  long long imported = 0;
  long long alreadyThere = 0;
  long long refused = 0;
};

struct ImportReport {
  ImportCounts counts;
  std::vector<std::string> refusals;  // "message 3 (From a@b Mon ...): it has no header lines"
  std::vector<std::string> notes;     // what the user should know of messages imported
  std::string failure;                // why the import ended early; empty when it went through
  size_t entries = 0;                 // what the box holds afterwards
};

// Called after each message: how far the archive has been read (bytes of an mbox, entries of
// a Maildir), of how much.
using ImportProgress = std::function<void(long long done, long long total, const ImportCounts&)>;

// Imports the archive at the host path into the box directory ("ARCHIVE.BOX") under dataPath,
// which is made when missing. `date` is today, "MM-DD-YYYY", for the names of the messages.
ImportReport ImportArchive(host::DosFs& fs, const std::string& dataPath, const std::string& box,
                           const std::string& archivePath, std::string_view date,
                           const ImportProgress& progress = {});

// "4,812 imported, 3 already there, 1 refused"
std::string CountsText(const ImportCounts& counts);

}  // namespace wpost
