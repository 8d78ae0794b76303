// wpost's own lines of WPOST.PAR (the suite carries them without reading them; their numbers
// and meanings are in kit/param_schema.h) and where they lead.
#pragma once

#include <string>

#include "kit/params.h"
#include "outside/wpost/session/net_settings.h"

namespace wpost {

struct MailSettings {
  std::string outgoingCommand;  // line 4; empty: the local service
  std::string incomingMaildir;  // line 5; empty: the local service's
  std::string ownAddress;       // line 6, or the user name when line 6 is empty
  std::string userName;         // line 12
  NetSettings net;              // the mail servers on the network (lines 8-11, 13, 14)
};

MailSettings ReadMailSettings(const kit::ParameterList& params);

}  // namespace wpost
