// The in-memory benchmarks: Google Benchmark runs them (its own table goes to standard
// error), then the figures are worked out from the samples and printed as table rows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

#include "common/figures.h"
#include "memory/bench_host.h"

namespace bench {
namespace {

constexpr double kReaderLimitSeconds = 0.002;
constexpr double kScanLimit = 1.1;
constexpr double kSearchLimitSeconds = 0.5;

double MedianOf(const std::string& name) {
  auto found = Samples().find(name);
  return found == Samples().end() ? 0 : Median(found->second);
}

std::string Micro(double seconds) {
  return Format("%.0f us", seconds * 1e6);
}

bool ScanFigures() {
  bool met = true;
  for (int size : {350, kLargeBoxSizes[0], kLargeBoxSizes[1]}) {
    const std::string n = std::to_string(size);
    const double firstPage = MedianOf("scan_first_page/" + n);
    const double floor = MedianOf("floor_first_page/" + n);
    if (firstPage <= 0 || floor <= 0) return false;
    met &= Report(AtMost("Box scan " + n + ": key to first page", "<= 1.1x scan floor",
                         Micro(firstPage) + " (floor " + Micro(floor) + ")", firstPage / floor,
                         kScanLimit));
  }
  const double whole = MedianOf("scan_whole/350");
  const double wholeFloor = MedianOf("floor_whole/350");
  if (whole > 0 && wholeFloor > 0)
    Report(Info("Box scan 350: whole table (all 350 envelopes)",
                Micro(whole) + " (floor " + Micro(wholeFloor) + ")", whole / wholeFloor));
  // The time per message is what each message beyond the first adds to the scan of a box of
  // one message (the title, the search, the heading, the closing prompt, and the first run
  // through the code that lists, reads and shows a message, cold at the start of each scan).
  // The floor's own time per message, beside it, shows what the system calls on their own
  // cost more per message in a larger box.
  for (const std::string what : {"scan", "floor"}) {
    const double one = MedianOf(what + "_whole/1");
    double low = 0, high = 0;
    std::string perMessage;
    for (int size : kBoxSizes) {
      const double per = (MedianOf(what + "_whole/" + std::to_string(size)) - one) / (size - 1);
      if (per <= 0) return false;
      low = low == 0 ? per : std::min(low, per);
      high = std::max(high, per);
      perMessage += Format("%d:%.1f ", size, per * 1e6);
    }
    if (what == "scan") {
      met &= Report(AtMost("Box scan: time per message, 10 to 350", "max/min <= 1.2",
                           perMessage + "us (1 message " + Micro(one) + ")", high / low, 1.2));
    } else {
      Report(Info("Box scan floor: time per message, 10 to 350 (max/min)",
                  perMessage + "us (1 message " + Micro(one) + ")", high / low));
    }
  }
  return met;
}

bool ReaderFigures() {
  bool met = true;
  const double page = MedianOf("reader_pgdn");
  if (page > 0)
    met &= Report(AtMost("Reader: PgDn to next page (memory)", "< 2 ms median", Micro(page),
                         page / kReaderLimitSeconds, 1.0, true));
  const double popup = MedianOf("reader_popup");
  if (popup > 0)
    met &= Report(AtMost("Reader: pop-up open+close (memory)", "< 2 ms median", Micro(popup),
                         popup / kReaderLimitSeconds, 1.0, true));
  return met;
}

std::string Milli(double seconds) {
  return Format("%.0f ms", seconds * 1e3);
}

bool SearchFigures() {
  bool met = true;
  const double text = MedianOf("search_text"), from = MedianOf("search_from");
  const double grep = MedianOf("search_grep");
  if (text <= 0 || grep <= 0) return false;
  met &= Report(AtMost("Search: 10,000 messages, a word of the text", "< 0.5 s",
                       Milli(text) + " (grep -r -i -l " + Milli(grep) + ")",
                       text / kSearchLimitSeconds, 1.0, true));
  met &= Report(AtMost("Search: 10,000 messages, text, against grep -r -i -l", "<= grep's time",
                       Milli(text) + " (grep " + Milli(grep) + ")", text / grep, 1.0));
  const double text100k = MedianOf("search100k_text"), grep100k = MedianOf("search100k_grep");
  if (text100k > 0 && grep100k > 0) {
    met &= Report(AtMost("Search: 100,000 messages, text, against grep -r -i -l", "<= grep's time",
                         Milli(text100k) + " (grep " + Milli(grep100k) + ")", text100k / grep100k,
                         1.0));
    Report(Info("Search: time per message, 100,000 against 10,000",
                Format("%.2f us (10,000: %.2f us)", text100k / 1e5 * 1e6, text / 1e4 * 1e6),
                (text100k / 1e5) / (text / 1e4)));
  }
  Report(Info("Search: 10,000 messages, a sender (envelopes only)",
              Milli(from) + " (grep " + Milli(grep) + ")", from / grep));
  return met;
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  // Google Benchmark's own table goes to standard error; the figures to standard output.
  benchmark::ConsoleReporter console(benchmark::ConsoleReporter::OO_Tabular);
  console.SetOutputStream(&std::cerr);
  console.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&console);
  benchmark::Shutdown();
  bool met = bench::ScanFigures();
  met &= bench::ReaderFigures();
  met &= bench::SearchFigures();
  bench::DiscardDrive();
  return met ? 0 : 1;
}
