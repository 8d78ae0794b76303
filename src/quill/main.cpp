// The compose launcher on the terminal. It takes the terminal over only for a disk-swap
// prompt or an error box; "ILLEGAL ACCESS" shows as a plain line.
#include "host/terminal/terminal_main.h"
#include "kit/handoff.h"
#include "kit/program.h"
#include "quill/quill.h"

int main(int argc, char** argv) {
  return host::RunOnTerminal(argc, argv, [](host::Host& host) {
    quill::QuillState state(host);
    // COMMON.PAR carries the record; a chain carrier left in the environment goes no further.
    state.record = kit::ReceiveChainedRecord();
    try {
      quill::RunQuill(state);
    } catch (const kit::EndProgram& end) {
      return end.status;
    }
    return 0;
  });
}
