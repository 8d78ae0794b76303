// Byte copies of whole files for attachments: a file the user names is copied into the mail
// directory, a kept attachment out of it or into a mail. The copy is complete or not there at all,
// and never takes the place of a file that is there.
#pragma once

#include <functional>
#include <string>

namespace host {

class CharsetStream;

// What a host path names, for a message that says why a file cannot be taken. SystemFile is
// anything under /proc, /sys or /dev (after links are followed), or on the kernel's own file
// systems: their "files" report sizes of 0 or of the whole memory and may never end.
enum class PathKind { Missing, Directory, RegularFile, SystemFile, Other };
PathKind KindOfPath(const std::string& hostPath);

// How a bounded copy ended: whole, refused for holding more than the limit (counted while
// copying, whatever the file's size said), or stopped because the caller asked to. Only a
// whole copy is left at `to`.
enum class CopyEnd { Whole, TooLarge, Stopped };
struct CopyOutcome {
  CopyEnd end = CopyEnd::Whole;
  long long bytes = 0;  // the bytes of a whole copy
};
struct CopyBounds {
  long long most = 0;  // the most bytes the copy may hold
  // Asked between pieces of the copy (a few each second at most); false stops it.
  std::function<bool()> keepGoing;
};

// CopyRegularFile with bounds: at most `most` bytes are ever written. A system file (see
// PathKind) is refused at once with DosError 75, as any file that is not a regular one.
CopyOutcome CopyRegularFileBounded(const std::string& from, const std::string& to,
                                   const CopyBounds& bounds);

// Copies the regular file `from` into the new file `to` (mode 0600) and flushes it to the disk;
// returns the number of bytes. Throws DosError: 53 when `from` is missing, 75 when it is a
// directory or no regular file (a FIFO is never waited on), 70 when it cannot be read, 58 when
// `to` is there already, 61 when the disk is full; `to` is then as it was.
long long CopyRegularFile(const std::string& from, const std::string& to);

// The same, the bytes passed through the charset conversion on their way (the text of a kept
// attachment in the user's character set).
long long CopyRegularFile(const std::string& from, const std::string& to, CharsetStream& convert);

// The bytes of the regular file, at most `limit` of them; DosError as CopyRegularFile for the
// file, and 61 ("disk full", too much for the task) when it holds more than the limit.
std::string ReadRegularFile(const std::string& path, long long limit);

}  // namespace host
