// Puts the terminal back as the program found it on the ways out that bypass normal clean-up:
// SIGTERM, SIGHUP, SIGINT and SIGQUIT from outside, and crashes (SIGSEGV, SIGABRT, SIGBUS,
// SIGFPE, SIGILL). The handler writes the terminal's "leave full-screen" sequences, puts back
// the tty modes saved at start, and then lets the signal take its default course, so the
// parent still sees why the program ended. Only what is async-signal-safe runs in a handler.
#pragma once

#include <string>

namespace host::terminal_restore {

// Saves the tty modes of fd and installs the handlers (a signal the parent set to be ignored
// stays ignored). Call before the terminal is switched to full-screen mode.
void Arm(int fd);
// The bytes that end full-screen mode (leave the alternate screen, show the cursor, plain
// attributes), written by a handler while the terminal is in full-screen mode.
void SetLeaveSequence(const std::string& bytes);
// Whether the terminal is in full-screen mode now (false while a child program has it).
void SetActive(bool active);
// Removes the handlers again; the previous dispositions come back.
void Disarm();

}  // namespace host::terminal_restore
