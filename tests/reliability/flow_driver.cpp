// Runs one changing flow of the filing program on a drive, as a user at the keyboard would,
// with the screen, keyboard and clock in memory. The kill tests run it under the kill preload
// and the disk-fault tests on a full or read-only file system.
//
//   reliability_flow FLOW        (drive C: is $WIREPOST_DRIVE_C; the settings as in the suite)
//
// Prints "result: ok" when the flow ran to its end, "result: <why>" otherwise (exit 1), the
// text of every screen shown ("screen: ..."), and under the kill preload "calls: N", the number
// of file-changing calls the flow made.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "boxer/boxer_state.h"
#include "boxer/boxes/boxes.h"
#include "boxer/dispatcher.h"
#include "boxer/error_handler.h"
#include "host/files/dos_error.h"
#include "host/host.h"
#include "host/testing/memory_console.h"
#include "host/testing/recording_programs.h"
#include "kit/handoff.h"
#include "kit/params.h"
#include "kit/program.h"

namespace {

using host::keys::F;

// A key script that notes the text of every screen a key is read on.
class WatchingKeyboard : public host::ScriptKeyboard {
 public:
  WatchingKeyboard(host::FakeClock& clock, const host::Display& display,
                   std::set<std::string>& seen)
      : ScriptKeyboard(clock, 20), display_(display), seen_(seen) {}
  std::string ReadKey() override {
    if (display_.Version() != version_) {
      version_ = display_.Version();
      for (int r = 1; r <= host::kRows; ++r) {
        std::string row = display_.RowText(r);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        if (!row.empty()) seen_.insert(row);
      }
    }
    return ScriptKeyboard::ReadKey();
  }

