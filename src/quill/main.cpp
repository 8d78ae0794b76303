// The compose launcher on the terminal. It takes the terminal over only for a disk-swap
// prompt or an error box; "ILLEGAL ACCESS" is printed as a plain line.
#include <cstdio>
#include <exception>

#include "host/exec_programs.h"
#include "host/host.h"
#include "host/terminal_clock.h"
#include "host/terminal_screen.h"
#include "kit/handoff.h"
#include "kit/program.h"
#include "quill/quill.h"

int main(int, char** argv) {
  host::Settings settings = host::Settings::FromEnvironment(argv[0]);
  host::Display display;
  host::TerminalConsole console(display, settings);
  host::SystemClock clock;
  host::DosFs fs(settings);
  host::ExecPrograms programs(settings, console);
  host::Host host{display, console, console, clock, fs, programs, settings};

  quill::QuillState state(host);
  // COMMON.PAR carries the record; a chain carrier left in the environment goes no further.
  state.record = kit::ReceiveChainedRecord();
  int status = 0;
  try {
    quill::RunQuill(state);
  } catch (const kit::EndProgram& end) {
    status = end.status;
  } catch (const std::exception& error) {
    console.Stop();
    std::fprintf(stderr, "quill: %s\n", error.what());
    return 2;
  }
  fs.CloseAll();
  bool started = console.EverStarted();
  console.Stop();
  if (!started) host::TerminalConsole::WriteAsLines(display);
  return status;
}
