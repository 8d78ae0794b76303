// The filing program: builds the terminal host, takes the chained record and runs the screens.
#include "boxer/boxer_state.h"
#include "boxer/dispatcher.h"
#include "host/process/exec_programs.h"
#include "host/terminal/terminal_clock.h"
#include "host/terminal/terminal_screen.h"
#include "kit/handoff.h"
#include "kit/program.h"

int main(int, char** argv) {
  const host::Settings settings = host::Settings::FromEnvironment(argv[0]);
  host::Display display;
  host::TerminalConsole console(display, settings);
  host::SystemClock clock;
  host::DosFs fs(settings);
  host::ExecPrograms programs(settings, console);
  host::Host host{display, console, console, clock, fs, programs, settings};

  boxer::BoxerState state(host);
  state.record = kit::ReceiveChainedRecord();
  int status = 0;
  try {
    status = boxer::RunBoxer(state, boxer::Screen::StartUp);
  } catch (const kit::EndProgram& end) {
    status = end.status;
  }
  fs.CloseAll();
  // A program that ended before it took over the terminal ("ILLEGAL ACCESS") shows what it
  // printed as plain lines.
  const bool fullScreen = console.EverStarted();
  console.Stop();
  if (!fullScreen) host::TerminalConsole::WriteAsLines(display);
  return status;
}
