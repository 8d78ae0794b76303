/*
 * Wraps the host's calls on directories and names so that failures throw with the errno and path,
 * except where they are passed over on purpose. Exclusive creation, link and the no-replace rename
 * leave the test for a taken name to the kernel, in one step with the taking, so two programs
 * cannot both win it. DirectoryEntries holds the open stream and the current entry: Next sets the
 * entry that IsRegularFile then looks at.
 */
#include "host/files/shared_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>

#include "host/files/internal/dos_errno.h"

namespace host {

void MakeDirectoryIfMissing(const std::string& hostPath) {
  if (mkdir(hostPath.c_str(), 0700) != 0 && errno != EEXIST)
    throw HostOperationError(errno, Access::Write, hostPath);
}

struct DirectoryEntries::Stream {
  DIR* dir = nullptr;
  const dirent* entry = nullptr;
};

DirectoryEntries::DirectoryEntries(const std::string& hostPath, IfMissing ifMissing)
    : stream_(std::make_unique<Stream>()) {
  stream_->dir = opendir(hostPath.c_str());
  // A missing directory that may count as empty leaves dir null: Next then gives nullptr at once
  // and the destructor has nothing to close.
  if (!stream_->dir && !(ifMissing == IfMissing::IsEmpty && errno == ENOENT))
    throw HostOperationError(errno, Access::Read, hostPath);
}

DirectoryEntries::~DirectoryEntries() {
  if (stream_->dir) closedir(stream_->dir);
}

const char* DirectoryEntries::Next() {
  stream_->entry = stream_->dir ? readdir(stream_->dir) : nullptr;
  return stream_->entry ? stream_->entry->d_name : nullptr;
}

bool DirectoryEntries::IsRegularFile() const {
  // Next must have given a name before this: the entry is null before the first call and after the
  // last.
  const dirent* entry = stream_->entry;
  if (entry->d_type == DT_REG) return true;
  if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK) return false;
  struct stat st;
  // Reached for a link, or where the file system does not tell types. Flags of 0 follow the link,
  // so one that leads nowhere gives false.
  return fstatat(dirfd(stream_->dir), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
}

void WriteNewFileFlushed(const std::string& hostPath, std::string_view bytes) {
  const int fd = open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw HostOperationError(errno, Access::Write, hostPath);
  // Holds the first failure, since the close and unlink that follow may change errno. An
  // interrupted write leaves it 0, and the loop tries the same bytes again.
  int error = 0;
  while (!bytes.empty() && error == 0) {
    const ssize_t put = write(fd, bytes.data(), bytes.size());
    if (put >= 0)
      bytes.remove_prefix(static_cast<size_t>(put));
    else if (errno != EINTR)
      error = errno;
  }
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (error != 0) {
    close(fd);
  } else if (close(fd) != 0) {
    error = errno;
  }
  if (error == 0) return;
  unlink(hostPath.c_str());
  throw HostOperationError(error, Access::Write, hostPath);
}

bool RenameWithoutReplacing(const std::string& from, const std::string& to, IfTaken ifTaken) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST && ifTaken == IfTaken::ReturnsFalse) return false;
  throw HostOperationError(errno, Access::Write, from);
}

void LinkName(const std::string& existing, const std::string& to) {
  if (link(existing.c_str(), to.c_str()) != 0) throw HostOperationError(errno, Access::Write, to);
}

void RemoveNameQuietly(const std::string& hostPath) {
  unlink(hostPath.c_str());
}

UniqueNameParts UniqueNamePartsNow() {
  timeval now;
  gettimeofday(&now, nullptr);
  char host[256] = "localhost";
  // One byte less than the array leaves its last zero in place, so a name that is cut off still
  // ends.
  gethostname(host, sizeof host - 1);
  return {now.tv_sec, now.tv_usec, getpid(), host};
}

}  // namespace host
