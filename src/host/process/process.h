// Starting a program as a child process: the one place the suite starts one. A program is
// always started from an argument vector, never through a shell of the suite's own making.
//
// Every child starts with SIGPIPE, SIGINT and SIGQUIT at their defaults and no signal blocked,
// whatever this process has done with them; its descriptors other than the three standard
// streams are not inherited (the suite opens everything close-on-exec).
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace host {

// Where a standard stream of the child goes.
enum class ChildStream {
  Inherit,  // this process's own (the terminal)
  Null,     // /dev/null
  Pipe,     // a pipe to this process: written by it (input) or read by it (output, errors)
  Output,   // errors only: wherever standard output goes
};

struct ChildOptions {
  std::vector<std::string> argv;  // argv[0] is the program's name
  // The executable. Empty: argv[0], looked up on PATH unless it holds a "/".
  std::string path;
  // "NAME=value" entries; null: this process's environment.
  const std::vector<std::string>* environment = nullptr;
  ChildStream input = ChildStream::Inherit;
  ChildStream output = ChildStream::Inherit;
  ChildStream errors = ChildStream::Inherit;
  // A process group of its own, so that it and everything it starts can be ended together
  // and no key typed at the terminal signals it.
  bool ownProcessGroup = false;
};

// How a child ended.
struct ChildEnd {
  bool exited = false;  // it called exit: `status` holds its status
  int status = -1;
  int signal = 0;  // a signal ended it (0 when the end could not be learnt)

  // The shell's way of saying it: the exit status, or 128 + n for signal n; -1 unknown.
  int ShellStatus() const { return exited ? status : signal > 0 ? 128 + signal : -1; }
};

// One started child. Its pipes, when asked for, are this object's; a child still running when
// the object goes has its pipes closed and is waited for.
class Child {
 public:
  Child() = default;
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  Child(Child&& other) noexcept;
  Child& operator=(Child&& other) = delete;

  // Starts it. 0 when it runs; else the errno of what failed (ENOENT: no such program), and
  // nothing runs.
  int Start(const ChildOptions& options);

  pid_t Pid() const { return pid_; }
  // The write end of its input pipe, and the read end of its output pipe (standard output
  // and standard error, whichever are Pipe, share it); -1 when there is none.
  int InputPipe() const { return input_; }
  int OutputPipe() const { return output_; }
  // Gives the input pipe's descriptor to the caller, who closes it.
  int TakeInputPipe();
  void CloseInputPipe();
  void CloseOutputPipe();

  // Whether it has ended, without waiting; `end` is set when it has.
  bool Ended(ChildEnd& end);
  // Waits for its end.
  ChildEnd Wait();
  // SIGKILL to it, and to its process group when it has its own.
  void Kill();

 private:
  pid_t pid_ = -1;
  bool ownGroup_ = false;
  int input_ = -1, output_ = -1;
};

struct RunResult {
  int startError = 0;     // errno when it could not be started; nothing else is set then
  bool timedOut = false;  // it did not end in time and was killed
  ChildEnd end;
  std::string output;  // the start of what it wrote into its output pipe
};

// Runs a child to its end: `input` is written into its input pipe (the rest is dropped when
// it stops reading, and a SIGPIPE that brings is kept from this process), its output pipe is
// read and its first `keep` bytes kept, and with timeoutSeconds > 0 it is killed (with its
// process group when it has one) when it has not ended after that long.
RunResult RunToEnd(const ChildOptions& options, std::string_view input, size_t keep,
                   int timeoutSeconds);

// A helper program (tar) run in the background of a screen: argv[0] searched on PATH, standard
// input and output on /dev/null, the start of its standard error kept.
struct QuietRun {
  bool started = false;  // false: the program could not be run at all
  int status = -1;       // its exit status; 128 + n when signal n ended it
  std::string errors;    // what it wrote on standard error; why it could not be run
};
QuietRun RunQuietly(const std::vector<std::string>& argv);

// SIGINT and SIGQUIT ignored by this process while the object lives: for the time a child
// has the terminal, where Ctrl-C is the child's.
class InterruptsIgnored {
 public:
  InterruptsIgnored();
  ~InterruptsIgnored();
  InterruptsIgnored(const InterruptsIgnored&) = delete;
  InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;

 private:
  struct sigaction oldInt_ {
  }, oldQuit_{};
};

}  // namespace host
