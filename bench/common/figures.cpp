/*
 * Turns benchmark ratios into verdicts and prints them as tab-separated rows, whose boolean result
 * callers combine into the run's outcome.
 */
#include "common/figures.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace bench {

bool Report(const Figure& f) {
  std::printf("FIGURE\t%s\t%s\t%s\t%.2f\t%s\n", f.name.c_str(), f.target.c_str(),
              f.measured.c_str(), f.ratio,
              f.info  ? "info"
              : f.met ? "ok"
                      : "MISSED");
  // Piped output is block-buffered, so without the flush a later crash would lose rows already
  // reported.
  std::fflush(stdout);
  return f.info || f.met;
}

Figure AtMost(std::string name, std::string target, std::string measured, double ratio,
              double limit, bool strict) {
  Figure f{std::move(name), std::move(target), std::move(measured), ratio, false};
  // A ratio of exactly 1.0 against a limit of 1.0 passes unless strict.
  f.met = strict ? ratio < limit : ratio <= limit;
  return f;
}

Figure Info(std::string name, std::string measured, double ratio) {
  return {std::move(name), "-", std::move(measured), ratio, true, true};
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  // An even count averages the middle two: 1, 2, 4, 9 gives 3.
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Format(const char* format, ...) {
  // Longer results are cut to 511 characters.
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

}  // namespace bench
