// A mail server made ready for a connection from its settings, or why they cannot be used.
#pragma once

#include <functional>
#include <string>

#include "outside/wpost/transport/net_curl.h"
#include "outside/wpost/transport/net_secret.h"

namespace wpost {

struct PreparedServer {
  ServerAccess access;
  std::string error;  // for the screen, when the settings cannot be used; empty otherwise
  std::string words;  // for the status log
};

// Makes the server ready with the password it is given, which must outlive the access.
using ServerPreparation = std::function<PreparedServer(const Secret& password)>;

}  // namespace wpost
