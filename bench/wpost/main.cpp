// The communications program's figures: the peak memory of importing the mails built to
// exhaust it, each in a child process of its own, and what receiving costs per mail.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "common/figures.h"
#include "host/read_only_file.h"
#include "outside/wpost/format/received_box.h"
#include "outside/wpost/mail_bombs.h"
#include "support/child_peak.h"
#include "support/support.h"
#include "wpost/receive_cost.h"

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

// Where the scratch drives go: memory (tmpfs) for the program's own work, the disk for what
// the flushes cost.
constexpr const char* kMemoryBase = "/dev/shm";
constexpr const char* kDiskBase = "/tmp";

double Spread(const std::vector<double>& values) {
  double low = *std::min_element(values.begin(), values.end());
  double high = *std::max_element(values.begin(), values.end());
  return low > 0 ? high / low : 99;
}

// Receiving's time per mail for boxes of three sizes: about the same for each (measured in
// memory, where the disk's flushes, whose cost varies with what else the machine does, do not
// hide the program's work), and on the disk within twice the least a durable copy of the mail
// takes. Each size runs several times, receive and copy in turn; the medians count.
bool ReceiveCosts() {
  struct Size {
    int mails, runs;
  };
  const Size sizes[] = {{100, 9}, {1000, 5}, {10000, 3}};
  std::vector<double> memory, ratio;
  std::string memoryText, ratioText;
  for (const Size& size : sizes) {
    std::vector<double> inMemory, onDisk, copies;
    for (int run = 0; run < size.runs; ++run) {
      inMemory.push_back(ReceiveCost(kMemoryBase, size.mails).wall);
      onDisk.push_back(ReceiveCost(kDiskBase, size.mails).wall);
      copies.push_back(CopyCost(kDiskBase, size.mails).wall);
    }
    memory.push_back(Median(inMemory));
    ratio.push_back(Median(copies) > 0 ? Median(onDisk) / Median(copies) : 99);
    const char* gap = memoryText.empty() ? "" : " ";
    memoryText += Format("%s%d:%.0f", gap, size.mails, memory.back() * 1e6);
    ratioText += Format("%s%d:%.2f (%.2f/%.2f ms)", gap, size.mails, ratio.back(),
                        Median(onDisk) * 1e3, Median(copies) * 1e3);
  }
  bool met = Report(AtMost("wpost receive: time per mail, 100 to 10,000 mails (in memory)",
                           "max/min <= 1.5", memoryText + " us", Spread(memory), 1.5));
  met &= Report(AtMost("wpost receive: time per mail on disk against a durable copy",
                       "<= 2x copy+fsync of file and directory", ratioText,
                       *std::max_element(ratio.begin(), ratio.end()), 2.0));
  return met;
}

}  // namespace
}  // namespace bench

int main() {
  bool met = bench::ImportPeaks();
  met &= bench::ReceiveCosts();
  return met ? 0 : 1;
}
