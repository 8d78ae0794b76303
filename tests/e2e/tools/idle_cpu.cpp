// Measures the CPU time a full-screen program uses while it waits for keys: starts it in a
// pseudo-terminal, waits until its screen shows (a given text, or a first drawing), leaves
// it alone and reads its user and system time from /proc. Prints the figure; exits 1 when
// it is above the limit, 2 on a usage or start error.
//
//   idle_cpu [--seconds N] [--limit S] [--wait-for TEXT] [--env NAME=VALUE]... [--cwd DIR]
//            [--rows R] [--cols C] -- PROGRAM [ARGS...]
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "e2e/harness.h"

namespace {

// User plus system time of a process and of its waited-for children, in seconds.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name in parentheses may hold blanks: fields are counted after it.
  std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  double ticks = 0;
  // Fields 3.. follow the name; utime, stime, cutime, cstime are fields 14-17.
  for (int n = 3; n <= 17 && fields >> field; ++n)
    if (n >= 14) ticks += std::stod(field);
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

int Usage() {
  std::cerr << "usage: idle_cpu [--seconds N] [--limit S] [--wait-for TEXT] [--env NAME=VALUE]"
               " [--cwd DIR] [--rows R] [--cols C] -- PROGRAM [ARGS...]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  e2e::Options options;
  int seconds = 10;
  double limit = 0.05;
  std::string waitFor;
  int i = 1;
  for (; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (i + 1 >= argc) return Usage();
    std::string value = argv[++i];
    if (arg == "--seconds") {
      seconds = std::atoi(value.c_str());
    } else if (arg == "--limit") {
      limit = std::atof(value.c_str());
    } else if (arg == "--wait-for") {
      waitFor = value;
    } else if (arg == "--cwd") {
      options.cwd = value;
    } else if (arg == "--rows") {
      options.rows = std::atoi(value.c_str());
    } else if (arg == "--cols") {
      options.cols = std::atoi(value.c_str());
    } else if (arg == "--env" && value.find('=') != std::string::npos) {
      options.env[value.substr(0, value.find('='))] = value.substr(value.find('=') + 1);
    } else {
      return Usage();
    }
  }
  if (i >= argc || seconds <= 0) return Usage();
  options.argv.assign(argv + i, argv + argc);

  e2e::Terminal term(options);
  testing::AssertionResult shown =
      waitFor.empty() ? term.WaitUntil([&] { return term.AltScreen(); }, "the full-screen page")
                      : term.WaitForText(waitFor);
  if (!shown) {
    std::cerr << "idle_cpu: " << shown.message() << "\n";
    return 2;
  }
  term.Pump(e2e::Ms(500));  // let the first screen settle
  double before = CpuSeconds(term.Pid());
  term.Pump(e2e::Ms(seconds * 1000));
  double after = CpuSeconds(term.Pid());
  if (before < 0 || after < 0 || term.Exited()) {
    std::cerr << "idle_cpu: the program ended while it was measured\n";
    return 2;
  }
  double used = after - before;
  std::printf("idle CPU: %.3f s in %d s (limit %.3f s): %s\n", used, seconds, limit,
              used < limit ? "ok" : "TOO HIGH");
  term.Kill(SIGTERM);
  term.WaitForExit(e2e::Ms(2000));
  return used < limit ? 0 : 1;
}
