/*
 * Tells what a path is without following a link at its end, and lists a Maildir by looking at each
 * entry the same way. The entries of both subdirectories are gathered first and sorted together
 * afterwards.
 */
#include "host/files/archive_paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "host/files/internal/dos_errno.h"

namespace host {

EntryKind KindOfEntry(const std::string& hostPath) {
  struct stat st;
  if (lstat(hostPath.c_str(), &st) != 0) return EntryKind::Missing;
  if (S_ISLNK(st.st_mode)) return EntryKind::Link;
  if (S_ISREG(st.st_mode)) return EntryKind::File;
  if (S_ISDIR(st.st_mode)) return EntryKind::Directory;
  return EntryKind::Other;
}

std::vector<FolderEntry> MaildirEntries(const std::string& hostPath) {
  std::vector<FolderEntry> entries;
  // ENOENT stands when neither subdirectory exists; a failed opendir replaces it.
  int readable = 0, lastErrno = ENOENT;
  for (const char* sub : {"new", "cur"}) {
    const std::string dir = hostPath + "/" + sub;
    const EntryKind kind = KindOfEntry(dir);
    if (kind == EntryKind::Link) {
      entries.push_back({sub, EntryKind::Link});
      // A link counts as readable, so a Maildir with nothing else still returns that entry instead
      // of throwing.
      ++readable;
      continue;
    }
    if (kind != EntryKind::Directory) continue;
    DIR* d = opendir(dir.c_str());
    if (!d) {
      lastErrno = errno;
      continue;
    }
    ++readable;
    while (dirent* entry = readdir(d)) {
      const std::string name = entry->d_name;
      if (name[0] == '.') continue;
      entries.push_back({std::string(sub) + "/" + name, KindOfEntry(dir + "/" + name)});
    }
    closedir(d);
  }
  if (readable == 0) throw HostOperationError(lastErrno, Access::Read, hostPath + "/new");
  // Compares what follows the slash, so "cur/100.a" comes before "new/200.b"; a bare "new" or
  // "cur" link has no slash, and npos + 1 wraps to 0, giving the whole name.
  auto fileName = [](const FolderEntry& e) { return e.name.substr(e.name.find('/') + 1); };
  std::stable_sort(entries.begin(), entries.end(), [&](const FolderEntry& a, const FolderEntry& b) {
    return fileName(a) < fileName(b);
  });
  return entries;
}

std::string ParentDirectory(const std::string& hostPath) {
  const size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return ".";
  // Keeps the root: "/a" gives "/", while "/a/b" gives "/a".
  if (slash == 0) return "/";
  return hostPath.substr(0, slash);
}

}  // namespace host
