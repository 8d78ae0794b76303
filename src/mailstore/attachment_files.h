// The files of attachments, kept in DataPath\PARTS: one folder for the files of each message,
// named by the store ("ATT00001") or by wpost for a received mail (its IN.BOX name), and never
// renamed, so that a text naming a file's place stays true wherever the message is filed. A
// message owns the files its record names: they go when it goes, and a forward gets copies of
// its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/files/dosfs.h"
#include "host/files/file_copy.h"
#include "mailstore/attachment_record.h"

namespace mailstore {

// DataPath\PARTS.
std::string PartsPath(std::string_view dataPath);

// Makes a new folder under DataPath\PARTS (made when missing) for one message's files and
// returns its name: "ATT" and the first five digits that no entry of PARTS has. Throws
// DosError.
std::string NewPartsFolder(host::DosFs& fs, std::string_view dataPath);

// Copies the host file into the folder under a safe name made from `name` (SafeFileName) that
// is free there, its type told by its bytes, within the bounds (host::CopyRegularFileBounded):
// the attachment when the copy is whole, else nothing and how it ended, nothing being left in
// the folder. Throws DosError as the copy does, nothing then being added.
struct AddedFile {
  std::optional<Attachment> attachment;
  host::CopyEnd end = host::CopyEnd::Whole;
};
AddedFile AddAttachmentFile(host::DosFs& fs, std::string_view dataPath, std::string_view folder,
                            const std::string& hostSource, std::string_view name,
                            const host::CopyBounds& bounds);

// Removes the folder of PARTS when it is empty (a message whose every file was refused or
// taken away); one that holds files, or is gone, is left as it is.
void RemoveEmptyPartsFolder(host::DosFs& fs, std::string_view dataPath, std::string_view folder);

// Copies of the files in a new folder of their own, with the same names and types (a forward's
// attachments). Throws DosError, removing the copies made so far.
std::vector<Attachment> CopyAttachments(host::DosFs& fs, std::string_view dataPath,
                                        const std::vector<Attachment>& attachments);

// Deletes the files and then each folder that is left empty. A file that cannot be deleted
// stays where it is: it is no message's any more, and no search lists PARTS.
void DeleteAttachmentFiles(host::DosFs& fs, std::string_view dataPath,
                           const std::vector<Attachment>& attachments);
// The message's record and then the files it names, for a message deleted for good.
void DeleteAttachments(host::DosFs& fs, std::string_view dataPath, std::string_view messagePath);
// The records of the box whose messages are gone, with their files: after the box's files
// were deleted or purged whole.
void SweepAttachments(host::DosFs& fs, std::string_view dataPath, std::string_view boxPath);

}  // namespace mailstore
