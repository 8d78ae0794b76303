// Files of a host directory that other programs write too, as mail programs share a Maildir:
// its entries read one at a time, files written whole under a name no other writer uses, and
// names moved or linked without ever taking another's. DOS never had these operations: every
// failure is a DosError of an operation of the host (DosError::hostOperation), with the
// errno and the host path, its code chosen from the errno as for a name.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace host {

// Makes the directory (mode 0700 within the umask) unless its name is taken already.
void MakeDirectoryIfMissing(const std::string& hostPath);

// The entries of a directory in the order the file system gives them, "." and ".." among
// them, read one at a time so that a directory of any size takes the same memory.
class DirectoryEntries {
 public:
  enum class IfMissing { Fails, IsEmpty };
  // Opens the directory. Throws DosError; a directory that is not there has no entries
  // when `ifMissing` is IsEmpty.
  explicit DirectoryEntries(const std::string& hostPath, IfMissing ifMissing = IfMissing::Fails);
  ~DirectoryEntries();
  DirectoryEntries(const DirectoryEntries&) = delete;
  DirectoryEntries& operator=(const DirectoryEntries&) = delete;

  // The name of the next entry, valid until the next call; nullptr after the last.
  const char* Next();
  // Whether the entry Next gave last is a regular file, following a link as a reader opening
  // it would. The directory's listing tells most entries' types; only the others are looked
  // at.
  bool IsRegularFile() const;

 private:
  struct Stream;
  std::unique_ptr<Stream> stream_;
};

// Writes the bytes into a new file of exactly that path (mode 0600), created exclusively so
// that no link and no other writer's file stands in for it, flushes it to the disk and closes
// it. A failure after the file was made removes it.
void WriteNewFileFlushed(const std::string& hostPath, std::string_view bytes);

// Renames `from` to `to`, never replacing a file of that name: a taken name gives false
// (nothing changed) when `ifTaken` says so, else it fails with dos::kFileExists, which nothing
// else gives. The path of any failure is `from`.
enum class IfTaken { Fails, ReturnsFalse };
bool RenameWithoutReplacing(const std::string& from, const std::string& to,
                            IfTaken ifTaken = IfTaken::Fails);

// Gives the file `existing` the name `to` as well (a hard link, which never replaces a file).
// The path of a failure is `to`.
void LinkName(const std::string& existing, const std::string& to);

// Removes the name; a failure is passed over (what it leaves is a file of a name nobody
// lists, as after a crash).
void RemoveNameQuietly(const std::string& hostPath);

// What makes a file name unique among the writers of a shared directory: the time to the
// microsecond, this process's id and the host's name ("localhost" when it has none).
struct UniqueNameParts {
  long long seconds = 0;
  long long microseconds = 0;
  long long processId = 0;
  std::string hostName;
};
UniqueNameParts UniqueNamePartsNow();

}  // namespace host
