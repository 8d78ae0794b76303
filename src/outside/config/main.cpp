// CONFIG on the terminal.
#include "host/terminal/terminal_main.h"
#include "kit/program.h"
#include "outside/common/handoff_check.h"
#include "outside/config/config.h"

// A kit::EndProgram thrown during RunConfig is caught here, and its status becomes the result of
// the run on the terminal.
int main(int argc, char** argv) {
  auto record = outside::ReceiveHandoff();
  return host::RunOnTerminal(argc, argv, [&](host::Host& host) {
    try {
      config::RunConfig(host, record, config::ProgramFound);
    } catch (const kit::EndProgram& end) {
      return end.status;
    }
  });
}
