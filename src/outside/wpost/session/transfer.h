// Sending the out box and receiving the incoming Maildir: the two steps of a session.
#pragma once

#include <string>

#include "host/host.h"
#include "outside/wpost/session/logs.h"
#include "outside/wpost/session/mail_settings.h"
#include "outside/wpost/session/progress.h"

namespace wpost {

inline constexpr int kDefaultCommandTimeout = host::kDefaultSendTimeoutSeconds;
inline constexpr size_t kLargestMail = 64u * 1024 * 1024;  // bytes read from a Maildir file

struct Transfer {
  host::Host& host;
  std::string dataPath;
  MailSettings mail;
  Logs& logs;
  Progress& progress;
  int commandTimeout = kDefaultCommandTimeout;
};

struct StepCount {
  int total = 0;         // messages there were to handle
  int done = 0;          // sent, or received into IN.BOX
  int kept = 0;          // left where they were (OUT.BOX, the Maildir's new/)
  bool stopped = false;  // a failure that would hit every further message ended the step
};

// Hands every message of OUT.BOX that is not empty to the outgoing command (WPOST.PAR line 4)
// or, with none, to the local service; moves each one the command took into SENT.BOX. A
// message that was not taken stays in OUT.BOX. One status record per message.
StepCount SendOutBox(Transfer& t);

// Imports every message of the incoming Maildir's new/ (line 5; with none, the local
// service's Maildir of the user) into IN.BOX, then moves it to cur/. A message that could not
// be written stays in new/. One status record per message.
StepCount ReceiveMail(Transfer& t);

// The host path of the Maildir ReceiveMail reads.
std::string IncomingMaildirPath(Transfer& t);

}  // namespace wpost
