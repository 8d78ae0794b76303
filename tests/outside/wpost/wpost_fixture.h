// A drive C: with DataPath C:\MAIL and its boxes, a progress that records what the sending and
// receiving routines say, test outgoing commands as scripts, and a Maildir on the host.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "outside/wpost/session/logs.h"
#include "outside/wpost/session/mail_settings.h"
#include "outside/wpost/session/progress.h"
#include "outside/wpost/session/transfer.h"
#include "support/support.h"

namespace wpost_testing {

namespace fs = std::filesystem;

class RecordingProgress : public wpost::Progress {
 public:
  void Working(std::string_view activity, int n, int total) override {
    working.push_back(std::string(activity) + " " + std::to_string(n) + " of " +
                      std::to_string(total));
  }
  void Result(std::string_view text, bool problem) override {
    results.emplace_back(std::string(text), problem);
  }
  void Reached(wpost::Step step) override {
    steps.push_back(step);
    if (onStep) onStep(step);
  }
  // Every result line, one per line, problems marked with "!".
  std::string Text() const {
    std::string text;
    for (const auto& [line, problem] : results) text += (problem ? "! " : "  ") + line + "\n";
    return text;
  }
  int Problems() const {
    int n = 0;
    for (const auto& r : results) n += r.second;
    return n;
  }
  std::vector<std::string> working;
  std::vector<std::pair<std::string, bool>> results;
  std::vector<wpost::Step> steps;
  std::function<void(wpost::Step)> onStep;
};

// The drive and its helpers, for a test to hold one or more of.
class WpostDrive {
 public:
  WpostDrive() {
    for (const char* box : {"IN.BOX", "OUT.BOX", "SENT.BOX"})
      fs::create_directories(t.Path("MAIL/" + std::string(box)));
    mail.userName = "JSMITH";
    mail.ownAddress = "jsmith";
    logs = std::make_unique<wpost::Logs>(*t.host, dataPath, "JSMITH");
  }

  wpost::Transfer MakeTransfer(int timeout = 20) {
    return wpost::Transfer{*t.host, dataPath, mail, *logs, progress, timeout, stop};
  }

  // An out-box message in the envelope the filing program writes.
  void PutOutMessage(const std::string& name, const std::vector<std::string>& to,
                     const std::string& subject, const std::vector<std::string>& text) {
    std::vector<std::string> lines{"From:   JSMITH"};
    for (size_t i = 0; i < to.size(); ++i) lines.push_back((i == 0 ? "To:     " : "") + to[i]);
    if (to.empty()) lines.push_back("To:     ");
    lines.push_back("CC:     ");
    lines.push_back("Subj:   " + subject);
    lines.push_back("Text: ");
    for (const std::string& line : text) lines.push_back(line);
    t.WriteLines("MAIL/OUT.BOX/" + name, lines);
  }

  // The names in a directory under C:, sorted ("." files included).
  std::vector<std::string> Files(const std::string& relative) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(t.Path(relative), ec))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::vector<std::string> StatusLog() const { return t.ReadLines("MAIL/STATUS.LOG"); }
  std::vector<std::string> ActivityLog() const { return t.ReadLines("MAIL/WPOST.LOG"); }

  // An executable script under the drive's root, by its host path.
  std::string Script(const std::string& name, const std::string& body) {
    fs::path path = t.root / "bin" / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), 0755);
    return path.string();
  }

  // A test outgoing command that records each message (standard input) it is given into a
  // file of its own under `into`, and its arguments into a second file beside it.
  std::string RecordingCommand(const fs::path& into) {
    fs::create_directories(into);
    std::string script = Script("record mail",
                                "dir=\"$1\"; shift\n"
                                "f=\"$dir/mail.$(date +%s%N).$$\"\n"
                                "printf '%s\\n' \"$@\" > \"$f.args\"\n"
                                "cat > \"$f\"\n");
    return "'" + script + "' '" + into.string() + "' -t -i";
  }

  // The messages a recording command received, oldest first.
  std::vector<std::string> Recorded(const fs::path& into) const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(into))
      if (entry.path().extension() != ".args") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<std::string> messages;
    for (const fs::path& file : files) {
      std::ifstream in(file, std::ios::binary);
      messages.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return messages;
  }

  // A Maildir at a host path under the drive's root, with mails in new/.
  fs::path MakeMaildir(const std::string& relative) {
    fs::path dir = t.root / relative;
    for (const char* sub : {"tmp", "new", "cur"}) fs::create_directories(dir / sub);
    return dir;
  }
  static void PutMail(const fs::path& maildir, const std::string& name, const std::string& raw) {
    std::ofstream(maildir / "new" / name, std::ios::binary) << raw;
  }
  static size_t Count(const fs::path& dir) {
    size_t n = 0;
    for (const auto& entry : fs::directory_iterator(dir)) n += entry.is_regular_file();
    return n;
  }

  testing_support::TestHost t;
  const std::string dataPath = "C:\\MAIL";
  wpost::MailSettings mail;
  RecordingProgress progress;
  std::unique_ptr<wpost::Logs> logs;
  std::function<bool()> stop;  // the user's F10, for the transfers the drive makes
};

class WpostFixture : public ::testing::Test, public WpostDrive {};

}  // namespace wpost_testing
