// The main program on the terminal. `wirepost import PATH BOX` and `wirepost export BOX PATH`
// are wpost's: it is started in this program's place with the same arguments.
#include <string>
#include <vector>

#include "host/terminal/terminal_main.h"
#include "kit/handoff.h"
#include "kit/program.h"
#include "wirepost/dispatcher.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "import" || args[0] == "export"))
    return host::RunOnTerminal(argc, argv, [&](host::Host& host) {
      host.programs.RunProgram("WPOST", args);
      return 1;  // it returns only by throwing
    });
  return host::RunOnTerminal(argc, argv, [&](host::Host& host) {
    wirepost::WirepostState state(host);
    state.record = kit::ReceiveChainedRecord();
    for (int i = 1; i < argc; ++i) state.commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
    try {
      wirepost::RunWirepost(state);
    } catch (const kit::EndProgram& end) {
      return end.status;
    }
    return 0;
  });
}
