// The communications program's figures: the peak memory of importing the mails built to
// exhaust it, each in a child process of its own.
#include <filesystem>

#include "common/figures.h"
#include "host/read_only_file.h"
#include "outside/wpost/format/received_box.h"
#include "outside/wpost/mail_bombs.h"
#include "support/child_peak.h"
#include "support/support.h"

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

}  // namespace
}  // namespace bench

int main() {
  return bench::ImportPeaks() ? 0 : 1;
}
