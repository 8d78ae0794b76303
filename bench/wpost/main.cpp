// The communications program's figures: the peak memory of importing the mails built to
// exhaust it, each in a child process of its own, and what receiving costs per mail.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "common/figures.h"
#include "host/files/read_only_file.h"
#include "outside/wpost/format/received_box.h"
#include "outside/wpost/mail_bombs.h"
#include "support/child_peak.h"
#include "support/support.h"
#include "wpost/mbox_import_peak.h"
#include "wpost/receive_cost.h"
#include "wpost/receive_session.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

constexpr double kPeakCapMb = 64;

bool ImportPeaks() {
  bool met = true;
  for (const wpost_fixtures::Bomb& bomb : wpost_fixtures::MailBombs()) {
    testing_support::TestHost t;
    fs::create_directories(t.Path("MAIL"));
    const std::string path = (t.root / "bomb.eml").string();
    bomb.write(path);
    const double sizeMb = static_cast<double>(fs::file_size(path)) / (1024 * 1024);
    testing_support::ChildPeak peak = testing_support::PeakInChild([&] {
      wpost::ReceivingBox box(*t.dosfs, "C:\\MAIL", t.clock.Date());
      host::ReadOnlyFile mail(path);
      box.Receive(mail);
    });
    const double peakMb = static_cast<double>(peak.peakBytes) / (1024 * 1024);
    met &= Report(AtMost("wpost import peak: " + bomb.title, "<= 64 MB above idle",
                         Format("%.1f MB for a %.1f MB mail", peakMb, sizeMb),
                         peak.finished ? peakMb / kPeakCapMb : 99, 1.0));
  }
  return met;
}

// An mbox of 100,000 small messages against one of 1,000: only the record of what was taken
// (two 16-byte keys a message) may grow.
bool MboxImportPeaks() {
  const long few = MboxImportPeakKb(1000), many = MboxImportPeakKb(100000);
  const double extraMb = static_cast<double>(many - few) / 1024;
  return Report(AtMost("wpost import: peak memory of an mbox, 1,000 to 100,000 messages",
                       "100k <= 1k + 8 MB", Format("1k / 100k: %ld / %ld kB", few, many),
                       few < 0 || many < 0 ? 99 : extraMb / 8, 1.0));
}

// Where the scratch drives of the in-memory figure go (tmpfs).
constexpr const char* kMemoryBase = "/dev/shm";

double Spread(const std::vector<double>& values) {
  double low = *std::min_element(values.begin(), values.end());
  double high = *std::max_element(values.begin(), values.end());
  return low > 0 ? high / low : 99;
}

// Receiving's time per mail in memory (tmpfs), where the disk's flushes, whose cost varies with
// what else the machine does, do not hide the program's work: about the same for boxes of
// three sizes. Each size runs several times; the medians count.
bool ReceiveCostInMemory() {
  struct Size {
    int mails, runs;
  };
  const Size sizes[] = {{100, 9}, {1000, 5}, {10000, 3}};
  std::vector<double> memory;
  std::string memoryText;
  for (const Size& size : sizes) {
    std::vector<double> inMemory;
    for (int run = 0; run < size.runs; ++run)
      inMemory.push_back(ReceiveCost(kMemoryBase, size.mails).wall);
    memory.push_back(Median(inMemory));
    memoryText +=
        Format("%s%d:%.0f", memoryText.empty() ? "" : " ", size.mails, memory.back() * 1e6);
  }
  return Report(AtMost("wpost receive: time per mail, 100 to 10,000 mails (in memory)",
                       "max/min <= 1.5", memoryText + " us", Spread(memory), 1.5));
}

