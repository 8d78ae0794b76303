// The frame of a program's main() on the terminal.
//
//   int main(int argc, char** argv) {
//     return host::RunOnTerminal(argc, argv, [&](host::Host& host) { return Run(host); });
//   }
//
// It builds the host bundle (settings from the environment, display, terminal screen and
// keyboard, system clock, DOS file system, program starts), runs the program and gives the
// terminal back on every way out. The terminal is taken over only when the program first
// shows, reads a key or beeps: a program that prints a line into the display and ends before
// that (the "ILLEGAL ACCESS" exit) leaves the screen as it was, and what it printed appears
// as plain lines on standard output.
#pragma once

#include <functional>

#include "host/host.h"

namespace host {

// Returns the program's status. An exception derived from std::exception that escapes the
// program is reported on standard error after the terminal is given back, and gives status 2;
// any other exception is passed on after the terminal is given back.
int RunOnTerminal(int argc, char** argv, const std::function<int(Host&)>& program);

}  // namespace host
