/*
 * Stamps the message file with its mail's time, then reads it back for its key and appends the
 * mail's links under that key. Each step swallows its own DosError, so a failed stamp does not
 * prevent the record.
 */
#include "outside/wpost/archive/thread_record.h"

#include <ctime>

#include "host/files/dos_error.h"
#include "mailstore/thread_links.h"
#include "outside/wpost/format/mail_links.h"

namespace wpost {

void KeepThreadRecord(host::DosFs& fs, const std::string& dataPath, const std::string& filePath,
                      const MailLinks& links) {
  try {
    fs.SetFileTime(filePath, FileTimeOf(links, std::time(nullptr)));
  } catch (const host::DosError&) {
  }
  // References alone make no record.
  if (links.messageId.empty() && links.replyTo.empty()) return;
  try {
    auto file = fs.Open(filePath, host::OpenMode::Input);
    const std::string key = mailstore::MessageKey(mailstore::KeyLines(*file));
    file->Close();
    mailstore::AppendReceivedLinks(fs, dataPath, key,
                                   {links.messageId, links.references, links.replyTo});
  } catch (const host::DosError&) {
  }
}

}  // namespace wpost
