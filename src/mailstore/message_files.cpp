/*
 * Checks the path for wildcards before the file system sees it, then deletes the file and only
 * after that its attachments.
 */
#include "mailstore/message_files.h"

#include "mailstore/attachment_files.h"

namespace mailstore {

void DeleteMessageFile(host::DosFs& fs, std::string_view path) {
  if (path.find_first_of("*?") != std::string_view::npos)
    throw host::DosError(host::dos::kBadFileName);
  fs.Kill(path);
}

void DeleteMessage(host::DosFs& fs, std::string_view dataPath, std::string_view path) {
  DeleteMessageFile(fs, path);
  DeleteAttachments(fs, dataPath, path);
}

}  // namespace mailstore
