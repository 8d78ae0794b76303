// The server of WPOST.PAR line 8 or 9 made ready for a connection: its URL read, the login
// name, the CA file as a host path, the time-out of each step, and the password.
#pragma once

#include <string>

#include "outside/wpost/session/transfer.h"
#include "outside/wpost/transport/prepared_server.h"

namespace wpost {

// The mail-service password of line 13, decoded as the sign-on decodes it.
Secret ServicePassword(const Transfer& t);

// `password` must outlive the access it is put into.
PreparedServer PrepareServer(const Transfer& t, bool outgoing, const Secret& password);

}  // namespace wpost
