// The main program on the terminal.
#include <string>

#include "host/terminal_main.h"
#include "kit/handoff.h"
#include "kit/program.h"
#include "wirepost/dispatcher.h"

int main(int argc, char** argv) {
  return host::RunOnTerminal(argc, argv, [&](host::Host& host) {
    wirepost::WirepostState state(host);
    state.record = kit::ReceiveChainedRecord();
    // Arguments are joined by single spaces with none in front: A and B give "A B".
    for (int i = 1; i < argc; ++i) state.commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
    try {
      wirepost::RunWirepost(state);
    } catch (const kit::EndProgram& end) {
      // Screens end the program by throwing from any depth; here the status becomes an ordinary
      // return value.
      return end.status;
    }
    return 0;
  });
}
