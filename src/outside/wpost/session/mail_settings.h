// wpost's own lines of WPOST.PAR (the suite carries them without reading them) and where they
// lead.
#pragma once

#include <string>

#include "kit/params.h"
#include "outside/wpost/session/net_settings.h"

namespace wpost {

namespace param {
inline constexpr int kOutgoingCommand = 4;  // the outgoing mail command; empty: the local service
inline constexpr int kIncomingMaildir = 5;  // the incoming Maildir; empty: the local service's
inline constexpr int kOwnAddress = 6;       // the user's own mail address; empty: the user name
inline constexpr int kOtherSystem = 7;      // the other-system command (read by OTHER)
}  // namespace param

struct MailSettings {
  std::string outgoingCommand;
  std::string incomingMaildir;
  std::string ownAddress;  // line 6, or the user name when line 6 is empty
  std::string userName;    // line 12
  NetSettings net;         // the mail servers on the network (lines 8-11, 13, 14)
};

MailSettings ReadMailSettings(const kit::ParameterList& params);

}  // namespace wpost
