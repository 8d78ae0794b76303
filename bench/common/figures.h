// The figures the benchmarks report. Each is one row of the table `make bench` prints:
// what was measured, its target, the measurement and its ratio to the baseline or limit.
// A row goes to standard output as "FIGURE<TAB>name<TAB>target<TAB>measured<TAB>ratio<TAB>
// ok|MISSED|info", which scripts/bench collects from every benchmark program. An "info" row
// has no target of its own: it shows a measurement next to a figure that has one.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct Figure {
  std::string name;
  std::string target;    // as the reader of the table sees it: "<= 1.5x the floor"
  std::string measured;  // the measurement with its baseline: "4.1 ms (floor 3.2 ms)"
  double ratio = 0;      // measured / baseline, or measured / limit
  bool met = false;
  bool info = false;
};

// Prints the figure's row; returns whether it met its target.
bool Report(const Figure& figure);

// A figure whose target is a ratio of at most `limit` (inclusive) or under it (strict).
Figure AtMost(std::string name, std::string target, std::string measured, double ratio,
              double limit, bool strict = false);

// A row without a target.
Figure Info(std::string name, std::string measured, double ratio);

double Median(std::vector<double> values);

// printf into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace bench
