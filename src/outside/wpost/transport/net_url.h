// The mail servers' URLs of WPOST.PAR lines 8 and 9, read with the parser the configuration
// program checks them with (src/mailnet), under the names the transport uses.
#pragma once

#include "mailnet/server_url.h"

namespace wpost {

using mailnet::MailProtocol;
using mailnet::ParsedUrl;
using mailnet::ParseServerUrl;
using mailnet::ServerUrl;

}  // namespace wpost
