// OTHER on the terminal.
#include "host/terminal/terminal_main.h"
#include "kit/program.h"
#include "outside/common/handoff_check.h"
#include "outside/other/other.h"

int main(int argc, char** argv) {
  // The record is received before the terminal run starts and lives in main, so the lambda's
  // reference to it stays valid throughout.
  auto record = outside::ReceiveHandoff();
  return host::RunOnTerminal(argc, argv, [&](host::Host& host) {
    try {
      other::RunOther(host, record);
    } catch (const kit::EndProgram& end) {
      return end.status;
    }
  });
}
