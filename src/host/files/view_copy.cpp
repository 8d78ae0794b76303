/*
 * Copies a file into a directory under the first free name the caller's function offers,
 * converting its text when asked. Each name is tried by copying to it, and the error thrown
 * decides whether the next try gets a higher number or a shorter limit. A view copy first makes
 * the directory and removes the files in it, so earlier copies do not take up names. Apart from
 * this, UserHostPath turns typed text into a host path.
 */
#include "host/files/view_copy.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "host/files/file_copy.h"
#include "host/files/internal/dos_errno.h"
#include "host/process/environment.h"
#include "host/text/cp437.h"
#include "host/text/user_charset.h"

namespace host {

namespace {

constexpr int kMostTries = 1000;
// Once the limit is down to this, a name found too long is no longer shortened.
constexpr std::size_t kShortestName = 32;

// mkdir -p with mode 0700 for what it makes.
void MakeDirectories(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) throw HostError(dos::kPathFileAccess, ENOTDIR, path);
    return;
  }
  const size_t slash = path.find_last_of('/');
  // Goes up to the nearest directory that exists and makes the rest on the way back: with only /a
  // there, /a/b/c makes /a/b first. EEXIST is passed over below, as another process may have made
  // the directory since the stat.
  if (slash != std::string::npos && slash > 0) MakeDirectories(path.substr(0, slash));
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
    throw HostError(DosCodeForErrno(errno, Access::Write), errno, path);
}

void RemoveEarlierCopies(const std::string& directory) {
  DIR* dir = opendir(directory.c_str());
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    const std::string path = directory + "/" + entry->d_name;
    struct stat st;
    // lstat looks at a link itself, so the link is removed and not judged by its target.
    // Directories stay, "." and ".." among them.
    if (lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) unlink(path.c_str());
  }
  closedir(dir);
}

// The longest name the directory's file system takes, in bytes.
std::size_t LongestName(const std::string& directory) {
  const long most = pathconf(directory.c_str(), _PC_NAME_MAX);
  // pathconf gives -1 when there is no limit or it cannot tell.
  return most > 0 ? static_cast<std::size_t>(most) : 255;
}

// CopyUnderFreeName, the text converted on the way when `convert` is given.
std::string CopyUnderFreeName(const std::string& from, const std::string& directory,
                              const CopyNamer& nameFor, CharsetStream* convert) {
  std::size_t longest = LongestName(directory);
  const std::string into = directory.ends_with("/") ? directory : directory + "/";
  // The number goes up only when a name is taken, so shortening uses up no try.
  for (int number = 1; number <= kMostTries;) {
    const std::string to = into + nameFor(number, longest);
    try {
      if (convert)
        CopyRegularFile(from, to, *convert);
      else
        CopyRegularFile(from, to);
      return to;
    } catch (const DosError& e) {
      if (e.hostErrno == ENAMETOOLONG && longest > kShortestName) {
        // From 255 the limit goes to 127, 63 and then 32, where the max stops it; the same number
        // is tried again each time.
        longest = std::max(kShortestName, longest / 2);
        continue;
      }
      if (e.code != dos::kFileExists) throw;
      ++number;
    }
  }
  throw HostError(dos::kFileExists, EEXIST, into);
}

}  // namespace

std::string CopyUnderFreeName(const std::string& from, const std::string& directory,
                              const CopyNamer& nameFor) {
  return CopyUnderFreeName(from, directory, nameFor, nullptr);
}

std::string MakeViewCopy(const std::string& directory, const std::string& from,
                         const CopyNamer& nameFor) {
  MakeDirectories(directory);
  RemoveEarlierCopies(directory);
  return CopyUnderFreeName(from, directory, nameFor, nullptr);
}

std::string MakeViewCopy(const std::string& directory, const std::string& from,
                         const CopyNamer& nameFor, std::string_view fromCharset,
                         std::string_view toCharset) {
  CharsetStream convert(fromCharset, toCharset);
  // Decided before the directory is touched; the plain overload does all the steps itself.
  if (!convert.Known()) return MakeViewCopy(directory, from, nameFor);
  MakeDirectories(directory);
  RemoveEarlierCopies(directory);
  return CopyUnderFreeName(from, directory, nameFor, &convert);
}

std::string UserHostPath(const DosFs& fs, const std::string& typed) {
  size_t first = typed.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  size_t last = typed.find_last_not_of(' ');
  // Only spaces are trimmed: two spaces, "AB" and a space give first 2, last 3 and a length of 2.
  const std::string text = Cp437ToUtf8(typed.substr(first, last - first + 1));
  if (text == "~" || text.starts_with("~/")) return ExpandHome(text);
  return fs.HostPath(text);
}

}  // namespace host
