// UTILITY on the terminal. A backup is first offered the home directory.
#include "host/process/environment.h"
#include "host/terminal/terminal_main.h"
#include "kit/program.h"
#include "outside/common/handoff_check.h"
#include "outside/utility/utility.h"

int main(int argc, char** argv) {
  auto record = outside::ReceiveHandoff();
  const std::string home = host::EnvironmentValue("HOME").value_or("");
  return host::RunOnTerminal(argc, argv, [&](host::Host& host) {
    try {
      utility::RunUtility(host, record, home);
    } catch (const kit::EndProgram& end) {
      return end.status;
    }
  });
}
