#include "outside/wpost/transport/maildir.h"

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

#include "host/files/internal/dos_errno.h"
#include "host/files/sync.h"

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
bool Unread(std::string_view name) {
  const auto info = name.rfind(":2,");
  if (info == std::string_view::npos) return true;
  const std::string_view set = name.substr(info + 3);
  return set.find('S') == std::string_view::npos && set.find('T') == std::string_view::npos;
}

// Keys ("new/NAME", "cur/NAME") in the order of their file names; the directory tells apart
// two of one name.
bool KeyBefore(std::string_view a, std::string_view b) {
  const int names = a.substr(4).compare(b.substr(4));
  return names != 0 ? names < 0 : a < b;
}

// Whether the entry is a regular file (following a link, as a reader opening it would).
bool RegularFile(DIR* d, const dirent* entry) {
  if (entry->d_type == DT_REG) return true;
  if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK) return false;
  struct stat st;
  return fstatat(dirfd(d), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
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
  return UnseenPart("", "", std::numeric_limits<size_t>::max()).keys;
}

Maildir::Part Maildir::UnseenPart(std::string_view after, std::string_view last,
                                  size_t most) const {
  Part part;
  // The `most` first keys in the range, the greatest at the front of the heap.
  auto later = [](const std::string& a, const std::string& b) { return KeyBefore(a, b); };
  std::vector<std::string>& heap = part.keys;
  std::string key;
  for (const char* sub : {"new", "cur"}) {
    const std::string dir = path_ + "/" + sub;
    DIR* d = opendir(dir.c_str());
    if (!d) {
      if (std::string_view(sub) == "cur" && errno == ENOENT) continue;  // a Maildir without cur/
      throw HostOperationError(errno, Access::Read, dir);
    }
    while (dirent* entry = readdir(d)) {
      const std::string_view name = entry->d_name;
      if (name[0] == '.') continue;
      if (std::string_view(sub) == "cur" && !Unread(name)) continue;
      key.assign(sub).append("/").append(name);
      if (!after.empty() && !KeyBefore(after, key)) continue;
      if (!last.empty() && KeyBefore(last, key)) continue;
      if (!RegularFile(d, entry)) continue;
      ++part.unseen;
      if (part.last.empty() || KeyBefore(part.last, key)) part.last = key;
      if (heap.size() < most) {
        heap.push_back(key);
        std::push_heap(heap.begin(), heap.end(), later);
      } else if (most > 0 && KeyBefore(key, heap.front())) {
        std::pop_heap(heap.begin(), heap.end(), later);
        heap.back() = key;
        std::push_heap(heap.begin(), heap.end(), later);
      }
    }
    closedir(d);
  }
  std::sort_heap(heap.begin(), heap.end(), later);
  return part;
}

bool Maildir::Waits(const std::string& key) const {
  const std::string_view sub = std::string_view(key).substr(0, 4);
  const std::string_view name = std::string_view(key).substr(std::min<size_t>(4, key.size()));
  if ((sub != "new/" && sub != "cur/") || name.empty() || name[0] == '.' ||
      name.find('/') != std::string_view::npos || (sub == "cur/" && !Unread(name)))
    return false;
  struct stat st;
  return stat((path_ + "/" + key).c_str(), &st) == 0 && S_ISREG(st.st_mode);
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
