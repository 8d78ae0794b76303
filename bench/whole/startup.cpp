// Start-up: from the start of the process to the title screen drawn, and from F5 on the main
// menu to the filing program's box menu drawn (one exec), against the floor program's start
// to its screen of the same density. Runs alternate so that drift hits all three alike.
#include <chrono>
#include <vector>

#include "common/figures.h"
#include "whole/runs.h"
#include "whole/screens.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 20;
constexpr double kLimit = 1.5;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

template <typename Drawn>
double StartToScreen(const e2e::Options& options, Drawn drawn, const char* what) {
  auto start = Clock::now();
  e2e::Terminal t(options);
  Must(t.WaitUntil([&] { return drawn(t); }, what));
  return Since(start);
}

double F5ToBoxMenu(Scratch& scratch) {
  e2e::Terminal t(scratch.Wirepost(scratch.WorkDir(true)));
  Must(t.WaitUntil([&] { return MainMenuDrawn(t); }, "the main menu"));
  t.Pump(e2e::Ms(100));
  auto start = Clock::now();
  t.Send(e2e::keys::F(5));
  Must(t.WaitUntil([&] { return BoxMenuDrawn(t); }, "the box menu"));
  return Since(start);
}

}  // namespace

bool StartUp(Scratch& scratch) {
  std::vector<double> floor, title, f5;
  for (int i = 0; i < kRuns; ++i) {
    floor.push_back(StartToScreen(scratch.Floor(), BoxMenuDrawn, "the floor's screen"));
    title.push_back(
        StartToScreen(scratch.Wirepost(scratch.WorkDir(false)), TitleDrawn, "the title screen"));
    f5.push_back(F5ToBoxMenu(scratch));
  }
  const double base = Median(floor);
  auto measured = [&](double median) {
    return Format("%.1f ms (floor %.1f ms)", median * 1e3, base * 1e3);
  };
  bool met = Report(AtMost("Start-up to title screen (pty)", "<= 1.5x floor",
                           measured(Median(title)), Median(title) / base, kLimit));
  met &= Report(AtMost("Main menu F5 to box menu (pty)", "<= 1.5x floor", measured(Median(f5)),
                       Median(f5) / base, kLimit));
  return met;
}

}  // namespace bench
