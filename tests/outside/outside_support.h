// What the tests of the outside programs share: a signed-on record, a configured WPOST.PAR, a
// shell standing in for the host's program starts (so the user's editor really runs), and
// the end of a run (the program chained to, or the program's end).
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/testing/memory_console.h"
#include "host/testing/recording_programs.h"
#include "kit/handoff.h"
#include "kit/params.h"
#include "kit/program.h"
#include "support/run_child.h"
#include "support/support.h"

namespace outside_tests {

namespace fs = std::filesystem;

// The record the main menu chains with: signed on, the data in C:\MAIL.
inline kit::HandoffRecord SignedOnRecord() {
  kit::HandoffRecord record;
  record.entryAction = "ON";
  record.systemDrive = "C";
  record.dataPath = "C:\\MAIL";
  record.printerPort = "1";
  record.systemPath = "C:\\MAIL\\";
  return record;
}

// MAIL\WPOST.PAR with 46 lines: drive C, directory MAIL, printer 1, user BOB, password
// SECRET scrambled with K = 64, counter " 7"; `lines` overrides any line.
inline void WriteParameters(testing_support::TestHost& t, std::map<int, std::string> lines = {}) {
  std::map<int, std::string> all = {
      {1, "C"},   {2, "MAIL"}, {3, "1"}, {12, "BOB"}, {13, kit::EncodePassword("SECRET", 64)},
      {33, " 7"}, {46, "NO"}};
  for (auto& [n, v] : lines) all[n] = v;
  std::vector<std::string> file(46);
  for (auto& [n, v] : all) file[n - 1] = v;
  t.WriteLines("MAIL/WPOST.PAR", file);
}

// Runs argv as a real child process (no terminal, stdin from /dev/null) and gives its exit
// status: stands in for the host's program start where a test wants the real thing.
inline int RunForReal(const std::vector<std::string>& argv) {
  const int status = testing_support::RunChild(argv);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Makes an executable shell script below the drive and gives its host path.
inline std::string WriteScript(testing_support::TestHost& t, const std::string& relative,
                               const std::string& body) {
  t.WriteBytes(relative, "#!/bin/sh\n" + body + "\n");
  const std::string path = t.Path(relative).string();
  chmod(path.c_str(), 0755);
  return path;
}

// How a run ended.
struct Ended {
  std::optional<host::ProgramStarted> start;  // the chain or run it ended in
  std::optional<int> endStatus;               // kit::EndProgram
  bool scriptRanOut = false;                  // still waiting for keys
  std::optional<kit::HandoffRecord> Record() const {
    return start ? kit::DecodeChainRecord(start->chainRecord) : std::nullopt;
  }
};

inline Ended RunToEnd(const std::function<void()>& run) {
  Ended ended;
  try {
    run();
  } catch (const host::ProgramStarted& start) {
    ended.start = start;
  } catch (const kit::EndProgram& end) {
    ended.endStatus = end.status;
  } catch (const host::ScriptExhausted&) {
    ended.scriptRanOut = true;
  }
  return ended;
}

// Hands the script's keys on and, before each one is read, keeps the screen as it stands: what
// the user saw when pressing that key.
class ScreenAtEachKey : public host::Keyboard {
 public:
  ScreenAtEachKey(host::Keyboard& keys, const host::Display& display)
      : keys_(keys), display_(display) {}
  std::string ReadKey() override {
    std::vector<std::string> rows;
    for (int row = 1; row <= 25; ++row)
      rows.push_back(testing_support::Glyphs(display_.RowText(row)));
    screens.push_back(std::move(rows));
    return keys_.ReadKey();
  }
  // screens[k][row - 1]: row `row` of the screen before key k, as glyphs.
  std::vector<std::vector<std::string>> screens;

 private:
  host::Keyboard& keys_;
  const host::Display& display_;
};

// Every program of the suite is there, and the shell.
inline void InstallSuite(testing_support::TestHost& t) {
  t.programs.installed = {"wirepost", "boxer", "quill", "compose", "compose1", "editor", "sh"};
}

// Whether the notice or screen shows the text on some row.
inline bool ScreenHas(const testing_support::TestHost& t, const std::string& text) {
  for (int row = 1; row <= 25; ++row)
    if (t.Row(row).find(text) != std::string::npos) return true;
  return false;
}

// The text inside a notice's frame, its lines joined by blanks, so that a sentence the notice
// broke over two lines is found whole.
inline std::string NoticeText(const testing_support::TestHost& t) {
  std::string text;
  for (int row = 6; row <= 22; ++row) {
    std::string line = t.Text(row, 8, 66);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) text += (text.empty() ? "" : " ") + line;
  }
  return text;
}

inline bool NoticeSays(const testing_support::TestHost& t, const std::string& sentence) {
  return NoticeText(t).find(sentence) != std::string::npos;
}

}  // namespace outside_tests
