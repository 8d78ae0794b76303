// A directory of the drive held open, so that many of its files are opened relative to it:
// its path is looked up once, not once a file, as a box's scan reads a page of envelopes.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host/files/dosfs.h"

namespace host {

class DosDirectory {
 public:
  // The directory `dosPath` names. One that cannot be held open (not spelled as on disk, a
  // link on the way, not there) is not an error here: its files are then opened by path.
  DosDirectory(DosFs& fs, std::string_view dosPath);
  ~DosDirectory();
  DosDirectory(const DosDirectory&) = delete;
  DosDirectory& operator=(const DosDirectory&) = delete;

  // The file `name`, which the directory's listing has just found to be a regular file of
  // `size` bytes, opened to be read as DosFs::Open would open the directory's path with
  // "\name". A name spelled as on disk is opened relative to the directory, without
  // following a link and without blocking, and its type is not asked again: a FIFO put in
  // its place since reads as empty, a directory fails to be read, and only a privileged user
  // can make a device. Any other name goes the careful way, by path. Throws DosError.
  std::unique_ptr<DosFile> OpenListedFile(std::string_view name, unsigned long long size);

 private:
  friend class ListedFileReader;
  // The descriptor of `name` opened relative to the directory, without following a link and
  // without blocking; -1 when it is not opened so (another spelling, a link, a failure).
  // Safe on any thread.
  int OpenRelative(std::string_view name) const;
  // The file `name`, opened relative to the directory and read ahead elsewhere, as
  // OpenListedFile would have given it (see HostFile's constructor for the bytes read).
  std::unique_ptr<DosFile> AdoptReadAhead(std::string_view name, int fd,
                                          std::unique_ptr<char[]> bytes, size_t capacity,
                                          size_t length, bool whole);

  DosFs& fs_;
  std::string dosPath_;
  std::string hostPath_;
  int fd_ = -1;
};

}  // namespace host
