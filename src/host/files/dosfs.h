// DOS files, paths, drives and the directory search on the host file system.
//
// Paths stay in their DOS form ("C:\MAIL\OUT.BOX\OUT.007") everywhere above this layer:
// "L:" names drive L (root from the settings), a path without a drive is relative to the
// current directory, a path starting with "/" is a host path. "\" and "/" both separate
// components; each component is matched case-insensitively against the disk, and a new file
// or directory gets its name in capitals. Every failure is thrown as a DosError with the DOS
// code (ENOENT -> 53 or 76, EEXIST -> 58, ENOSPC -> 61, EACCES/EROFS -> 70 or 75, ...).
// A path whose links lead outside its drive's root is neither listed nor opened (75).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/files/dos_error.h"
#include "host/settings.h"

namespace host {

// Files and directories the layer makes are their user's alone, whatever the umask.
inline constexpr int kNewFileMode = 0600;
inline constexpr int kNewDirectoryMode = 0700;

enum class OpenMode {
  Input,   // read; a missing file is 53
  Output,  // create or truncate
  Append,  // create when missing, write at the end
  Update,  // create when missing, keep the contents (the "open without truncation")
};

// An open file or device. Text is read line by line: CR LF ends a line, and so does a lone
// LF; a line is returned whole, whatever its length or bytes. Lines are written with CR LF.
class DosFile {
 public:
  virtual ~DosFile() = default;
  // False at end of file (line is then left empty).
  virtual bool ReadLine(std::string& line) = 0;
  // As ReadLine, but end of file is the error 62 (input past end of file).
  std::string ReadLineOrFail();
  // The next lines as they stand in the file, their line ends kept ("a\r\nb\r\n"), for a
  // reader that looks through text without taking it line by line: as many whole lines as
  // are read already, or else one line whole (without its end). False at end of file.
  // `lines` is valid until the file is read again.
  virtual bool ReadLines(std::string_view& lines) = 0;
  virtual bool AtEnd() = 0;
  virtual void Write(std::string_view bytes) = 0;
  void WriteLine(std::string_view text);
  virtual long long Length() = 0;
  // Flushes and closes; a failed flush is thrown. Closing twice does nothing.
  virtual void Close() = 0;
};

// One entry of a directory search, laid out as the 43-byte DOS search record: 21 reserved
// bytes, attribute at 21, time at 22-23, date at 24-25, size at 26-29 (little-endian), and
// the 8.3 name ended by a zero byte at 30-42.
using DirRecord = std::array<unsigned char, 43>;

// A file rewritten under a temporary name beside its target and put in its place only by
// Commit (fsync, rename over the target, fsync of the directory): a crash, a failure or a
// writer dropped without Commit leaves the target exactly as it was.
class ReplacementFile {
 public:
  virtual ~ReplacementFile() = default;
  // Copies the target's present contents byte for byte (nothing when there is no target yet).
  virtual void CopyTarget() = 0;
  virtual void Write(std::string_view bytes) = 0;
  void WriteLine(std::string_view text);
  virtual void Commit() = 0;
};

// An entry of a directory whatever its name, for the files the suite keeps beside the boxes
// under names that the directory search never lists.
struct NamedEntry {
  std::string name;  // as on disk
  bool directory = false;
  unsigned long long size = 0;
};

// Which entries a search with a limit keeps when the directory holds more: the first ones of
// the search's order (the oldest), or the last ones (the newest), listed in that order still.
enum class SearchKeeps { First, Last };

struct FindResult {
  int status = 0;      // 0: an entry is in record; 2: file not found; 18: no more files;
                       // 3: path not found (the directory is missing); 5: access refused
  int critical = 255;  // 255: none; 2: drive not ready (the drive's root is missing);
                       // 3-11: other disk errors (11: the directory could not be read)
  DirRecord record{};
  // From FindFirst: how many entries match, "." and ".." aside, however many are kept.
  std::size_t matching = 0;
};

class DosFs {
 public:
  explicit DosFs(const Settings& settings);
  ~DosFs();
  DosFs(const DosFs&) = delete;
  DosFs& operator=(const DosFs&) = delete;

