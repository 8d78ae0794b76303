// Where sent mail goes, as the one send loop sees it: the outgoing mail command of WPOST.PAR
// line 4, the outgoing server of line 8 (SMTP), or the local service. The loop moves a message
// into SENT.BOX only once the sink has taken it.
#pragma once

#include <functional>
#include <string>

#include "outside/wpost/format/rfc5322_builder.h"

namespace wpost {

struct Handover {
  bool taken = false;
  bool stopAll = false;  // every further message would fail the same way
  std::string why;       // for the screen
  std::string words;     // for the status log
};

class MailSink {
 public:
  virtual ~MailSink() = default;
  // Hands over one message: its RFC 5322 bytes for its envelope's recipients.
  virtual Handover Send(const BuiltMail& mail) = 0;
  // Asked while a message goes out; true ends the transfer (the user ends the session) and
  // the message stays in OUT.BOX.
  virtual void StopWhen(std::function<bool()>) {}
};

}  // namespace wpost
