/*
 * Measures work in a forked child: resets the peak, notes the resident size, runs the work and
 * sends the difference back as text in bytes.
 */
#include "support/child_peak.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "support/run_child.h"

namespace testing_support {

namespace {

// The field name includes its colon and must start the line; atoll skips the blanks and stops
// before "kB". A missing field gives -1.
long long StatusKilobytes(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::atoll(line.c_str() + std::strlen(field));
  return -1;
}

}  // namespace

ChildPeak PeakInChild(const std::function<void()>& work) {
  ChildOutput child = RunInChild([&]() -> std::string {
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    const long long before = StatusKilobytes("VmRSS:");
    work();
    return std::to_string((StatusKilobytes("VmHWM:") - before) * 1024);
  });
  ChildPeak result;
  result.status = child.status;
  result.finished = child.Finished() && !child.text.empty();
  result.peakBytes = result.finished ? std::stoll(child.text) : -1;
  // A negative difference is no measurement, so it counts as unfinished too.
  if (result.peakBytes < 0) result.finished = false;
  return result;
}

}  // namespace testing_support
