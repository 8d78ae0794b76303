// The normal scan of the scratch drive's IN.BOX (350 messages) end to end in a pseudo-terminal:
// the filing program started by the main program as the suite starts it (F5, the hand-off
// record), at the scan type choice, from the key "1" to the first page shown ("More..."),
// against the floor program's bare scan of the same box in the same kind of terminal, from its
// key to its page. Runs alternate so that drift hits both alike.
#include <chrono>
#include <vector>

#include "common/figures.h"
#include "whole/runs.h"
#include "whole/screens.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 9;
constexpr double kLimit = 1.1;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Sends `key` once the program has drawn its screen and written nothing for a moment, and
// times until the first page shows.
double KeyToPage(e2e::Terminal& t, const std::string& key) {
  t.Pump(e2e::Ms(100));
  const auto start = Clock::now();
  t.Send(key);
  Must(t.WaitForTextAtCell(25, 1, "More..."));
  return Since(start);
}

double ProgramScan(Scratch& scratch) {
  e2e::Terminal t(scratch.Wirepost(scratch.WorkDir(true)));
  Must(t.WaitUntil([&] { return MainMenuDrawn(t); }, "the main menu"));
  OpenFilingProgram(t);
  t.Send(e2e::keys::F(2));
  Must(t.WaitUntil([&] { return BoxActionMenuDrawn(t); }, "the box action menu"));
  t.Send(e2e::keys::F(3));
  Must(t.WaitForText("1 = NORMAL SCAN"));
  return KeyToPage(t, "1");
}

double FloorScan(Scratch& scratch) {
  e2e::Terminal t(scratch.FloorScan(scratch.InBox()));
  Must(t.WaitForText("Press a key"));
  return KeyToPage(t, " ");
}

}  // namespace

bool ScanInTerminal(Scratch& scratch) {
  std::vector<double> program, floor;
  for (int run = 0; run < kRuns; ++run) {
    floor.push_back(FloorScan(scratch));
    program.push_back(ProgramScan(scratch));
  }
  const double scan = Median(program), bare = Median(floor);
  return Report(AtMost("Box scan 350: key to first page (pty)", "<= 1.1x scan floor (pty)",
                       Format("%.2f ms (floor %.2f ms)", scan * 1e3, bare * 1e3), scan / bare,
                       kLimit));
}

}  // namespace bench
