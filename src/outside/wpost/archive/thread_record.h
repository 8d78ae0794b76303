// What the filing program needs of an imported mail beyond its message file: the mail's date
// as the file's time (the scan's date column), and its thread and Reply-To in MAILIDS.DAT, the
// record keyed as the filing program keys a message. Neither is worth refusing the message
// for: a failure leaves the file as it is.
#pragma once

#include <string>

#include "host/files/dosfs.h"

namespace wpost {

struct MailLinks;  // outside/wpost/format/mail_links.h

void KeepThreadRecord(host::DosFs& fs, const std::string& dataPath, const std::string& filePath,
                      const MailLinks& links);

}  // namespace wpost
