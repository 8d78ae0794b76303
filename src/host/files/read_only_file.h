// A file read in pieces by host path: opened without following a link, a regular file only.
#pragma once

#include <string>

#include "host/files/random_reader.h"

namespace host {

class ReadOnlyFile : public RandomReader {
 public:
  // Throws DosError: 53 when missing, 75 for a link or anything but a regular file.
  explicit ReadOnlyFile(const std::string& hostPath);
  ~ReadOnlyFile() override;
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  long long Size() const override { return size_; }
  size_t ReadAt(long long offset, char* buffer, size_t n) const override;

 private:
  std::string path_;
  int fd_ = -1;
  long long size_ = 0;
};

// A file of this process alone, with no name, for bytes that arrive in pieces (a mail coming
// from a server): it is gone when the object goes or the process ends, whatever happens.
class SpoolFile : public RandomReader {
 public:
  // In the host directory (on the disk the bytes are going to). Throws DosError.
  explicit SpoolFile(const std::string& directory);
  ~SpoolFile() override;
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;

  void Append(std::string_view bytes);  // throws DosError
  void Clear();                         // empties it, to begin again
  long long Size() const override { return size_; }
  size_t ReadAt(long long offset, char* buffer, size_t n) const override;

 private:
  std::string directory_;
  int fd_ = -1;
  long long size_ = 0;
};

}  // namespace host
