// COMPOSE1 on the terminal: "compose1 BOXNAME DATAPATH\", run by the compose launcher.
#include <string>
#include <vector>

#include "host/terminal/terminal_main.h"
#include "kit/program.h"
#include "outside/common/editor_choice.h"
#include "outside/compose1/compose1.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const outside::EditorEnvironment editors = outside::CurrentEditorEnvironment();
  return host::RunOnTerminal(argc, argv, [&](host::Host& host) {
    try {
      return compose1::RunCompose1(host, arguments, editors);
    } catch (const kit::EndProgram& end) {
      return end.status;
    }
  });
}
