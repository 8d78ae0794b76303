// Sending the out box and receiving into the in box: the two steps of a session.
#pragma once

#include <functional>
#include <string>

#include "host/host.h"
#include "outside/wpost/session/logs.h"
#include "outside/wpost/session/mail_settings.h"
#include "outside/wpost/session/progress.h"
#include "outside/wpost/transport/mail_sink.h"
#include "outside/wpost/transport/mail_source.h"

namespace wpost {

inline constexpr int kDefaultCommandTimeout = host::kDefaultSendTimeoutSeconds;

struct Transfer {
  host::Host& host;
  std::string dataPath;
  MailSettings mail;
  Logs& logs;
  Progress& progress;
  int commandTimeout = kDefaultCommandTimeout;
  // Asked between messages and while one moves: true when the user has ended the session
  // (F10, Ctrl-C); the message at hand then stays where it was.
  std::function<bool()> stopRequested;

  bool Stopped() const { return stopRequested && stopRequested(); }
};

struct StepCount {
  int total = 0;         // messages there were to handle
  int done = 0;          // sent, or received into IN.BOX
  int kept = 0;          // left where they were (OUT.BOX, the source)
  int already = 0;       // received: in IN.BOX already, from another server of the account
  bool stopped = false;  // a failure that would hit every further message ended the step
  bool ended = false;    // the user ended the session
};

// The filing program lists this many entries of a box (its newest); a box that holds more is
// said so.
inline constexpr size_t kEntriesListed = 9999;

// Hands every message of OUT.BOX that is not empty to the sink: the outgoing server (WPOST.PAR
// line 8), else the outgoing command (line 4), else the local service; moves each one the sink
// took into SENT.BOX. A message that was not taken stays in OUT.BOX. One status record per
// message.
StepCount SendOutBox(Transfer& t);
// The same through a sink of the caller's.
StepCount SendOutBoxThrough(Transfer& t, MailSink& sink);

// Writes every message of the source into IN.BOX and then has the source mark it received:
// the incoming server (line 9), else the incoming Maildir's new/ (line 5), else the local
// service's Maildir of the user. A message that could not be written stays at the source. One
// status record per message.
StepCount ReceiveMail(Transfer& t);
// The same from a source of the caller's.
StepCount ReceiveFrom(Transfer& t, MailSource& source);

}  // namespace wpost
