/*
 * Times the program by stamping each request for a key, and builds the drive of message boxes it
 * runs on. Drive() fills the boxes once and every later call shares them. A benchmark takes a
 * state from NewState, sets its keys with Play, and adds the spans from Seconds to Samples().
 */
#include "memory/bench_host.h"

namespace bench {

// The time is stored before `next_` runs, so the callback can already measure up to its own call;
// its own running time falls into the span that follows.
std::string TimedKeys::ReadKey() {
  calls.push_back(SteadyClock::now());
  std::optional<std::string> key = next_(static_cast<int>(calls.size()) - 1);
  if (!key) throw Stop{};
  return *key;
}

// Both calls must have happened, or at() throws std::out_of_range.
double TimedKeys::Seconds(int from, int to) const {
  return std::chrono::duration<double>(calls.at(to) - calls.at(from)).count();
}

BenchHost::BenchHost()
    : host{t.display, t.screen, keys, t.clock, *t.dosfs, t.programs, t.settings} {
  t.WriteLines("WPOST.PAR", std::vector<std::string>(46, ""));
}

boxer::BoxerState BenchHost::NewState(const std::string& boxName) {
  boxer::BoxerState state(host);
  state.record.dataPath = "C:\\MAIL";
  state.record.systemPath = "C:\\";
  state.record.boxName = boxName;
  return state;
}

namespace {

// A message in the box format: envelope lines, then `textLines` lines of text.
std::vector<std::string> Message(int n, int textLines) {
  std::vector<std::string> lines = {"From:   sender number " + std::to_string(n), "To:     me",
                                    "Subj:   subject of message " + std::to_string(n), "Text: "};
  for (int i = 0; i < textLines; ++i)
    lines.push_back("line " + std::to_string(i) + " of the text of message " + std::to_string(n) +
                    ", long enough to look like prose.");
  return lines;
}

}  // namespace

std::string ScanBoxName(int messages) {
  return "B" + std::to_string(messages) + ".BOX";
}

namespace {

BenchHost*& TheDrive() {
  static BenchHost* drive = nullptr;
  return drive;
}

}  // namespace

// The pointer is set only once every box is written, so a failure midway never leaves a
// half-filled drive in use.
BenchHost& Drive() {
  BenchHost*& drive = TheDrive();
  if (!drive) {
    auto* d = new BenchHost;
    d->t.WriteLines("MAIL/" + ScanBoxName(1) + "/M1", Message(1, kTextLines));
    for (int size : kBoxSizes)
      for (int n = 1; n <= size; ++n)
        d->t.WriteLines("MAIL/" + ScanBoxName(size) + "/M" + std::to_string(n),
                        Message(n, kTextLines));
    for (int size : kLargeBoxSizes)
      for (int n = 1; n <= size; ++n)
        d->t.WriteLines("MAIL/" + ScanBoxName(size) + "/M" + std::to_string(n),
                        Message(n, kSmallTextLines));
    d->t.WriteLines("MAIL/READ.BOX/BIG", Message(1, kReaderLines));
    drive = d;
  }
  return *drive;
}

// Ends every reference Drive() gave out; the null pointer makes a later Drive() build afresh.
void DiscardDrive() {
  delete TheDrive();
  TheDrive() = nullptr;
}

std::map<std::string, std::vector<double>>& Samples() {
  static std::map<std::string, std::vector<double>> samples;
  return samples;
}

}  // namespace bench