 private:
  const host::Display& display_;
  std::set<std::string>& seen_;
  std::uint64_t version_ = ~0ull;
};

// One run of the filing program: what one process of it holds.
struct Run {
  explicit Run(const host::Settings& settings, std::set<std::string>& seen)
      : keys(clock, display, seen),
        fs(settings),
        host{display, screen, keys, clock, fs, programs, settings},
        state(host) {
    programs.installed = {"wirepost", "editor"};
  }
  host::Display display;
  host::MemoryScreen screen;
  host::FakeClock clock;
  WatchingKeyboard keys;
  host::RecordingPrograms programs;
  host::DosFs fs;
  host::Host host;
  boxer::BoxerState state;
};

// How a run of screens ended: the program started ("EDITOR", "WIREPOST"), or why not.
std::string Screens(Run& run, boxer::Screen first) {
  try {
    boxer::RunBoxer(run.state, first);
    return "the program ended";
  } catch (const host::ProgramStarted& started) {
    return started.program;
  } catch (const kit::EndProgram&) {
    return "the program ended";
  } catch (const host::ScriptExhausted&) {
    return "the key script ran out";
  } catch (const host::DosError& e) {
    return std::string("untrapped DOS error ") + e.what();
  }
}

kit::HandoffRecord SignedOn() {
  kit::HandoffRecord record;
  record.entryAction = "ON";
  record.systemDrive = "C";
  record.dataPath = "C:\\MAIL";
  record.systemPath = "C:\\";
  record.printerPort = "1";
  return record;
}

// A run that starts where the previous one chained to: the record it handed over.
void Chained(Run& run, const Run& before) {
  auto record = kit::DecodeChainRecord(before.programs.starts.back().chainRecord);
  if (record) run.state.record = *record;
}

// The reader on message n of a box whose scan is its files in directory order.
void AtReader(Run& run, const std::string& box, int n) {
  auto& state = run.state;
  state.record = SignedOn();
  state.record.boxName = box;
  state.params = kit::ReadParameterFile(run.host, "C:\\", kit::kParameterLinesWritten);
  state.scan.scanPattern = state.BoxPattern();
  state.scan.scanMode = boxer::ScanKind::Normal;
  boxer::ScanDirectory(state);
  state.reader.n = n;
}

// The number a box has in the box list.
int BoxNumber(Run& run, const std::string& box) {
  int n = 0;
  for (auto r = run.fs.FindFirst("C:\\MAIL\\*.BOX"); r.status == 0; r = run.fs.FindNext()) {
    ++n;
    if (host::DecodeDirRecord(r.record).name == box) return n;
  }
  return 0;
}

// EDITOR's part, done without the kill preload seeing it: the editor is not the program
// under test. It appends the user's text to the file it was given.
void EditorAppends(const Run& before, const std::string& text) {
  const std::string path = before.programs.starts.back().messageHostPath;
  int fd = static_cast<int>(syscall(SYS_openat, AT_FDCWD, path.c_str(), O_WRONLY | O_APPEND));
  if (fd < 0) return;
  syscall(SYS_write, fd, text.data(), text.size());
  syscall(SYS_close, fd);
}

const std::string kEndKeys[] = {F(10), F(10), F(10)};  // reader, box action menu, box menu

void EndKeys(Run& run) {
  for (const auto& k : kEndKeys) run.keys.Key(k);
}

std::string DosFailure(const host::DosError& e) {
  return "DOS error " + std::to_string(e.code) + ": " + e.what();
}

// A routine called directly failed: its failure goes to the error trap as the screen loop
// would hand it over, so that the user's message is shown.
std::string Trapped(Run& run, const boxer::Failure& failure) {
  run.keys.Key(" ").Key(" ");
  try {
    boxer::ErrorHandler(run.state, failure.code, failure.location);
  } catch (const host::ProgramStarted&) {
  } catch (const host::ScriptExhausted&) {
  }
  return "trapped DOS error " + std::to_string(failure.code);
}

using Flow = std::function<std::string(const host::Settings&, std::set<std::string>&)>;

std::string Expect(const std::string& ended, const std::string& program) {
  return ended == program ? "ok" : "ended with " + ended + " instead of " + program;
}

const std::map<std::string, Flow>& Flows() {
  static const std::map<std::string, Flow> flows = {
      // The out-box name handed out (OUT.007 is taken, so OUT.008), then the counter advanced
      // past it as on the return from EDITOR.
      {"allocate",
       [](const host::Settings& s, std::set<std::string>& seen) {
         Run run(s, seen);
         AtReader(run, "IN.BOX", 1);
         try {
           boxer::AllocateOutName(run.state, false);
           boxer::AllocateOutName(run.state, true);
           boxer::AdvanceOutCounter(run.state);
         } catch (const boxer::Failure& f) {
           return Trapped(run, f);
         } catch (const host::DosError& e) {
           return DosFailure(e);
         }
         return run.state.record.outFileName == "OUT.008" ? std::string("ok")
                                                          : "named " + run.state.record.outFileName;
       }},
      {"answer",
       [](const host::Settings& s, std::set<std::string>& seen) {
         Run first(s, seen);
         AtReader(first, "IN.BOX", 1);
         first.keys.Key(F(6)).Key(F(3));
         std::string ended = Screens(first, boxer::Screen::Reader);
         if (ended != "EDITOR") return Expect(ended, "EDITOR");
         EditorAppends(first, "Thank you.\r\n");
         Run second(s, seen);
         Chained(second, first);
         second.keys.Key(F(2));  // file in the out box
         EndKeys(second);
         return Expect(Screens(second, boxer::Screen::StartUp), "WIREPOST");
       }},
      {"forward",
       [](const host::Settings& s, std::set<std::string>& seen) {
         Run run(s, seen);
         AtReader(run, "IN.BOX", 1);
         run.keys.Key(F(3)).Type("BOB").Key(F(2)).Key(F(3)).Key(F(2));
         EndKeys(run);
         return Expect(Screens(run, boxer::Screen::Reader), "WIREPOST");
       }},
      {"forward-comments",
       [](const host::Settings& s, std::set<std::string>& seen) {
         Run first(s, seen);
         AtReader(first, "IN.BOX", 1);
         first.keys.Key(F(3)).Type("BOB").Key(F(2)).Key(F(2));
         std::string ended = Screens(first, boxer::Screen::Reader);
         if (ended != "EDITOR") return Expect(ended, "EDITOR");
         EditorAppends(first, "See below.\r\n");
         Run second(s, seen);
         Chained(second, first);
         second.keys.Key(F(2));
         EndKeys(second);
         return Expect(Screens(second, boxer::Screen::StartUp), "WIREPOST");
       }},
      // Filed into WORK.BOX, which holds a message of the same name already.
      {"file",
       [](const host::Settings& s, std::set<std::string>& seen) {
         Run run(s, seen);
         AtReader(run, "IN.BOX", 1);
         run.keys.Key(F(4)).Type(std::to_string(BoxNumber(run, "WORK.BOX"))).Key("\r");
         EndKeys(run);
         return Expect(Screens(run, boxer::Screen::Reader), "WIREPOST");
       }},
      // A message printed (the printer is the setting WIREPOST_LPT1); a failure of the printer
      // shows its message and waits for the space bar.
      {"print",
       [](const host::Settings& s, std::set<std::string>& seen) {
         Run run(s, seen);
         AtReader(run, "IN.BOX", 1);
         run.keys.Key(F(7)).Key(" ");
         EndKeys(run);
         return Expect(Screens(run, boxer::Screen::Reader), "WIREPOST");
       }},
      {"purge",
       [](const host::Settings& s, std::set<std::string>& seen) {
         Run run(s, seen);
         AtReader(run, "IN.BOX", 1);
         run.keys.Key(F(9)).Key("Y");
         EndKeys(run);
         return Expect(Screens(run, boxer::Screen::Reader), "WIREPOST");
       }},
      {"box-create",
       [](const host::Settings& s, std::set<std::string>& seen) {
         Run run(s, seen);
         run.state.record = SignedOn();
         run.keys.Key(F(6)).Type("NEWBOX").Key("\r").Key(F(10));
         return Expect(Screens(run, boxer::Screen::StartUp), "WIREPOST");
       }},
      {"box-purge",
       [](const host::Settings& s, std::set<std::string>& seen) {
         Run run(s, seen);
         run.state.record = SignedOn();
         run.keys.Key(F(9)).Type(std::to_string(BoxNumber(run, "WORK.BOX"))).Key("\r");
         run.keys.Key("Y").Key(" ").Key(F(10));
         return Expect(Screens(run, boxer::Screen::StartUp), "WIREPOST");
       }},
      // A configuration save: the whole parameter file rewritten with the monochrome flag on.
      {"config",
       [](const host::Settings& s, std::set<std::string>& seen) {
         Run run(s, seen);
         try {
           auto list = kit::ReadParameterFile(run.host, "C:\\", kit::kParameterLinesWritten);
           list.SetLine(kit::param::kMonochrome, "YES");
           kit::RewriteParameterFile(run.host, "C:\\", list, list.Line(1));
         } catch (const host::DosError& e) {
           return DosFailure(e);
         }
         return std::string("ok");
       }},
      // The next start: the box menu and back to the main program, and a new out-box name.
      {"start",
       [](const host::Settings& s, std::set<std::string>& seen) {
         Run run(s, seen);
         run.state.record = SignedOn();
         run.keys.Key(F(10));
         std::string ended = Screens(run, boxer::Screen::StartUp);
         if (ended != "WIREPOST") return Expect(ended, "WIREPOST");
         Run next(s, seen);
         AtReader(next, "IN.BOX", 1);
         try {
           boxer::AllocateOutName(next.state, false);
         } catch (const boxer::Failure& f) {
           return Trapped(next, f);
         } catch (const host::DosError& e) {
           return DosFailure(e);
         }
         return std::string("ok");
       }},
  };
  return flows;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || !Flows().count(argv[1])) {
    std::fprintf(stderr, "usage: %s FLOW\nflows:", argv[0]);
    for (const auto& [name, flow] : Flows()) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  host::Settings settings = host::Settings::FromEnvironment(argv[0]);
  settings.animationMs = 0;
  settings.beep = false;
  if (!settings.drives.count('C') || chdir(settings.drives['C'].c_str()) != 0) {
    std::fprintf(stderr, "WIREPOST_DRIVE_C must name the drive\n");
    return 2;
  }
  std::set<std::string> seen;
  std::string result;
  try {
    result = Flows().at(argv[1])(settings, seen);
  } catch (const host::DosError& e) {
    result = "untrapped " + DosFailure(e);
  } catch (const boxer::GoTo&) {
    result = "an untrapped jump";
  }
  for (const std::string& row : seen) std::printf("screen: %s\n", row.c_str());
  using Calls = long (*)();
  if (auto calls = reinterpret_cast<Calls>(dlsym(RTLD_DEFAULT, "wirepost_kill_calls")))
    std::printf("calls: %ld\n", calls());
  std::printf("result: %s\n", result.c_str());
  return result == "ok" ? 0 : 1;
}
