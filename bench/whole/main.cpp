// The whole-process benchmarks: the real programs in a pseudo-terminal read back through the
// end-to-end harness, on a scratch drive made for the run. Prints a table row per figure;
// exits 1 when a figure missed its target, 2 when a run could not be made.
//
//   bench_whole [GROUP...]   groups: startup idle reader terms scanpty big scan growth (all by
//   default)
#include <cstdio>
#include <exception>
#include <functional>
#include <set>
#include <string>

#include "common/figures.h"
#include "whole/runs.h"

int main(int argc, char** argv) {
  std::set<std::string> groups(argv + 1, argv + argc);
  auto wanted = [&](const std::string& group) { return groups.empty() || groups.count(group); };
  try {
    bench::Scratch scratch;
    bench::Peaks peaks;
    bool met = true;
    const std::pair<const char*, std::function<bool()>> runs[] = {
        {"startup", [&] { return bench::StartUp(scratch); }},
        {"idle", [&] { return bench::Idle(scratch, peaks); }},
        {"reader", [&] { return bench::ReaderBytes(scratch, peaks); }},
        {"terms", [&] { return bench::ReaderBytesByTerminal(scratch); }},
        {"scanpty", [&] { return bench::ScanInTerminal(scratch); }},
        {"big", [&] { return bench::BigMessage(scratch, peaks); }},
        {"scan", [&] { return bench::ScanMemory(scratch); }},
        {"growth", [&] { return bench::GrowingWindow(scratch); }},
    };
    for (const auto& [group, run] : runs)
      if (wanted(group)) met &= run();
    // The memory figures need the floor's peak, which the idle runs measure.
    if (wanted("idle")) met &= bench::Memory(peaks);
    return met ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_whole: %s\n", error.what());
    return 2;
  }
}
