// The growing window: the box action menu grows from its centre in 10 steps, each shown and
// followed by the pause WIREPOST_ANIMATION_MS. From F2 on the box menu to the menu drawn,
// with the pause at 0 and at two settings: the growth takes 10 steps times the setting, and
// the program is on a CPU for a small part of it only (it sleeps, it does not spin).
#include <chrono>
#include <vector>

#include "common/figures.h"
#include "whole/proc.h"
#include "whole/runs.h"
#include "whole/screens.h"

namespace bench {
namespace {

constexpr int kSteps = 10;
constexpr int kRuns = 5;

struct Growth {
  double median = 0;  // seconds from F2 to the menu drawn
  double cpu = 0;     // seconds on a CPU over all runs
  double wall = 0;    // seconds over all runs
};

Growth Measure(Scratch& scratch, int animationMs) {
  e2e::Terminal t(scratch.Wirepost(scratch.WorkDir(true), animationMs));
  Must(t.WaitUntil([&] { return MainMenuDrawn(t); }, "the main menu"));
  OpenFilingProgram(t);
  Growth g;
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    t.Pump(e2e::Ms(50));
    const double cpu = RunSeconds(t.Pid());
    const auto start = std::chrono::steady_clock::now();
    t.Send(e2e::keys::F(2));
    Must(t.WaitUntil([&] { return BoxActionMenuDrawn(t); }, "the box action menu"));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    g.cpu += RunSeconds(t.Pid()) - cpu;
    g.wall += seconds;
    times.push_back(seconds);
    t.Send(e2e::keys::F(10));
    Must(t.WaitUntil([&] { return BoxMenuDrawn(t); }, "the box menu"));
  }
  g.median = Median(times);
  return g;
}

}  // namespace

bool GrowingWindow(Scratch& scratch) {
  const Growth none = Measure(scratch, 0);
  bool met = true;
  Growth slowest;
  for (int ms : {20, 50}) {
    const Growth g = Measure(scratch, ms);
    const double ratio = (g.median - none.median) / (kSteps * ms / 1000.0);
    Figure f{Format("Growing window, %d ms per step (pty)", ms), "10 steps x setting, 0.9-1.2x",
             Format("%.0f ms (%.1f ms at 0 ms)", g.median * 1e3, none.median * 1e3), ratio,
             ratio >= 0.9 && ratio <= 1.2};
    met &= Report(f);
    slowest = g;
  }
  met &= Report(AtMost("Growing window: CPU during growth", "< 0.1x wall time",
                       Format("%.1f ms CPU in %.0f ms", slowest.cpu * 1e3, slowest.wall * 1e3),
                       slowest.cpu / slowest.wall, 0.1, true));
  return met;
}

}  // namespace bench
