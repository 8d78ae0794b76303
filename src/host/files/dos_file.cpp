#include "host/files/dos_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "host/files/internal/dos_errno.h"

namespace host {
namespace {

constexpr size_t kBufferSize = 64 * 1024;

// write(2) that reports a closed pipe as EPIPE without the SIGPIPE that would end the
// program: the signal is blocked around the call and a pending one taken away again.
ssize_t WriteWithoutSigpipe(int fd, const char* data, size_t size) {
  sigset_t pipeOnly, old;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeOnly, &old);
  ssize_t n = write(fd, data, size);
  int err = errno;
  if (n < 0 && err == EPIPE) {
    const timespec now{0, 0};
    while (sigtimedwait(&pipeOnly, nullptr, &now) == SIGPIPE) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = err;
  return n;
}

}  // namespace

std::string DosFile::ReadLineOrFail() {
  std::string line;
  if (!ReadLine(line)) throw DosError(dos::kInputPastEnd, "input past end of file");
  return line;
}

void DosFile::WriteLine(std::string_view text) {
  std::string line;
  line.reserve(text.size() + 2);
  line.append(text);
  line.append("\r\n");
  Write(line);
}

HostFile::HostFile(int fd, OpenMode mode, std::string hostPath, bool device,
                   std::shared_ptr<OpenFiles> registry)
    : fd_(fd),
      open_(fd >= 0),
      mode_(mode),
      hostPath_(std::move(hostPath)),
      device_(device),
      registry_(std::move(registry)),
      readBufSize_(kBufferSize) {
  if (registry_) registry_->Add(this);
}

HostFile::HostFile(int fd, std::string hostPath, std::shared_ptr<OpenFiles> registry,
                   std::unique_ptr<char[]> bytes, size_t capacity, size_t length, bool whole)
    : HostFile(fd, OpenMode::Input, std::move(hostPath), false, std::move(registry)) {
  open_ = true;
  readBuf_ = std::move(bytes);
  readBufSize_ = capacity;
  readLen_ = length;
  wholeLength_ = length;
  sizeKnown_ = true;
  readToEnd_ = whole;
}

size_t HostFile::BufferSizeFor(unsigned long long size) {
  // One byte more, so that the read that finds the end needs no second buffer's worth.
  return static_cast<size_t>(std::clamp<unsigned long long>(size + 1, 512, kBufferSize));
}

void HostFile::ExpectSize(unsigned long long size) {
  if (!readBuf_) readBufSize_ = BufferSizeFor(size);
  sizeKnown_ = true;
}

HostFile::~HostFile() {
  try {
    Close();
  } catch (const DosError&) {
    // Nobody is left to tell: the owner let go of the file without closing it.
  }
}

void HostFile::CheckOpen() const {
  if (!open_) throw DosError(dos::kBadFileNumber, hostPath_ + ": file is closed");
}

int HostFile::WriteFailureCode(int err) const {
  return device_ ? dos::kDeviceFault : DosCodeForIoErrno(err);
}

bool HostFile::Fill() {
  // Not filled with zeros first: read() fills it, and a search opens thousands of files.
  if (!readBuf_) readBuf_ = std::make_unique_for_overwrite<char[]>(readBufSize_);
  readPos_ = readLen_ = 0;
  if (readToEnd_) return false;
  for (;;) {
    ssize_t n = read(fd_, readBuf_.get(), readBufSize_);
    if (n >= 0) {
      readLen_ = static_cast<size_t>(n);
      // A file read at its known size that gave less than a buffer has been read whole.
      readToEnd_ = sizeKnown_ && mode_ == OpenMode::Input && readLen_ < readBufSize_;
      return n > 0;
    }
    if (errno != EINTR) throw HostError(DosCodeForIoErrno(errno), errno, hostPath_);
  }
}

bool HostFile::ReadLine(std::string& line) {
  line.clear();
  CheckOpen();
  if (!CanRead()) throw DosError(dos::kBadFileMode, hostPath_ + ": not open for reading");
  Flush();
  bool any = false;
  for (;;) {
    if (readPos_ == readLen_ && !Fill()) return any;  // a last line without its ending
    const char* start = readBuf_.get() + readPos_;
    const size_t available = readLen_ - readPos_;
    const void* lf = std::memchr(start, '\n', available);
    if (lf) {
      const size_t length = static_cast<size_t>(static_cast<const char*>(lf) - start);
      line.append(start, length);
      readPos_ += length + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    line.append(start, available);
    readPos_ = readLen_;
    any = true;
  }
}

bool HostFile::ReadLines(std::string_view& lines) {
  CheckOpen();
  if (!CanRead()) throw DosError(dos::kBadFileMode, hostPath_ + ": not open for reading");
  Flush();
  if (readPos_ == readLen_ && !Fill()) return false;
  const char* start = readBuf_.get() + readPos_;
  const size_t available = readLen_ - readPos_;
  const void* lastLf = memrchr(start, '\n', available);
  if (lastLf) {
    const size_t length = static_cast<size_t>(static_cast<const char*>(lastLf) - start) + 1;
    lines = std::string_view(start, length);
    readPos_ += length;
    return true;
  }
  // The buffer ends within a line: the line is read on to its end.
  ReadLine(longLine_);
  lines = longLine_;
  return true;
}

bool HostFile::AtEnd() {
  if (!open_ || !CanRead()) return true;
  if (readPos_ < readLen_) return false;
  Flush();
  return !Fill();
}

void HostFile::Write(std::string_view bytes) {
  CheckOpen();
  if (mode_ == OpenMode::Input) throw DosError(dos::kBadFileMode, hostPath_ + ": read only");
  if (readPos_ < readLen_) {
    // Update mode after reading: write where the reader stands, not after the buffer.
    lseek(fd_, -static_cast<off_t>(readLen_ - readPos_), SEEK_CUR);
    readPos_ = readLen_ = 0;
  }
  if (device_) {
    WriteAll(bytes.data(), bytes.size());
    return;
  }
  writeBuf_.append(bytes);
  if (writeBuf_.size() >= kBufferSize) Flush();
}

void HostFile::WriteAll(const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = device_ ? WriteWithoutSigpipe(fd_, data, size) : write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw HostError(WriteFailureCode(errno), errno, hostPath_);
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void HostFile::Flush() {
  if (writeBuf_.empty()) return;
  std::string pending;
  pending.swap(writeBuf_);
  WriteAll(pending.data(), pending.size());
}

long long HostFile::Length() {
  CheckOpen();
  Flush();
  if (fd_ < 0) return static_cast<long long>(wholeLength_);  // read whole ahead
  struct stat st;
  if (fstat(fd_, &st) != 0) throw HostError(DosCodeForIoErrno(errno), errno, hostPath_);
  return S_ISREG(st.st_mode) ? static_cast<long long>(st.st_size) : 0;
}

void HostFile::Close() {
  if (!open_) return;
  int code = 0;
  std::string what;  // worded only for a failure
  try {
    Flush();
  } catch (const DosError& e) {
    code = e.code;
    what = e.what();
  }
  if (fd_ >= 0 && close(fd_) != 0 && errno != EINTR && code == 0) {
    code = WriteFailureCode(errno);
    what = hostPath_ + ": " + std::strerror(errno);
  }
  fd_ = -1;
  open_ = false;
  writeBuf_.clear();
  readPos_ = readLen_ = 0;
  if (registry_) registry_->Remove(this);
  const int after = AfterClose();
  if (code == 0 && after != 0) {
    code = after;
    what = hostPath_ + ": the device reported a failure";
  }
  if (code != 0) throw DosError(code, what);
}

}  // namespace host
