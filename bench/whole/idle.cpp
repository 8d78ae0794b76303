// Idle: every waiting screen left alone for 10 s, all at once (they wait, so they do not
// compete), the CPU each program used meanwhile and the times it woke up read from /proc. The
// same runs give the floor's peak memory and the programs' peaks at these screens.
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "common/figures.h"
#include "whole/proc.h"
#include "whole/runs.h"
#include "whole/screens.h"

namespace bench {
namespace {

constexpr int kIdleSeconds = 10;
constexpr double kLimitSeconds = 0.05;

struct Session {
  std::string name;
  bool clock = false;  // the screen shows the time, which moves on each second
  std::unique_ptr<e2e::Terminal> term;
  double before = 0;     // CPU seconds (clock ticks)
  double runBefore = 0;  // seconds on a CPU (to the nanosecond)
  long long sleepsBefore = 0;
};

// Keeps every terminal read (a program whose output is not read would stop) for a while.
void PumpAll(std::vector<Session>& sessions, e2e::Ms duration) {
  auto end = std::chrono::steady_clock::now() + duration;
  while (std::chrono::steady_clock::now() < end)
    for (Session& s : sessions) s.term->Pump(e2e::Ms(10));
}

}  // namespace

void Peaks::Note(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(in, name);
  const long peak = StatusKb(pid, "VmHWM");
  if (!name.empty() && peak > kb[name]) kb[name] = peak;
}

bool Idle(Scratch& scratch, Peaks& peaks) {
  using Start = std::function<void(e2e::Terminal&)>;
  struct Screen {
    const char* name;
    e2e::Options options;
    Start reach;
    bool clock = false;
  };
  auto mainMenu = [](e2e::Terminal& t) {
    Must(t.WaitUntil([&] { return MainMenuDrawn(t); }, "the main menu"));
  };
  const std::vector<Screen> screens = {
      {"floor", scratch.Floor(),
       [](e2e::Terminal& t) { Must(t.WaitUntil([&] { return BoxMenuDrawn(t); }, "the floor")); }},
      {"password", scratch.Wirepost(scratch.WorkDir(false)),
       [](e2e::Terminal& t) { Must(t.WaitUntil([&] { return TitleDrawn(t); }, "the title")); }},
      {"main menu", scratch.Wirepost(scratch.WorkDir(false)), SignOn},
      {"box menu", scratch.Wirepost(scratch.WorkDir(true)),
       [&](e2e::Terminal& t) {
         mainMenu(t);
         OpenFilingProgram(t);
       }},
      // The box menu's filing program holds the scratch drive's boxes.
      {"reader", scratch.Wirepost(scratch.WorkDir(true), 0, {}, scratch.SecondDrive()),
       [&](e2e::Terminal& t) {
         mainMenu(t);
         OpenFilingProgram(t);
         ReadFirstMessage(t, 2);
       }},
      {"unattended wait", scratch.Wirepost(scratch.WorkDir(true)),
       [&](e2e::Terminal& t) {
         mainMenu(t);
         ScheduleConnection(t);
       },
       true},
      {"disk-swap prompt", scratch.Wirepost(scratch.WorkDir(true), 0, scratch.SuiteOnly()),
       [&](e2e::Terminal& t) {
         mainMenu(t);
         AskForUtilityDisk(t);
       }},
      {"disk-swap prompt (quill)", scratch.Quill(scratch.WorkDir(false)),
       [](e2e::Terminal& t) {
         Must(t.WaitUntil([&] { return DiskSwapPromptDrawn(t); }, "the disk-swap prompt"));
       }},
      // A timed wait: it wakes at its end, 30 s on, not each second (last, so that the
      // screens reached after it do not use up its time).
      {"session's wait after problems",
       scratch.Wirepost(scratch.WorkDir(true), 0, {}, scratch.ProblemDrive()),
       [&](e2e::Terminal& t) {
         mainMenu(t);
         ReceiveWithAProblem(t);
       }},
  };

  std::vector<Session> sessions;
  for (const Screen& screen : screens) {
    Session s{screen.name, screen.clock, std::make_unique<e2e::Terminal>(screen.options)};
    screen.reach(*s.term);
    sessions.push_back(std::move(s));
  }
  PumpAll(sessions, e2e::Ms(500));  // let the screens settle
  for (Session& s : sessions) {
    s.before = CpuSeconds(s.term->Pid());
    s.runBefore = RunSeconds(s.term->Pid());
    s.sleepsBefore = Sleeps(s.term->Pid());
  }
  PumpAll(sessions, e2e::Ms(kIdleSeconds * 1000));

  bool met = true;
  long long floorWakeups = 0;
  std::vector<std::pair<std::string, long long>> wakeups;
  std::vector<bool> clocks;
  for (Session& s : sessions) {
    const double used = CpuSeconds(s.term->Pid()) - s.before;
    const double run = RunSeconds(s.term->Pid()) - s.runBefore;
    const long long woke = Sleeps(s.term->Pid()) - s.sleepsBefore;
    if (s.term->Exited()) throw std::runtime_error(s.name + ": the program ended while idle");
    if (s.name == "floor") {
      peaks.kb["floor"] = StatusKb(s.term->Pid(), "VmHWM");
      floorWakeups = woke;
      continue;
    }
    peaks.Note(s.term->Pid());
    met &= Report(AtMost("Idle 10 s: " + s.name, "< 0.05 s CPU",
                         Format("%.3f s (on CPU %.1f ms)", used, run * 1e3), used / kLimitSeconds,
                         1.0, true));
    wakeups.emplace_back(s.name, woke);
    clocks.push_back(s.clock);
  }
  // A screen that shows no clock does not wake up at all, as the floor does not; one that
  // shows the time wakes once a second to move it on. The ratio is wake-ups per second.
  for (size_t i = 0; i < wakeups.size(); ++i) {
    const auto& [name, woke] = wakeups[i];
    const double perSecond = static_cast<double>(woke) / kIdleSeconds;
    const std::string measured =
        Format("%lld in %d s (floor %lld)", woke, kIdleSeconds, floorWakeups);
    Figure f = clocks[i] ? AtMost("Wake-ups in 10 s: " + name, "1 per second (a clock)", measured,
                                  perSecond, 1.1)
                         : AtMost("Wake-ups in 10 s: " + name, "none (no clock; floor's count)",
                                  measured, perSecond, floorWakeups / double(kIdleSeconds));
    if (clocks[i]) f.met = f.met && perSecond >= 0.9;
    met &= Report(f);
  }
  return met;
}

bool Memory(const Peaks& peaks) {
  auto floor = peaks.kb.find("floor");
  if (floor == peaks.kb.end() || floor->second <= 0) return false;
  bool met = true;
  for (const char* program : {"wirepost", "boxer", "quill"}) {
    auto found = peaks.kb.find(program);
    if (found == peaks.kb.end()) {
      met &= Report(
          {std::string("Peak memory: ") + program, "<= 1.5x floor", "not measured", 0, false});
      continue;
    }
    met &= Report(AtMost(std::string("Peak memory: ") + program, "<= 1.5x floor",
                         Format("%ld kB (floor %ld kB)", found->second, floor->second),
                         static_cast<double>(found->second) / floor->second, 1.5));
  }
  return met;
}

}  // namespace bench
