// The filing program on an in-memory host (the test host's display, screen, clock and a
// temporary drive C: on disk) with a keyboard that the benchmark drives and times.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "boxer/boxer_state.h"
#include "support/support.h"

namespace bench {

using SteadyClock = std::chrono::steady_clock;

// Thrown by the keyboard to end a run of the program.
struct Stop {};

// Hands out the key that `next` gives for each call (numbered from 0); nothing from `next`
// ends the run with Stop. The time of every call is kept: the span from handing out key k to
// the call that asks for the next one is what the program took to handle key k.
class TimedKeys : public host::Keyboard {
 public:
  using Next = std::function<std::optional<std::string>(int call)>;
  std::string ReadKey() override;
  void Play(Next next) {
    next_ = std::move(next);
    calls.clear();
  }
  // Seconds from handing out key `from` to the call `to`.
  double Seconds(int from, int to) const;
  std::vector<SteadyClock::time_point> calls;

 private:
  Next next_;
};

struct BenchHost {
  BenchHost();
  // A state for the filing program on drive C:, WPOST.PAR at its root, boxes under C:\MAIL.
  boxer::BoxerState NewState(const std::string& boxName);
  testing_support::TestHost t;
  TimedKeys keys;
  host::Host host;
};

// The sizes of the scan's boxes, B10.BOX to B350.BOX, and the lines of text per message;
// B1.BOX holds one message.
inline constexpr int kBoxSizes[] = {10, 50, 100, 200, 350};
inline constexpr int kTextLines = 40;
// Boxes larger than the scan table, B5000.BOX and B50000.BOX: messages of an envelope and
// kSmallTextLines lines (they are listed and examined, and the first page's are read).
inline constexpr int kLargeBoxSizes[] = {5000, 50000};
inline constexpr int kSmallTextLines = 2;
std::string ScanBoxName(int messages);
// READ.BOX holds one message, BIG, of kReaderLines lines of text: enough for every page the
// reader benchmarks turn.
inline constexpr int kReaderLines = 160000;

// The one drive of every in-memory benchmark, made at the first call. (The test host makes
// its temporary directory the working directory, so there is only one.)
BenchHost& Drive();
// Removes the drive (its temporary directory) at the end of the run.
void DiscardDrive();

// Samples (in seconds) of each figure, gathered by the benchmarks and read by main.
std::map<std::string, std::vector<double>>& Samples();

}  // namespace bench
