/*
 * Builds the host objects on the stack, runs the program with them and turns its outcome into an
 * exit status. The console is stopped before an error is printed or plain lines are written, so
 * that such text lands on the restored terminal.
 */
#include "host/terminal/terminal_main.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "host/process/exec_programs.h"
#include "host/terminal/terminal_clock.h"
#include "host/terminal/terminal_screen.h"

namespace host {

int RunOnTerminal(int argc, char** argv, const std::function<int(Host&)>& program) {
  const char* argv0 = argc > 0 ? argv[0] : "";
  const Settings settings = Settings::FromEnvironment(argv0);
  // Locals are destroyed in reverse order, so the display and settings outlive the console made
  // from them.
  Display display;
  TerminalConsole console(display, settings);
  SystemClock clock;
  DosFs fs(settings);
  ExecPrograms programs(settings, console);
  Host host{display, console, console, clock, fs, programs, settings};

  int status = 0;
  try {
    status = program(host);
  } catch (const std::exception& error) {
    console.Stop();
    std::string name = std::filesystem::path(argv0).filename().string();
    std::fprintf(stderr, "%s: %s\n", name.c_str(), error.what());
    return 2;
  } catch (...) {
    console.Stop();
    throw;
  }
  fs.CloseAll();
  const bool fullScreen = console.EverStarted();
  console.Stop();
  if (!fullScreen) TerminalConsole::WriteAsLines(display);
  return status;
}

}  // namespace host
