#include "host/files/dos_directory.h"

#include <fcntl.h>
#include <unistd.h>

#include "host/files/dos_file.h"
#include "host/files/dos_names.h"
#include "host/files/internal/dos_path.h"
#include "host/files/internal/dosfs_impl.h"

namespace host {
namespace {

// A name that is one entry of the directory by itself.
bool SingleEntry(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && !HasWildcards(name) &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace

DosDirectory::DosDirectory(DosFs& fs, std::string_view dosPath) : fs_(fs), dosPath_(dosPath) {
  if (dosPath.find('\0') != std::string_view::npos) return;
  if (const std::optional<std::string> exact = ExactHostPath(dosPath, fs.impl_->settings)) {
    fd_ = OpenWithoutLinks(*exact, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd_ >= 0) hostPath_ = *exact;
  }
}

DosDirectory::~DosDirectory() {
  if (fd_ >= 0) close(fd_);
}

int DosDirectory::OpenRelative(std::string_view name) const {
  if (fd_ < 0 || !SingleEntry(name)) return -1;
  // One component: refusing a link at it is refusing any link on the way.
  const std::string entry(name);
  return openat(fd_, entry.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
}

std::unique_ptr<DosFile> DosDirectory::AdoptReadAhead(std::string_view name, int fd,
                                                      std::unique_ptr<char[]> bytes,
                                                      size_t capacity, size_t length, bool whole) {
  return std::make_unique<HostFile>(fd, JoinHostPath(hostPath_, std::string(name)), fs_.impl_->open,
                                    std::move(bytes), capacity, length, whole);
}

std::unique_ptr<DosFile> DosDirectory::OpenListedFile(std::string_view name,
                                                      unsigned long long size) {
  const int fd = OpenRelative(name);
  if (fd >= 0) {
    auto file = std::make_unique<HostFile>(
        fd, OpenMode::Input, JoinHostPath(hostPath_, std::string(name)), false, fs_.impl_->open);
    file->ExpectSize(size);
    return file;
  }
  // Another spelling, a link, or a failure: the careful way decides, and words any error.
  std::string path = dosPath_;
  path += '\\';
  path += name;
  return fs_.Open(path, OpenMode::Input);
}

}  // namespace host
