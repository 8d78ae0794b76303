// The main program on the terminal.
#include <cstdio>
#include <exception>
#include <string>

#include "host/exec_programs.h"
#include "host/host.h"
#include "host/terminal_clock.h"
#include "host/terminal_screen.h"
#include "kit/handoff.h"
#include "kit/program.h"
#include "wirepost/dispatcher.h"

int main(int argc, char** argv) {
  host::Settings settings = host::Settings::FromEnvironment(argv[0]);
  host::Display display;
  host::TerminalConsole console(display, settings);
  host::SystemClock clock;
  host::DosFs fs(settings);
  host::ExecPrograms programs(settings, console);
  host::Host host{display, console, console, clock, fs, programs, settings};

  wirepost::WirepostState state(host);
  state.record = kit::ReceiveChainedRecord();
  for (int i = 1; i < argc; ++i) state.commandLine += (i > 1 ? " " : "") + std::string(argv[i]);

  int status = 0;
  try {
    wirepost::RunWirepost(state);
  } catch (const kit::EndProgram& end) {
    status = end.status;
  } catch (const std::exception& error) {
    console.Stop();
    std::fprintf(stderr, "wirepost: %s\n", error.what());
    return 2;
  }
  fs.CloseAll();
  bool started = console.EverStarted();
  console.Stop();
  if (!started) host::TerminalConsole::WriteAsLines(display);
  return status;
}
