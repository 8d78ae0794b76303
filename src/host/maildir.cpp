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
  static std::atomic<unsigned> counter{0};
  timeval now;
  gettimeofday(&now, nullptr);
  char host[256] = "localhost";
  gethostname(host, sizeof host - 1);
  std::string hostName;
  for (const char* c = host; *c; ++c) hostName += (*c == '/' || *c == ':') ? '_' : *c;
  return std::to_string(now.tv_sec) + ".M" + std::to_string(now.tv_usec) + "P" +
         std::to_string(getpid()) + "Q" + std::to_string(++counter) + "." + hostName;
}

void WriteAll(int fd, std::string_view data, const std::string& path) {
  while (!data.empty()) {
    ssize_t r = write(fd, data.data(), data.size());
    if (r < 0) {
      if (errno == EINTR) continue;
      throw HostOperationError(errno, Access::Write, path);
    }
    data.remove_prefix(static_cast<size_t>(r));
  }
}

// The flags of a Maildir name: what follows ":2,", in ASCII order.
std::string::size_type FlagsAt(const std::string& name) {
  const std::string::size_type info = name.rfind(":2,");
  return info == std::string::npos ? info : info + 3;
}

// A message of cur/ that nobody has read: neither seen (S) nor trashed (T).
bool Unread(const std::string& name) {
  const auto flags = FlagsAt(name);
  if (flags == std::string::npos) return true;
  const std::string set = name.substr(flags);
  return set.find('S') == std::string::npos && set.find('T') == std::string::npos;
}

// The name with the "seen" flag among its flags, which stay in ASCII order.
std::string WithSeenFlag(const std::string& name) {
  const auto at = FlagsAt(name);
  if (at == std::string::npos) return name + ":2,S";
  std::string flags = name.substr(at);
  if (flags.find('S') != std::string::npos) return name;
  flags += "S";
  std::sort(flags.begin(), flags.end());
  return name.substr(0, at) + flags;
}

}  // namespace

bool Maildir::Exists() const {
  return IsDirectory(path_) && IsDirectory(path_ + "/new");
}

void Maildir::Create() const {
  MakeDirectory(path_);
  for (const char* sub : {"/tmp", "/new", "/cur"}) MakeDirectory(path_ + sub);
}

std::vector<std::string> Maildir::UnseenMessages() const {
  std::vector<std::pair<std::string, std::string>> found;  // file name, key
  for (const char* sub : {"new", "cur"}) {
    const std::string dir = path_ + "/" + sub;
    DIR* d = opendir(dir.c_str());
    if (!d) {
      if (std::string(sub) == "cur" && errno == ENOENT) continue;  // a Maildir without cur/
      throw HostOperationError(errno, Access::Read, dir);
    }
    while (dirent* entry = readdir(d)) {
      const std::string name = entry->d_name;
      if (name[0] == '.') continue;
      if (std::string(sub) == "cur" && !Unread(name)) continue;
      struct stat st;
      if (stat((dir + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
        found.emplace_back(name, std::string(sub) + "/" + name);
    }
    closedir(d);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> keys;
  for (auto& [name, key] : found) keys.push_back(std::move(key));
  return keys;
}

void Maildir::MarkSeen(const std::string& key, bool flush) const {
  const std::string name = key.substr(key.find('/') + 1);
  std::string from = path_ + "/" + key, to = path_ + "/cur/" + WithSeenFlag(name);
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
  if (link(tmp.c_str(), fresh.c_str()) != 0) {
    int error = errno;
    unlink(tmp.c_str());
    throw HostOperationError(error, Access::Write, fresh);
  }
  SyncDirectory(path_ + "/new");
  unlink(tmp.c_str());
  return name;
}

}  // namespace host
