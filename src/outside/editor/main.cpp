// EDITOR on the terminal: the chained record and the message file come from the environment.
#include "host/process/environment.h"
#include "host/terminal/terminal_main.h"
#include "kit/program.h"
#include "outside/common/handoff_check.h"
#include "outside/editor/editor.h"

int main(int argc, char** argv) {
  editor::EditorStart start{outside::ReceiveHandoff(),
                            host::EnvironmentValue("WIREPOST_MESSAGE_FILE"),
                            outside::CurrentEditorEnvironment()};
  return host::RunOnTerminal(argc, argv, [&](host::Host& host) {
    try {
      editor::RunEditor(host, start);
    } catch (const kit::EndProgram& end) {
      return end.status;
    }
  });
}