// Receiving as the user meets it (wpost in a pseudo-terminal, a Maildir on the disk) at 1,000,
// 8,000 and 32,000 mails: its peak memory, its CPU and wall time per mail (a run of an empty
// Maildir, the program's start and end, taken off), and the CPU per mail against a durable copy
// of the same files. Every size and its floor run in turn, 5 times; the medians count.
bool ReceiveSessions() {
  constexpr int kRuns = 5;
  const int sizes[] = {1000, 8000, 32000};
  MailSet empty(0);
  std::vector<std::unique_ptr<MailSet>> sets;
  for (int n : sizes) sets.push_back(std::make_unique<MailSet>(n));
  std::vector<double> emptyWall, emptyCpu;
  std::vector<std::vector<double>> wall(sets.size()), cpu(sets.size()), peak(sets.size()),
      copyWall(sets.size()), copyCpu(sets.size());
  for (int run = 0; run < kRuns; ++run) {
    SessionCost none = empty.Receive();
    emptyWall.push_back(none.wall);
    emptyCpu.push_back(none.cpu);
    for (size_t i = 0; i < sets.size(); ++i) {
      SessionCost got = sets[i]->Receive(), floor = sets[i]->Copy();
      wall[i].push_back(got.wall);
      cpu[i].push_back(got.cpu);
      peak[i].push_back(static_cast<double>(got.peakKb));
      copyWall[i].push_back(floor.wall);
      copyCpu[i].push_back(floor.cpu);
    }
  }
  std::vector<double> wallPer, cpuPer, floorCpu, floorWall, peaks;
  bool failed = false;
  for (size_t i = 0; i < sets.size(); ++i) {
    const double n = sizes[i];
    for (double v : wall[i]) failed |= v < 0;
    for (double v : copyWall[i]) failed |= v < 0;
    wallPer.push_back((Median(wall[i]) - Median(emptyWall)) / n);
    cpuPer.push_back((Median(cpu[i]) - Median(emptyCpu)) / n);
    floorWall.push_back(Median(copyWall[i]) / n);
    floorCpu.push_back(Median(copyCpu[i]) / n);
    peaks.push_back(Median(peak[i]));
  }
  for (double v : emptyWall) failed |= v < 0;
  const double bad = failed ? 99 : 0;
  auto list = [&](const std::vector<double>& values, double scale, const char* format) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i)
      text += (i ? " / " : "") + Format(format, values[i] * scale);
    return text;
  };
  const std::string sizesText = "1k / 8k / 32k: ";
  bool met = Report(AtMost("wpost receive (pty): peak memory, 1,000 to 32,000 mails",
                           "32k <= 1k + 1 MB", sizesText + list(peaks, 1, "%.0f") + " kB",
                           bad + (peaks.back() - peaks.front()) / 1024, 1.0));
  met &= Report(AtMost("wpost receive (pty): CPU per mail, 1,000 to 32,000 mails", "32k <= 1.2x 1k",
                       sizesText + list(cpuPer, 1e6, "%.0f") + " us (copy+fsync " +
                           list(floorCpu, 1e6, "%.0f") + " us)",
                       bad + cpuPer.back() / cpuPer.front(), 1.2));
  met &=
      Report(AtMost("wpost receive (pty): wall per mail, 1,000 to 32,000 mails", "32k <= 1.2x 1k",
                    sizesText + list(wallPer, 1e6, "%.0f") + " us (copy+fsync " +
                        list(floorWall, 1e6, "%.0f") + " us)",
                    bad + wallPer.back() / wallPer.front(), 1.2));
  std::vector<double> cpuRatio, wallRatio;
  for (size_t i = 0; i < sets.size(); ++i) {
    cpuRatio.push_back(floorCpu[i] > 0 ? cpuPer[i] / floorCpu[i] : 99);
    wallRatio.push_back(floorWall[i] > 0 ? wallPer[i] / floorWall[i] : 99);
  }
  met &= Report(AtMost("wpost receive (pty): CPU per mail against copy+fsync", "<= 2x floor",
                       sizesText + list(cpuRatio, 1, "%.2f"),
                       bad + *std::max_element(cpuRatio.begin(), cpuRatio.end()), 2.0));
  Report(Info("wpost receive (pty): wall per mail against copy+fsync",
              sizesText + list(wallRatio, 1, "%.2f") +
                  Format(" (start and end %.0f ms, CPU %.0f ms)", Median(emptyWall) * 1e3,
                         Median(emptyCpu) * 1e3),
              *std::max_element(wallRatio.begin(), wallRatio.end())));
  return met;
}

}  // namespace
}  // namespace bench

// "bench_wpost receive" runs only the figures of receiving in a pseudo-terminal, "bench_wpost
// receive-memory" only that of receiving in memory, "bench_wpost mbox" only that of the mbox
// import.
int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "receive") return bench::ReceiveSessions() ? 0 : 1;
  if (argc > 1 && std::string(argv[1]) == "receive-memory")
    return bench::ReceiveCostInMemory() ? 0 : 1;
  if (argc > 1 && std::string(argv[1]) == "mbox") return bench::MboxImportPeaks() ? 0 : 1;
  bool met = bench::ImportPeaks();
  met &= bench::MboxImportPeaks();
  met &= bench::ReceiveCostInMemory();
  met &= bench::ReceiveSessions();
  return met ? 0 : 1;
}
