// The normal scan of a box, from the key that asks for it ("1" at the scan type choice) to
// the first page drawn and to the end of the table, against the bare scan floor: plain system
// calls doing only what any scan must, listing the box, examining every file relative to the
// directory, and opening and reading the envelope lines of the messages shown.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "boxer/dispatcher.h"
#include "host/testing/memory_console.h"
#include "memory/bench_host.h"

namespace bench {
namespace {

constexpr int kPageRows = 19;

// The end of the table: "PRESS SPACE BAR TO CONTINUE." (a page prompt shows "More...").
bool AtEndOfTable(const host::Display& d) {
  return d.Text(25, 1, 15) == "PRESS SPACE BAR";
}

// One run from the box action menu: F3, "1", then Space at every page prompt up to the end
// of the table, or only to the first prompt when `firstPageOnly`. Returns the seconds from
// handing out "1" to the program asking for the key at that prompt.
double TimeScan(BenchHost& drive, int messages, bool firstPageOnly) {
  boxer::BoxerState state = drive.NewState(ScanBoxName(messages));
  int end = -1;
  drive.keys.Play([&](int call) -> std::optional<std::string> {
    if (call == 0) return host::keys::F(3);
    if (call == 1) return std::string("1");
    if (firstPageOnly || AtEndOfTable(drive.t.display)) {
      end = call;
      return std::nullopt;
    }
    return std::string(" ");
  });
  try {
    boxer::RunBoxer(state, boxer::Screen::BoxActionMenu);
  } catch (const Stop&) {
  }
  if (end < 0 || state.scan.entryCount != std::min(messages, boxer::kMaxEntries))
    throw std::runtime_error("the scan went wrong");
  return drive.keys.Seconds(1, end);
}

// Opens a message of the directory, reads until its "Subj:" line has come whole, and closes
// it.
bool ReadEnvelope(int dirFd, const char* name) {
  int fd = openat(dirFd, name, O_RDONLY);
  if (fd < 0) return false;
  char buffer[4096];
  std::string text;
  bool found = false;
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
    size_t subj = text.find("Subj:");
    if (subj != std::string::npos && text.find('\n', subj) != std::string::npos) {
      found = true;
      break;
    }
  }
  close(fd);
  return found;
}

// The floor: lists the box and examines every file in it relative to the directory; then
// reads the envelopes of the first `read` files in the order the directory lists them.
int Floor(const std::string& box, int read) {
  std::vector<std::string> names;
  DIR* dir = opendir(box.c_str());
  if (!dir) return -1;
  const int dirFd = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    struct stat st;
    if (fstatat(dirFd, entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode) &&
        static_cast<int>(names.size()) < read)
      names.emplace_back(entry->d_name);
  }
  int subjects = 0;
  for (const std::string& name : names) subjects += ReadEnvelope(dirFd, name.c_str());
  closedir(dir);
  return subjects;
}

double TimeFloor(int messages, bool firstPageOnly) {
  const std::string box = Drive().t.Path("MAIL/" + ScanBoxName(messages)).string();
  const int read = firstPageOnly ? std::min(messages, kPageRows) : messages;
  const auto start = SteadyClock::now();
  const int subjects = Floor(box, read);
  const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
  if (subjects != read) throw std::runtime_error("the floor went wrong");
  return seconds;
}

// One round is every measurement once, each scan next to its baseline, so that a machine
// that slows down or speeds up during the run weighs on all of them alike.
void BM_NormalScanRound(benchmark::State& bench) {
  BenchHost& drive = Drive();
  auto& samples = Samples();
  for (auto _ : bench) {
    double round = 0;
    auto take = [&](const std::string& name, double seconds) {
      samples[name].push_back(seconds);
      round += seconds;
    };
    for (int size : {350, kLargeBoxSizes[0], kLargeBoxSizes[1]}) {
      take("floor_first_page/" + std::to_string(size), TimeFloor(size, true));
      take("scan_first_page/" + std::to_string(size), TimeScan(drive, size, true));
    }
    take("floor_whole/350", TimeFloor(350, false));
    // The scans of 50,000 entries leave the caches and the heap cold for whatever runs next:
    // one scan not kept, so that the box of one message, the baseline of the time per
    // message, is measured as warm as the boxes it is subtracted from.
    TimeScan(drive, 1, false);
    take("scan_whole/1", TimeScan(drive, 1, false));
    take("floor_whole/1", TimeFloor(1, false));
    for (int size : kBoxSizes) {
      take("scan_whole/" + std::to_string(size), TimeScan(drive, size, false));
      // (The floor of the whole table of 350 is taken above, beside the first pages.)
      if (size != 350) take("floor_whole/" + std::to_string(size), TimeFloor(size, false));
    }
    bench.SetIterationTime(round);
  }
}
BENCHMARK(BM_NormalScanRound)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
