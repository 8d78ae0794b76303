// Sending one message of the out box to the outgoing server of WPOST.PAR line 8.
#pragma once

#include <string>

#include "outside/wpost/format/rfc5322_builder.h"
#include "outside/wpost/session/transfer.h"

namespace wpost {

struct ServerHandover {
  bool taken = false;    // the server accepted every recipient and the message
  bool stopAll = false;  // every further message would fail the same way
  std::string why;       // for the screen
  std::string words;     // for the status log
};

// The SMTP envelope's sender: the address of the own address (line 6), without its name.
std::string EnvelopeSender(std::string_view ownAddress);

ServerHandover SendToServer(Transfer& t, const BuiltMail& mail);

}  // namespace wpost
