// The normal scan of a box of 350 messages, against a baseline that only opens the same files
// and reads their envelope lines through the same file layer.
#include <benchmark/benchmark.h>

#include <string>

#include "boxer/boxer_state.h"
#include "boxer/dispatcher.h"
#include "host/memory_console.h"
#include "support/support.h"

namespace {

constexpr int kMessages = 350;
constexpr int kPageRows = 19;

struct Box {
  Box() {
    t.WriteLines("WPOST.PAR", std::vector<std::string>(46, ""));
    for (int n = 0; n < kMessages; ++n) {
      std::vector<std::string> lines = {
          "From:   sender number " + std::to_string(n), "To:     me",
          "CC:     ", "Subj:   subject of message " + std::to_string(n), "Text: "};
      for (int i = 0; i < 40; ++i)
        lines.push_back("a line of the message text, " + std::to_string(i));
      t.WriteLines("MAIL/IN.BOX/M" + std::to_string(n), lines);
    }
  }
  testing_support::TestHost t;
};

Box& TheBox() {
  static Box box;
  return box;
}

// F3 and "1" at the box action menu, Space at every page prompt and at the end of the table.
void BM_NormalScan350(benchmark::State& bench) {
  Box& box = TheBox();
  for (auto _ : bench) {
    boxer::BoxerState state(*box.t.host);
    state.record.DataPath = "C:\\MAIL";
    state.record.SystemPath = "C:\\";
    state.record.BoxName = "IN.BOX";
    box.t.keys.Key(host::keys::F(3)).Type("1");
    for (int page = 0; page <= kMessages / kPageRows; ++page) box.t.keys.Key(" ");
    try {
      boxer::RunBoxer(state, boxer::Screen::BoxActionMenu);
    } catch (const host::ScriptExhausted&) {
      // back at the box action menu with no keys left
    }
    benchmark::DoNotOptimize(state.scan.EntryCount);
  }
}
BENCHMARK(BM_NormalScan350)->Unit(benchmark::kMillisecond);

// Opens each message and reads up to its subject line.
void BM_OpenAndReadEnvelopes350(benchmark::State& bench) {
  Box& box = TheBox();
  for (auto _ : bench) {
    int subjects = 0;
    for (int n = 0; n < kMessages; ++n) {
      auto file =
          box.t.host->fs.Open("C:\\MAIL\\IN.BOX\\M" + std::to_string(n), host::OpenMode::Input);
      std::string line;
      while (file->ReadLine(line)) {
        if (line.find("Subj: ") != std::string::npos) {
          ++subjects;
          break;
        }
      }
      file->Close();
    }
    benchmark::DoNotOptimize(subjects);
  }
}
BENCHMARK(BM_OpenAndReadEnvelopes350)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
