#include "host/files/dosfs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/files/dos_names.h"
#include "host/files/internal/dos_errno.h"
#include "host/files/internal/dosfs_impl.h"
#include "host/files/printer.h"

namespace host {
namespace {

// mkdir -p with private modes, for a default drive root.
void MakeDirectories(const std::string& path) {
  for (size_t at = 1; at <= path.size(); ++at) {
    if (at == path.size() || path[at] == '/') mkdir(path.substr(0, at).c_str(), 0700);
  }
}

int OpenFlags(OpenMode mode) {
  switch (mode) {
    case OpenMode::Input:
      return O_RDONLY;
    case OpenMode::Output:
      return O_WRONLY | O_CREAT;  // truncated once known to be a file
    case OpenMode::Append:
      return O_WRONLY | O_CREAT | O_APPEND;
    case OpenMode::Update:
      return O_RDWR | O_CREAT;
  }
  return O_RDONLY;
}

}  // namespace

HostLocation DosFs::Impl::Locate(std::string_view dosPath) const {
  // A zero byte would end the host path early and name another file.
  if (dosPath.find('\0') != std::string_view::npos)
    throw DosError(dos::kBadFileName, "a file name with a zero byte");
  HostLocation loc = LocateDosPath(dosPath, settings);
  if (loc.onDrive && loc.driveMissing) {
    const char letter = static_cast<char>(ToUpperAscii(dosPath.substr(0, 1))[0]);
    if (!settings.drives.count(letter)) {
      MakeDirectories(loc.driveRoot);
      loc = LocateDosPath(dosPath, settings);
    }
  }
  return loc;
}

void RequireDirectory(const HostLocation& loc) {
  if (loc.driveMissing)
    throw DosError(dos::kDiskNotReady, loc.driveRoot + ": the drive's root is missing");
  if (loc.leavesDrive)
    throw DosError(dos::kPathFileAccess, loc.path + ": a link that leads outside the drive");
  if (loc.directoryMissing) throw DosError(dos::kPathNotFound, loc.parent + ": no such directory");
}

DosFs::DosFs(const Settings& settings) : impl_(std::make_unique<Impl>(settings)) {}

DosFs::~DosFs() {
  CloseAll();
}

std::string DosFs::HostPath(std::string_view dosPath) const {
  return impl_->Locate(dosPath).path;
}

std::unique_ptr<DosFile> DosFs::Open(std::string_view dosPath, OpenMode mode) {
  if (auto n = PrinterNumber(dosPath)) {
    if (mode == OpenMode::Input) throw DosError(dos::kBadFileMode, "the printer cannot be read");
    auto it = impl_->settings.printers.find(*n);
    return OpenPrinter(*n, it == impl_->settings.printers.end() ? "" : it->second, impl_->open);
  }

  // A file to read that is named as it is spelled on disk, with no link on the way, is opened
  // at once, without a look at each component; any other takes the careful way below.
  if (mode == OpenMode::Input && dosPath.find('\0') == std::string_view::npos) {
    if (const std::optional<std::string> exact = ExactHostPath(dosPath, impl_->settings)) {
      const int fd = OpenWithoutLinks(*exact, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
      if (fd >= 0) return Adopt(fd, mode, *exact, false);
    }
  }

  const HostLocation loc = impl_->Locate(dosPath);
  RequireDirectory(loc);
  const Access access = mode == OpenMode::Input ? Access::Read : Access::Write;
  if (!loc.exists && mode != OpenMode::Input && loc.nameIsDos && !IsValidNewName(loc.name))
    throw DosError(dos::kBadFileName, loc.path + ": not a DOS file name");

  // A symbolic link that leads nowhere would otherwise be created through, or fail as if
  // simply missing.
  struct stat st;
  const bool mayBeLink = !loc.isLink.has_value() || *loc.isLink;
  if (mayBeLink && lstat(loc.path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) &&
      stat(loc.path.c_str(), &st) != 0)
    throw HostError(dos::kPathFileAccess, errno, loc.path);

  // Non-blocking, so that opening a FIFO or a device returns at once; only regular files are
  // kept.
  // A file made here is its user's alone, whatever the umask: created exclusively, then given
  // its mode (a file that is there keeps its own).
  int fd = -1;
  bool created = false;
  if (mode != OpenMode::Input && !loc.exists) {
    fd = open(loc.path.c_str(), OpenFlags(mode) | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
    created = fd >= 0;
  }
  if (fd < 0)
    fd = open(loc.path.c_str(), OpenFlags(mode) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
  if (fd < 0) {
    const int err = errno;
    const int code =
        err == ENXIO ? dos::kPathFileAccess : DosCodeForErrno(err, access, loc.directoryMissing);
    throw HostError(code, err, loc.path);
  }
  return Adopt(fd, mode, loc.path, created);
}

std::unique_ptr<DosFile> DosFs::Adopt(int fd, OpenMode mode, const std::string& hostPath,
                                      bool created) {
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    throw DosError(dos::kPathFileAccess, hostPath + ": not a regular file");
  }
  if (created) fchmod(fd, kNewFileMode);
  // Blocking again for writing (the status flags as opened). Reading a regular file does not
  // heed O_NONBLOCK, so a file opened to be read is left as it is.
  if (mode != OpenMode::Input) fcntl(fd, F_SETFL, OpenFlags(mode));
  if (mode == OpenMode::Output && ftruncate(fd, 0) != 0) {
    const int err = errno;
    close(fd);
    throw HostError(DosCodeForErrno(err, Access::Write), err, hostPath);
  }
  auto file = std::make_unique<HostFile>(fd, mode, hostPath, false, impl_->open);
  file->ExpectSize(static_cast<unsigned long long>(st.st_size));
  return file;
}

void DosFs::CloseAll() {
  const auto files = impl_->open->files;
  for (DosFile* file : files) {
    try {
      file->Close();
    } catch (const DosError&) {
      // Closing everything goes on; the file is closed all the same.
    }
  }
}

bool DosFs::Exists(std::string_view dosPath) const {
  const HostLocation loc = impl_->Locate(dosPath);
  struct stat st;
  return !loc.driveMissing && !loc.leavesDrive && stat(loc.path.c_str(), &st) == 0;
}

bool DosFs::IsDirectory(std::string_view dosPath) const {
  const HostLocation loc = impl_->Locate(dosPath);
  struct stat st;
  return !loc.driveMissing && !loc.leavesDrive && stat(loc.path.c_str(), &st) == 0 &&
         S_ISDIR(st.st_mode);
}

std::string DosFs::HostDirectory(std::string_view dosPath) const {
  const HostLocation loc = impl_->Locate(dosPath);
  RequireDirectory(loc);
  struct stat st;
  if (stat(loc.path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    throw DosError(dos::kPathNotFound, loc.path + ": no such directory");
  return loc.path;
}

long long DosFs::FileLength(std::string_view dosPath) const {
  const HostLocation loc = impl_->Locate(dosPath);
  RequireDirectory(loc);
  struct stat st;
  if (stat(loc.path.c_str(), &st) != 0)
    throw HostError(DosCodeForErrno(errno, Access::Read, loc.directoryMissing), errno, loc.path);
  if (!S_ISREG(st.st_mode)) throw DosError(dos::kPathFileAccess, loc.path + ": not a file");
  return static_cast<long long>(st.st_size);
}

void DosFs::SetFileTime(std::string_view dosPath, long long seconds) {
  const HostLocation loc = impl_->Locate(dosPath);
  RequireDirectory(loc);
  struct stat st;
  if (stat(loc.path.c_str(), &st) != 0)
    throw HostError(DosCodeForErrno(errno, Access::Write, loc.directoryMissing), errno, loc.path);
  if (!S_ISREG(st.st_mode)) throw DosError(dos::kPathFileAccess, loc.path + ": not a file");
  const struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), 0}};
  if (utimensat(AT_FDCWD, loc.path.c_str(), times, 0) != 0)
    throw HostError(DosCodeForErrno(errno, Access::Write, false), errno, loc.path);
}

}  // namespace host
