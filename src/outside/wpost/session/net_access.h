// The server of WPOST.PAR line 8 or 9 made ready for a connection: its URL read, the login
// name, the CA file as a host path, the time-out of each step, and the password.
#pragma once

#include <string>

#include "outside/wpost/session/transfer.h"
#include "outside/wpost/transport/prepared_server.h"

namespace wpost {

// The password for the servers: the password command's of line 21 when one is set (a Secret
// that is Unavailable when it fails), else their own of line 20 when one is stored, else the
// mail-service password of line 13, decoded as the sign-on decodes it.
Secret ServicePassword(const Transfer& t);

// `password` must outlive the access it is put into; one that is Unavailable is the error.
PreparedServer PrepareServer(const Transfer& t, bool outgoing, const Secret& password);

}  // namespace wpost
