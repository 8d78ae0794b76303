/*
 * Copies a file into a given directory under a fixed stem, and turns a path typed by the user into
 * a host path. Both forms of MakeViewCopy make the directory, remove earlier copies and then write
 * the new one; the longer form sends the contents through a CharsetStream. A returned path should
 * not be relied on after the next call for the same directory.
 */
#include "host/view_copy.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "host/cp437.h"
#include "host/environment.h"
#include "host/file_copy.h"
#include "host/internal/dos_errno.h"
#include "host/user_charset.h"

namespace host {

namespace {

constexpr std::string_view kCopyStem = "attachment";

// mkdir -p with mode 0700 for what it makes.
void MakeDirectories(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    // stat succeeded, so errno says nothing here and ENOTDIR is given outright.
    if (!S_ISDIR(st.st_mode)) throw HostError(dos::kPathFileAccess, ENOTDIR, path);
    return;
  }
  const size_t slash = path.find_last_of('/');
  // Parents come first, since mkdir makes one level only. For "/a/b/c" the recursion stops at the
  // latest at "/a", whose only slash is at 0.
  if (slash != std::string::npos && slash > 0) MakeDirectories(path.substr(0, slash));
  // EEXIST is accepted because another process may have made the directory since the stat, and
  // because for "a/b/" the recursion has already made "a/b".
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
    throw HostError(DosCodeForErrno(errno, Access::Write), errno, path);
}

void RemoveEarlierCopies(const std::string& directory) {
  DIR* dir = opendir(directory.c_str());
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    // Matching the stem alone also removes copies with another extension, so nothing else in the
    // directory may have a name that begins with it. A failed unlink is ignored.
    if (name.starts_with(kCopyStem)) unlink((directory + "/" + name).c_str());
  }
  closedir(dir);
}

std::string Lower(std::string text) {
  // Changes ASCII letters only, whatever the locale.
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string CopyName(const std::string& directory, const std::string& extension) {
  return directory + "/" + std::string(kCopyStem) + "." + Lower(extension);
}

}  // namespace

std::string MakeViewCopy(const std::string& directory, const std::string& from,
                         const std::string& extension) {
  MakeDirectories(directory);
  RemoveEarlierCopies(directory);
  const std::string copy = CopyName(directory, extension);
  CopyRegularFile(from, copy);
  return copy;
}

std::string MakeViewCopy(const std::string& directory, const std::string& from,
                         const std::string& extension, std::string_view fromCharset,
                         std::string_view toCharset) {
  CharsetStream convert(fromCharset, toCharset);
  // Decided before the directory is touched: if iconv lacks either charset, the file is copied
  // without conversion.
  if (!convert.Known()) return MakeViewCopy(directory, from, extension);
  MakeDirectories(directory);
  RemoveEarlierCopies(directory);
  const std::string copy = CopyName(directory, extension);
  CopyRegularFile(from, copy, convert);
  return copy;
}

std::string UserHostPath(const DosFs& fs, const std::string& typed) {
  size_t first = typed.find_first_not_of(' ');
  // Input of nothing but spaces gives an empty path.
  if (first == std::string::npos) return "";
  size_t last = typed.find_last_not_of(' ');
  const std::string text = Cp437ToUtf8(typed.substr(first, last - first + 1));
  // Only "~" alone or before a slash means the home directory here; "~name" goes to HostPath like
  // other text.
  if (text == "~" || text.starts_with("~/")) return ExpandHome(text);
  return fs.HostPath(text);
}

}  // namespace host
