// Receiving from the incoming server of WPOST.PAR line 9 (IMAP or POP3) into IN.BOX: each
// message is fetched whole, turned into the box format as a Maildir's mail is, written into
// IN.BOX, and only then marked on the server (IMAP: flagged \Seen) or remembered (POP3: its
// UIDL). Nothing is expunged; POP3 deletes only with line 14 "YES".
#pragma once

#include "outside/wpost/session/transfer.h"

namespace wpost {

StepCount ReceiveFromServer(Transfer& t);

}  // namespace wpost
