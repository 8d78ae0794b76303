// wpost, the communications program, on the terminal. The setting WIREPOST_SEND_TIMEOUT gives
// the seconds the outgoing mail command, or any one step with a mail server, may take
// (default 120). `wpost import PATH BOX` and `wpost export BOX PATH` work without a screen
// (archive_command.h).
#include <string>
#include <vector>

#include "host/terminal/terminal_main.h"
#include "kit/handoff.h"
#include "kit/program.h"
#include "outside/wpost/archive/archive_command.h"
#include "outside/wpost/session/session.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (wpost::IsArchiveCommand(args))
    return host::RunOnTerminal(
        argc, argv, [&](host::Host& host) { return wpost::RunArchiveCommand(host, args); });
  // COMMON.PAR carries the record; a chain carrier left in the environment goes no further.
  kit::ReceiveChainedRecord();
  return host::RunOnTerminal(argc, argv, [&](host::Host& host) {
    wpost::WpostOptions options;
    options.commandTimeout = host.settings.sendTimeoutSeconds;
    try {
      wpost::RunWpost(host, options);
    } catch (const kit::EndProgram& end) {
      return end.status;
    }
    return 0;
  });
}
