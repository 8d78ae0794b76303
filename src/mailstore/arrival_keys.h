// The keys of the messages that arrive in a box without attachments, kept in one file of the
// box's record directory (ATTACHMENTS\IN.BOX\ARRIVED.KEYS) rather than a record file each:
// receiving a mail then makes no file beyond the message itself. One line per arrival, the
// message's name, a TAB and its key (thread_links.h), added at the end. The last whole line for
// a name counts; one with nothing after the TAB says the name has no key (its message went, or
// a later one of the name came without one). A line a crash cut short is ended with a TAB
// before the next is added, and a key holding a TAB counts for nothing. A message's own record
// file, where it has one, counts before this file, so records written before it existed read
// as they did. Whoever moves or forgets a record (attachment_record.h) keeps this file in step:
// the key goes with its message and stays with no other.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "host/files/appended_lines.h"
#include "host/files/dosfs.h"

namespace mailstore {

// Not an 8.3 name (its extension has four letters), so no directory search lists it and no
// message's record can have its name.
inline constexpr std::string_view kArrivedKeysFile = "ARRIVED.KEYS";

// The key the file beside the record at recordPath holds for the record's name; empty when it
// holds none, or there is no such file. Throws DosError when it cannot be read.
std::string ArrivedKeyOf(host::DosFs& fs, std::string_view recordPath);
// A file of keys past this size is written again, at a session's first arrival, with each name's
// last key alone, when that halves it at least: the lines of forgotten and moved keys go, and
// a look-up reads no more than the keys the box holds.
inline constexpr size_t kCompactArrivedKeysAbove = 64 * 1024;
// Writes the file of keys in the record directory (a DOS path) again in that shorter form
// where it is worth it; a crash leaves the old file or the new. Throws DosError.
void CompactArrivedKeys(host::DosFs& fs, std::string_view recordDirectory);
// The name of the record at recordPath is to have no key in that file any more (nothing is
// done where the file is missing). Throws DosError.
void ForgetArrivedKey(host::DosFs& fs, std::string_view recordPath);

// The keys of one box's arrivals, added in turn to the file in the host directory given (the
// box's record directory), which is opened once.
class ArrivedKeys {
 public:
  explicit ArrivedKeys(std::string hostDirectory) : hostDirectory_(std::move(hostDirectory)) {}
  // The message `name` has `key`, or, when it is empty, none (only written where the file is
  // there already: a missing file holds no key for any name). Throws DosError.
  void Note(std::string_view name, std::string_view key);

 private:
  std::string hostDirectory_;
  host::AppendedLines file_;
  bool missing_ = false;  // found missing, and not made since
};

}  // namespace mailstore