  // The host path a DOS path names (components matched case-insensitively; a component that
  // does not exist yet keeps its DOS spelling in capitals).
  std::string HostPath(std::string_view dosPath) const;

  // Opens a file, or the printer device "LPTn" / "LPTn:" (settings WIREPOST_LPTn). Only
  // regular files and directories are opened from a DOS path: anything else is 75.
  std::unique_ptr<DosFile> Open(std::string_view dosPath, OpenMode mode);
  // Closes every file this object opened that is still open ("CLOSE" with no argument).
  void CloseAll();

  // The host path of an existing directory on the drive (a link that leads outside the drive
  // is 75), for files made there by host path. Throws DosError.
  std::string HostDirectory(std::string_view dosPath) const;

  bool Exists(std::string_view dosPath) const;
  bool IsDirectory(std::string_view dosPath) const;
  long long FileLength(std::string_view dosPath) const;  // 53 when missing
  // Sets a file's time of last change (what the directory search shows), in seconds since
  // 1970; the order the search lists files in does not change. 53 when missing.
  void SetFileTime(std::string_view dosPath, long long seconds);
  // Deletes a file, or every file matching a wildcard name ("*.*", "OUT.?0?"); 53 when
  // nothing matched.
  void Kill(std::string_view dosPath);
  // Renames or moves a file; never replaces an existing file (58 when the name is taken).
  void Rename(std::string_view from, std::string_view to);
  void MkDir(std::string_view dosPath);
  void RmDir(std::string_view dosPath);
  // Writes a whole file by temporary file, fsync, rename over the old one and fsync of the
  // directory, so a crash leaves the old or the new file. The file gets the given mode.
  void WriteFileAtomically(std::string_view dosPath, std::string_view contents, int mode);
  // The streaming form of the same. A negative mode keeps the target's (kNewFileMode when new).
  std::unique_ptr<ReplacementFile> CreateReplacement(std::string_view dosPath, int mode = -1);

  // The directory search over "DIR\PATTERN": entries that fit DOS 8.3 (directories, hidden
  // files included; "." and ".." first, as DOS returns them), in the order they were made,
  // then by name. With a limit only that many entries (besides "." and "..") are found: the
  // first ones, as a table of that size keeps them, however many the directory holds.
  FindResult FindFirst(std::string_view dosPattern, size_t limit = SIZE_MAX);
  FindResult FindNext();
  // The same search taken whole: every record FindFirst and FindNext would give, with the
  // status and critical code FindFirst gives. Another search is not disturbed.
  struct FoundEntries {
    int status = 0;
    int critical = 255;
    std::size_t matching = 0;
    std::vector<DirRecord> records;
  };
  FoundEntries FindAll(std::string_view dosPattern, size_t limit = SIZE_MAX,
                       SearchKeeps keeps = SearchKeeps::First);
  // Every regular file and directory of a directory, names that do not fit 8.3 included
  // (those starting with "." are the temporary files and left out), sorted by name. 76 when
  // the directory is missing, 75 when it cannot be read.
  std::vector<NamedEntry> ListEveryName(std::string_view dosDirectory);

 private:
  friend class DosDirectory;
  // Keeps a file just opened (non-blocking) when it is a regular one: given the mode of a new
  // file when this open `created` it, blocking again for writing, emptied for output.
  std::unique_ptr<DosFile> Adopt(int fd, OpenMode mode, const std::string& hostPath, bool created);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Decodes the fields of a search record.
struct DirFields {
  int hour, minute, second;
  int year;  // years since 1900
  int month, day;
  unsigned long size;
  std::string name;
};
DirFields DecodeDirRecord(const DirRecord& record);
// The name field of a search record alone.
std::string_view DirRecordName(const DirRecord& record);

}  // namespace host
