/*
 * Handles messages as plain files whose directory tells their state: Deliver writes one under tmp/
 * and links it into new/, NewMessages lists new/, ReadNew loads one by name, and MarkSeen renames
 * it into cur/. An object holds only the path, so the state lives in the file system, where other
 * programs may change it between two calls. The directories must exist before messages are
 * handled; Create makes them. Failed system calls surface as HostOperationError with an errno
 * value and the path concerned.
 */
#include "host/maildir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "host/internal/dos_errno.h"
#include "host/sync.h"

namespace host {

namespace {

// An existing name is accepted, so Create can run again over a tree that is partly there.
void MakeDirectory(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
    throw HostOperationError(errno, Access::Write, path);
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A unique Maildir name: seconds, then microseconds, process and a counter, then the host.
std::string UniqueName() {
  // Tells apart names made by one process within the same microsecond; atomic, so two threads
  // cannot draw the same number.
  static std::atomic<unsigned> counter{0};
  timeval now;
  gettimeofday(&now, nullptr);
  // The rest of the array is zero and gethostname is not given the last byte, so the name stays
  // terminated even when cut short.
  char host[256] = "localhost";
  gethostname(host, sizeof host - 1);
  std::string hostName;
  // A slash would split the file name into a path, and a colon could be taken for the start of the
  // flags.
  for (const char* c = host; *c; ++c) hostName += (*c == '/' || *c == ':') ? '_' : *c;
  return std::to_string(now.tv_sec) + ".M" + std::to_string(now.tv_usec) + "P" +
         std::to_string(getpid()) + "Q" + std::to_string(++counter) + "." + hostName;
}

void WriteAll(int fd, std::string_view data, const std::string& path) {
  // write may take less than offered: if it takes 4 of 10 bytes, the next round offers the other
  // 6.
  while (!data.empty()) {
    ssize_t r = write(fd, data.data(), data.size());
    if (r < 0) {
      if (errno == EINTR) continue;
      throw HostOperationError(errno, Access::Write, path);
    }
    data.remove_prefix(static_cast<size_t>(r));
  }
}

}  // namespace

bool Maildir::Exists() const {
  return IsDirectory(path_) && IsDirectory(path_ + "/new");
}

void Maildir::Create() const {
  MakeDirectory(path_);
  for (const char* sub : {"/tmp", "/new", "/cur"}) MakeDirectory(path_ + sub);
}

std::vector<std::string> Maildir::NewMessages() const {
  std::string dir = path_ + "/new";
  DIR* d = opendir(dir.c_str());
  if (!d) throw HostOperationError(errno, Access::Read, dir);
  std::vector<std::string> names;
  while (dirent* entry = readdir(d)) {
    if (entry->d_name[0] == '.') continue;
    struct stat st;
    std::string full = dir + "/" + entry->d_name;
    // An entry moved away since readdir returned it fails stat and is left out.
    if (stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(entry->d_name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

std::string Maildir::ReadNew(const std::string& name, size_t limit) const {
  std::string path = path_ + "/new/" + name;
  // With O_NOFOLLOW a symbolic link under this name fails to open instead of leading to a file
  // elsewhere.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) throw HostOperationError(errno, Access::Read, path);
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    throw HostOperationError(EINVAL, Access::Read, path);
  }
  if (static_cast<unsigned long long>(st.st_size) > limit) {
    close(fd);
    throw HostOperationError(EFBIG, Access::Read, path);
  }
  std::string data;
  data.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t r = read(fd, buffer, sizeof buffer);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      int error = errno;
      close(fd);
      throw HostOperationError(error, Access::Read, path);
    }
    if (r == 0) break;
    // The file may have grown since fstat, so the limit is checked again before each append;
    // exactly limit bytes still pass.
    if (data.size() + static_cast<size_t>(r) > limit) {
      close(fd);
      throw HostOperationError(EFBIG, Access::Read, path);
    }
    data.append(buffer, static_cast<size_t>(r));
  }
  close(fd);
  return data;
}

void Maildir::MarkSeen(const std::string& name, bool flush) const {
  // The part after ":2," holds the flags in ASCII order; S is added where it is missing.
  std::string seen = name;
  size_t info = seen.find(":2,");
  if (info == std::string::npos) {
    seen += ":2,S";
  } else if (seen.find('S', info + 3) == std::string::npos) {
    // For "x:2,RT" the flags become "RTS" and, sorted, "RST", giving "x:2,RST".
    std::string flags = seen.substr(info + 3) + "S";
    std::sort(flags.begin(), flags.end());
    seen = seen.substr(0, info + 3) + flags;
  }
  std::string from = path_ + "/new/" + name, to = path_ + "/cur/" + seen;
  // RENAME_NOREPLACE makes a taken name fail with EEXIST, where a plain rename would overwrite the
  // other message.
  int r = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  if (r != 0 && errno == EEXIST) {
    // Another message holds that name in cur/ already; this one gets a new unique name.
    to = path_ + "/cur/" + UniqueName() + ":2,S";
    r = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  }
  if (r != 0) throw HostOperationError(errno, Access::Write, from);
  if (flush) FlushMarks();
}

void Maildir::FlushMarks() const {
  SyncDirectory(path_ + "/cur");
  SyncDirectory(path_ + "/new");
}

std::string Maildir::Deliver(std::string_view message) const {
  std::string name = UniqueName();
  std::string tmp = path_ + "/tmp/" + name, fresh = path_ + "/new/" + name;
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw HostOperationError(errno, Access::Write, tmp);
  try {
    WriteAll(fd, message, tmp);
    // Flushed before the link below, so that a name in new/ does not appear ahead of its contents.
    if (fsync(fd) != 0) throw HostOperationError(errno, Access::Write, tmp);
  } catch (...) {
    close(fd);
    unlink(tmp.c_str());
    throw;
  }
  if (close(fd) != 0) {
    int error = errno;
    unlink(tmp.c_str());
    throw HostOperationError(error, Access::Write, tmp);
  }
  // link fails when the name exists, unlike rename, and new/ gets the finished file in one step.
  if (link(tmp.c_str(), fresh.c_str()) != 0) {
    // Saved first because unlink may change errno.
    int error = errno;
    unlink(tmp.c_str());
    throw HostOperationError(error, Access::Write, fresh);
  }
  SyncDirectory(path_ + "/new");
  unlink(tmp.c_str());
  return name;
}

}  // namespace host
