// The message reader in memory: PgDn to the next page drawn, and the action pop-up opened
// (F1, with its growing window, whose pauses are the terminal's and cost nothing here) and
// closed (F10). Each iteration is one key, or one pair of keys, as the reader handles it.
#include <benchmark/benchmark.h>

#include "boxer/messages/message_actions.h"
#include "boxer/messages/messages.h"
#include "host/testing/memory_console.h"
#include "memory/bench_host.h"

namespace bench {
namespace {

constexpr int kPages = 10000;

// The reader on READ.BOX's one message; `key` gives the key of each call and records the
// samples; a run ends when it gives nothing.
void RunReader(const TimedKeys::Next& key) {
  BenchHost& drive = Drive();
  boxer::BoxerState state = drive.NewState("READ.BOX");
  state.scan.ClearEntries();
  state.scan.KeepEntry("BIG");
  drive.keys.Play(key);
  try {
    boxer::ReadMessage(state, 1);
  } catch (const Stop&) {
  }
  boxer::CloseMessageChannel(state);
}

void BM_ReaderPgDn(benchmark::State& bench) {
  std::vector<double>& samples = Samples()["reader_pgdn"];
  TimedKeys& keys = Drive().keys;
  RunReader([&](int call) -> std::optional<std::string> {
    if (call > 0) samples.push_back(keys.Seconds(call - 1, call));
    if (!bench.KeepRunning()) return std::nullopt;
    return host::keys::kPgDn;
  });
}
BENCHMARK(BM_ReaderPgDn)->Iterations(kPages)->Unit(benchmark::kMicrosecond);

void BM_ReaderPopupOpenClose(benchmark::State& bench) {
  std::vector<double>& samples = Samples()["reader_popup"];
  TimedKeys& keys = Drive().keys;
  RunReader([&](int call) -> std::optional<std::string> {
    if (call % 2) return host::keys::F(10);
    if (call > 0) samples.push_back(keys.Seconds(call - 2, call));
    if (!bench.KeepRunning()) return std::nullopt;
    return host::keys::F(1);
  });
}
BENCHMARK(BM_ReaderPopupOpenClose)->Iterations(kPages)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench
