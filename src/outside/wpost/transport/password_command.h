// The servers' password from a password manager: the command of WPOST.PAR line 21, run as a
// program with its arguments (no shell), with nothing on its standard input and its errors
// dropped; the first line it writes is the password.
#pragma once

#include <string>

#include "outside/wpost/transport/net_secret.h"

namespace wpost {

// The password, or a Secret that is Unavailable with why. The command may take `timeoutSeconds`.
Secret PasswordFromCommand(const std::string& commandLine, int timeoutSeconds);

}  // namespace wpost
