#include "outside/wpost/transport/maildir.h"

#include <algorithm>
#include <atomic>

#include "host/files/dos_error.h"
#include "host/files/host_files.h"
#include "host/files/shared_directory.h"
#include "host/files/sync.h"

namespace wpost {

namespace {

// A unique Maildir name: seconds, then microseconds, process and a counter, then the host.
std::string UniqueName() {
  static std::atomic<unsigned> counter{0};
  const host::UniqueNameParts now = host::UniqueNamePartsNow();
  std::string hostName;
  for (char c : now.hostName) hostName += (c == '/' || c == ':') ? '_' : c;
  return std::to_string(now.seconds) + ".M" + std::to_string(now.microseconds) + "P" +
         std::to_string(now.processId) + "Q" + std::to_string(++counter) + "." + hostName;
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
  return host::HostDirectoryExists(path_) && host::HostDirectoryExists(path_ + "/new");
}

void Maildir::Create() const {
  host::MakeDirectoryIfMissing(path_);
  for (const char* sub : {"/tmp", "/new", "/cur"}) host::MakeDirectoryIfMissing(path_ + sub);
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
    // A Maildir without cur/ has nothing there.
    host::DirectoryEntries d(dir, std::string_view(sub) == "cur"
                                      ? host::DirectoryEntries::IfMissing::IsEmpty
                                      : host::DirectoryEntries::IfMissing::Fails);
    while (const char* entry = d.Next()) {
      const std::string_view name = entry;
      if (name[0] == '.') continue;
      if (std::string_view(sub) == "cur" && !Unread(name)) continue;
      key.assign(sub).append("/").append(name);
      if (!after.empty() && !KeyBefore(after, key)) continue;
      if (!last.empty() && KeyBefore(last, key)) continue;
      if (!d.IsRegularFile()) continue;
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
  return host::HostFileExists(path_ + "/" + key);
}

void Maildir::MarkSeen(const std::string& key, bool flush) const {
  const std::string name = key.substr(key.find('/') + 1);
  const std::string from = path_ + "/" + key;
  if (!host::RenameWithoutReplacing(from, path_ + "/cur/" + WithSeenFlag(name),
                                    host::IfTaken::ReturnsFalse)) {
    // Another message holds that name in cur/ already; this one gets a new unique name.
    host::RenameWithoutReplacing(from, path_ + "/cur/" + UniqueName() + ":2,S");
  }
  if (flush) FlushMarks();
}

void Maildir::FlushMarks() const {
  host::SyncDirectory(path_ + "/cur");
  host::SyncDirectory(path_ + "/new");
}

std::string Maildir::Deliver(std::string_view message) const {
  std::string name = UniqueName();
  const std::string tmp = path_ + "/tmp/" + name, fresh = path_ + "/new/" + name;
  host::WriteNewFileFlushed(tmp, message);
  try {
    host::LinkName(tmp, fresh);
  } catch (const host::DosError&) {
    host::RemoveNameQuietly(tmp);
    throw;
  }
  host::SyncDirectory(path_ + "/new");
  host::RemoveNameQuietly(tmp);
  return name;
}

}  // namespace wpost
