// Rewriting a file so that it is replaced whole or not at all.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/files/dos_names.h"
#include "host/files/dosfs.h"
#include "host/files/internal/dos_errno.h"
#include "host/files/internal/dosfs_impl.h"

namespace host {
namespace {

// Rewrites a file by filling a temporary one in the same directory and renaming it over the
// target. CreateReplacement checks the path, makes the temporary file with its final mode and
// passes the descriptor to a HostReplacement, which owns it from then on. Written bytes gather in
// buffer_ until Flush sends them out, and Commit must come last. Until its rename succeeds the
// target is untouched, and the destructor removes the temporary file.
constexpr size_t kBufferSize = 64 * 1024;

class HostReplacement : public ReplacementFile {
 public:
  HostReplacement(int fd, std::string temp, std::string target, std::string directory)
      : fd_(fd), temp_(std::move(temp)), target_(std::move(target)), dir_(std::move(directory)) {}
  ~HostReplacement() override {
    if (fd_ >= 0) close(fd_);
    if (!committed_) unlink(temp_.c_str());
  }

  void CopyTarget() override {
    int in = open(target_.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
      if (errno == ENOENT) return;
      throw HostError(DosCodeForErrno(errno, Access::Read), errno, target_);
    }
    std::string chunk(kBufferSize, '\0');
    for (;;) {
      ssize_t n = read(in, chunk.data(), chunk.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        int err = errno;
        close(in);
        throw HostError(DosCodeForIoErrno(err), err, target_);
      }
      if (n == 0) break;
      // The old contents go through the same buffer as new bytes, so they land after whatever was
      // written before this call.
      Write(std::string_view(chunk.data(), static_cast<size_t>(n)));
    }
    close(in);
  }

  void Write(std::string_view bytes) override {
    buffer_.append(bytes);
    // The buffer may pass its nominal size: 40 KiB followed by 30 KiB makes 70 KiB, which is then
    // flushed whole.
    if (buffer_.size() >= kBufferSize) Flush();
  }

  void Commit() override {
    Flush();
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // a file with missing contents.
    if (fsync(fd_) != 0) throw HostError(DosCodeForIoErrno(errno), errno, temp_);
    const int fd = fd_;
    // Cleared before close, so that the destructor does not close the same number again if close
    // fails.
    fd_ = -1;
    if (close(fd) != 0) throw HostError(DosCodeForIoErrno(errno), errno, temp_);
    if (rename(temp_.c_str(), target_.c_str()) != 0)
      throw HostError(DosCodeForErrno(errno, Access::Write), errno, target_);
    committed_ = true;
    // Syncing the directory makes the rename itself durable. The target is already replaced by
    // now, so a failure here is not reported.
    int dir = open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      fsync(dir);
      close(dir);
    }
  }

 private:
  void Flush() {
    size_t done = 0;
    while (done < buffer_.size()) {
      ssize_t n = write(fd_, buffer_.data() + done, buffer_.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw HostError(DosCodeForIoErrno(errno), errno, temp_);
      // write may take fewer bytes than it was offered; the loop goes on from there.
      done += static_cast<size_t>(n);
    }
    buffer_.clear();
  }

  int fd_;
  std::string temp_, target_, dir_;
  std::string buffer_;
  bool committed_ = false;
};

}  // namespace

void DosFs::WriteFileAtomically(std::string_view dosPath, std::string_view contents, int mode) {
  auto file = CreateReplacement(dosPath, mode);
  file->Write(contents);
  file->Commit();
}

void ReplacementFile::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

std::unique_ptr<ReplacementFile> DosFs::CreateReplacement(std::string_view dosPath, int newMode) {
  const HostLocation loc = impl_->Locate(dosPath);
  RequireDirectory(loc);
  mode_t mode = newMode >= 0 ? static_cast<mode_t>(newMode & 07777) : kNewFileMode;
  struct stat st;
  if (loc.exists) {
    if (stat(loc.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      throw DosError(dos::kPathFileAccess, loc.path + ": not a regular file");
    // The mask drops the file type bits: a regular file's 0100644 becomes 0644.
    if (newMode < 0) mode = st.st_mode & 07777;
  } else if (loc.nameIsDos && !IsValidNewName(loc.name)) {
    throw DosError(dos::kBadFileName, loc.path + ": not a DOS file name");
  }
  // The leading dot keeps the temporary file out of every directory search.
  std::string temp = JoinHostPath(loc.parent, "." + loc.name + ".XXXXXX");
  // mkostemp fills in the X's within `temp` itself, so afterwards it holds the real name. Being in
  // the target's directory keeps the later rename within one file system.
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) throw HostError(DosCodeForErrno(errno, Access::Write), errno, loc.path);
  if (fchmod(fd, mode) != 0) {
    int err = errno;
    close(fd);
    unlink(temp.c_str());
    throw HostError(DosCodeForErrno(err, Access::Write), err, temp);
  }
  return std::make_unique<HostReplacement>(fd, temp, loc.path, loc.parent);
}

}  // namespace host
