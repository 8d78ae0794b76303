// The boxes under the data directory and the message files in a box, as lists of values.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/files/dosfs.h"
#include "mailstore/dir_listing.h"

namespace mailstore {

struct BoxFile {
  std::string name;  // as the directory search gives it
  unsigned long size = 0;
};

// The files of a listing (directories left out), in its order.
std::vector<BoxFile> FilesOf(const DirListing& listing);

// Throws DosError for a listing that did not see its whole directory: 71 (disk not ready)
// after a critical error, 76 (path not found) when the directory is missing.
void RequireWhole(const DirListing& listing, std::string_view pattern);

// The box directories under dataPath ("IN.BOX", ...), in the order they were made. Throws
// DosError as RequireWhole.
std::vector<std::string> ListBoxes(host::DosFs& fs, std::string_view dataPath);
// The files of a box, in the order they were made. Throws DosError as RequireWhole.
std::vector<BoxFile> ListBoxFiles(host::DosFs& fs, std::string_view boxPath);
// The files a search of the box finds: none for a missing box, those found before a disk
// error ended the search.
std::vector<BoxFile> BoxFilesFound(host::DosFs& fs, std::string_view boxPath);
// The names of the files BoxFilesFound gives, in capitals, to choose free names among.
std::set<std::string> TakenNames(host::DosFs& fs, std::string_view boxPath);

}  // namespace mailstore
