// The attachments of a message: the files themselves lie in a folder of their own under
// DataPath\PARTS, and the message's record of them in DataPath\ATTACHMENTS, under the message's
// own place: the record of C:\MAIL\IN.BOX\IN041526.001 is
// C:\MAIL\ATTACHMENTS\IN.BOX\IN041526.001. The boxes hold their messages alone, and the
// message file itself never changes, so the scans, the reader and every listing of a box see
// exactly what they saw before.
//
// The record is a text file, one line per attachment: the file's place under the data
// directory, a TAB, its content type, a TAB, and the name it came with (UTF-8, may be empty);
// for a text whose charset is known, a TAB and the charset after the name (a record without
// it reads as before). A received message's record also holds, on a line of its own ("LINKS",
// a TAB, the key), the key its links are kept under (thread_links.h): given at arrival, it
// stays with the message because the record does. A message that arrived without attachments
// has its key in the box's file of arrived keys (arrival_keys.h) instead, until it is moved:
// its new place then has a record of the key. Whoever moves a message moves its record
// with it (MoveAttachments); whoever makes a new message under a name that may have had one
// before forgets the old record first.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/files/dosfs.h"

namespace mailstore {

class ArrivedKeys;

// Where the files are kept, under the data directory.
inline constexpr std::string_view kPartsDirectory = "PARTS";
// Under the data directory: the records of the messages' attachments. It is no 8.3 name, so
// no directory search lists it.
inline constexpr std::string_view kRecordDirectory = "ATTACHMENTS";

// The most the files of one message may hold together: mail servers refuse mail much larger
// than this once it is encoded (a third more).
inline constexpr long long kLargestAttachments = 20LL * 1024 * 1024;

struct Attachment {
  std::string file;     // "PARTS\ATT00001\REPORT.PDF": its place under the data directory
  std::string type;     // its content type, "application/pdf"
  std::string name;     // the name it came with or was attached under, UTF-8; may be empty
  std::string charset;  // of a text, the charset its bytes are in ("iso-8859-1"); may be empty

  bool operator==(const Attachment&) const = default;
};

// The record of the message at messagePath (a path under dataPath): dataPath +
// "\ATTACHMENTS\" + the message's place under dataPath. Empty for a path elsewhere, which has
// no record.
std::string AttachmentRecordPath(std::string_view dataPath, std::string_view messagePath);
// The DOS path of an attachment's file: dataPath + "\" + file.
std::string AttachmentFilePath(std::string_view dataPath, const Attachment& attachment);

// Whether `file` is a place the store keeps attachments at: "PARTS\" + a folder + "\" + a
// file, both names a file may be given. A record naming anything else is not the store's.
bool IsPartsPlace(std::string_view file);

// The record's lines and back. Lines that name no place under PARTS are left out; a type that
// is no "type/subtype" reads as application/octet-stream; control characters in a name become
// blanks; a charset of other characters than a MIME token's is left out. The key's line, when
// there is a key, comes first.
std::vector<std::string> RecordLines(const std::vector<Attachment>& attachments,
                                     std::string_view linksKey = {});
std::vector<Attachment> ParseRecord(const std::vector<std::string>& lines);
// The key of the record's "LINKS" line; empty when it has none.
std::string LinksKeyOf(const std::vector<std::string>& lines);

// A record file by its own path (COMPOSE keeps the one of a message being written as a work
// file): none when it is missing. Throws DosError when it cannot be read or written.
std::vector<Attachment> ReadRecordFile(host::DosFs& fs, std::string_view recordPath);
// Writes the record whole (making the directories it lies in); an empty list without a key
// removes it.
void WriteRecordFile(host::DosFs& fs, std::string_view recordPath,
                     const std::vector<Attachment>& attachments, std::string_view linksKey = {});
// Moves a record file to another path (making the directories it goes into): a record there is
// replaced, and removed when there is nothing at `from`. Directories of ATTACHMENTS left empty
// go. Throws DosError.
void MoveRecordFile(host::DosFs& fs, std::string_view dataPath, std::string_view from,
                    std::string_view to);

// The attachments of a message: none when it has no record. Throws DosError.
std::vector<Attachment> ReadAttachments(host::DosFs& fs, std::string_view dataPath,
                                        std::string_view messagePath);
// Writes the message's record whole, replacing the one there (and its key: only the arrival
// of a message gives one); an empty list without a key removes it. Throws DosError.
void WriteAttachments(host::DosFs& fs, std::string_view dataPath, std::string_view messagePath,
                      const std::vector<Attachment>& attachments, std::string_view linksKey = {});
// The key of the message's record; empty when it has none or no record. Throws DosError.
std::string ReadLinksKey(host::DosFs& fs, std::string_view dataPath, std::string_view messagePath);

// The records of the messages arriving in one box, one after another, as WriteAttachments
// writes them. The key of a message without attachments, which most received messages are,
// goes on a line of the box's file of arrived keys (arrival_keys.h), kept open, without a file
// of its own, a search of the record directory for each name (which would make each message of
// a full box slower than the last) or a wait for the disk (a key lost in a crash only leaves
// replies to its message out of the thread).
class BoxRecords {
 public:
  BoxRecords(host::DosFs& fs, std::string dataPath, std::string boxPath);
  ~BoxRecords();
  // The record of the box's message `name`. Throws DosError.
  void Write(const std::string& name, const std::vector<Attachment>& attachments,
             std::string_view linksKey);

 private:
  host::DosFs& fs_;
  std::string dataPath_, boxPath_;
  std::string hostDirectory_;          // the box's record directory, found once
  std::unique_ptr<ArrivedKeys> keys_;  // opened with the first message without attachments
};
// After the message at `from` has been moved to `to`: its record goes with it. A record at
// `to` can only be one a message of that name left behind, so it is replaced, and removed
// when the message moved has none. Throws DosError.
void MoveAttachments(host::DosFs& fs, std::string_view dataPath, std::string_view from,
                     std::string_view to);
// Removes the message's record, leaving the files (a record left behind by a message that is
// gone, or one whose files another record now names). A missing record is no matter; one that
// cannot be removed throws DosError.
void ForgetAttachments(host::DosFs& fs, std::string_view dataPath, std::string_view messagePath);

}  // namespace mailstore
