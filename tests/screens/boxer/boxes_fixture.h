// A filing program on a temporary drive C:: the data directory C:\MAIL with the three fixed
// boxes, WPOST.PAR in C:\, a record as the main program hands it over, and helpers to run
// screens until the program starts another one or the key script runs out.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "boxer/boxer_state.h"
#include "boxer/dispatcher.h"
#include "host/testing/memory_console.h"
#include "host/testing/recording_programs.h"
#include "kit/params.h"
#include "kit/program.h"
#include "support/fs_helpers.h"
#include "support/support.h"

namespace boxer_tests {

namespace fs = std::filesystem;
using host::keys::F;
using host::keys::kEnter;
using host::keys::kEsc;
using host::keys::kSpace;
using testing_support::Repeat;

// How a run of screens ended.
struct Ended {
  bool started = false;  // another program was started
  host::ProgramStarted start;
  bool scriptRanOut = false;
  bool endProgram = false;
  boxer::Screen returned = boxer::Screen::End;
};

class BoxerTest : public ::testing::Test {
 protected:
  BoxerTest() : state(*t.host) {
    t.programs.installed = {"wirepost", "editor"};
    for (const char* box : {"IN.BOX", "OUT.BOX", "SENT.BOX"}) fs::create_directories(Path(box));
    // Boxes list in the order they were made, those of one age by name: on a coarse clock a box
    // a test makes at once could share SENT.BOX's age and list before OUT.BOX.
    testing_support::WaitUntilNewerThan(t.Path("MAIL").string(), Path("SENT.BOX").string());
    WriteParams("");
    state.record.entryAction = "ON";
    state.record.systemDrive = "C";
    state.record.dataPath = "C:\\MAIL";
    state.record.systemPath = "C:\\";
    state.record.printerPort = "1";
    state.params = kit::ReadParameterFile(*t.host, "C:\\", kit::kParameterLinesWritten);
  }

  // Host path below C:\MAIL.
  fs::path Path(const std::string& relative) const { return t.Path("MAIL/" + relative); }

  // WPOST.PAR of 46 lines: drive C, data directory MAIL, printer 1, line 33 the counter and
  // every other line a text of its own, so that a rewrite that changes one shows.
  std::vector<std::string> ParamLines(const std::string& counter, bool mono = false) const {
    std::vector<std::string> lines;
    for (int n = 1; n <= 46; ++n) lines.push_back("line " + std::to_string(n) + ", \"kept\"");
    lines[0] = "C";
    lines[1] = "MAIL";
    lines[2] = "1";
    lines[32] = counter;
    lines[45] = mono ? "YES" : "NO";
    return lines;
  }
  void WriteParams(const std::string& counter, bool mono = false) {
    t.WriteLines("WPOST.PAR", ParamLines(counter, mono));
  }
  void LoadParams() {
    state.params = kit::ReadParameterFile(*t.host, "C:\\", kit::kParameterLinesWritten);
  }

  // A message file in a box, lines ended by CR LF.
  void Message(const std::string& box, const std::string& name,
               const std::vector<std::string>& lines) {
    t.WriteLines("MAIL/" + box + "/" + name, lines);
  }
  // Sets a file's modification time from a local date and time.
  void SetTime(const std::string& relative, int year, int month, int day, int hour, int minute,
               int second) {
    testing_support::SetLocalMtime(Path(relative).string(), year, month, day, hour, minute, second);
  }

  // Runs screens from `first` until a program start, the end of the program or the end of the
  // key script.
  Ended Run(boxer::Screen first) {
    Ended ended;
    try {
      boxer::RunBoxer(state, first);
    } catch (const host::ProgramStarted& start) {
      ended.started = true;
      ended.start = start;
    } catch (const host::ScriptExhausted&) {
      ended.scriptRanOut = true;
    } catch (const kit::EndProgram&) {
      ended.endProgram = true;
    }
    return ended;
  }
  // Runs one screen routine until it returns, jumps or the key script ends.
  template <class Routine>
  Ended Call(Routine&& routine) {
    Ended ended;
    try {
      ended.returned = routine();
    } catch (const boxer::GoTo& jump) {
      ended.returned = jump.next;
    } catch (const host::ScriptExhausted&) {
      ended.scriptRanOut = true;
    } catch (const host::ProgramStarted& start) {
      ended.started = true;
      ended.start = start;
    }
    return ended;
  }

  // Whether any row of the screen holds the text.
  bool ScreenHolds(const std::string& text) const {
    for (int row = 1; row <= 25; ++row)
      if (t.Row(row).find(text) != std::string::npos) return true;
    return false;
  }

  testing_support::TestHost t;
  boxer::BoxerState state;
};

}  // namespace boxer_tests
