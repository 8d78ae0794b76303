#include "integration/wpost_session.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "host/testing/recording_programs.h"
#include "kit/handoff.h"
#include "kit/params.h"
#include "kit/program.h"
#include "kit/server_password.h"
#include "outside/wpost/session/session.h"
#include "outside/wpost/session/session_screen.h"

namespace integration {

namespace fs = std::filesystem;

std::string NewPassword() {
  std::random_device random;
  const char* digits = "0123456789ABCDEF";
  std::string password = "WP-";
  for (int i = 0; i < 12; ++i) password += digits[random() % 16];
  return password;
}

std::string NewMixedCasePassword(size_t length) {
  std::random_device random;
  const std::string characters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.+=%!~";
  // Both cases for certain, whatever the draw.
  std::string password = "aZ";
  while (password.size() < length) password += characters[random() % characters.size()];
  return password;
}

bool Holds(const std::string& haystack, const std::string& needle) {
  return !needle.empty() && haystack.find(needle) != std::string::npos;
}

SuiteDrives::SuiteDrives() {
  t.settings.animationMs = 0;
  t.programs.installed.insert("wirepost");  // wpost ends by starting it
}

std::string SuiteDrives::MailFolder(char drive) {
  if (!t.settings.drives.count(drive)) {
    fs::path root = t.root / (std::string("drive-") + static_cast<char>(std::tolower(drive)));
    fs::create_directories(root);
    t.settings.drives[drive] = root.string();
  }
  fs::path folder = fs::path(t.settings.drives[drive]) / "MAIL";
  for (const char* box : {"IN.BOX", "OUT.BOX", "SENT.BOX"}) fs::create_directories(folder / box);
  return folder.string();
}

void SuiteDrives::WriteParameters(char drive, const ServerLines& lines,
                                  const std::string& password) {
  std::vector<std::string> par(kit::kParameterLinesWritten);
  auto line = [&](int n) -> std::string& { return par[static_cast<size_t>(n - 1)]; };
  line(1) = std::string(1, drive);
  line(2) = "MAIL";
  line(3) = "1";
  line(6) = "Alice <alice@example.test>";
  line(8) = lines.outgoingUrl;
  line(9) = lines.incomingUrl;
  line(10) = lines.login;
  line(11) = lines.caFile;
  line(12) = "ALICE";
  line(13) = kit::EncodePassword(password, t.settings.passwordOffset);
  line(14) = lines.pop3Delete ? "YES" : "NO";
  if (!lines.serverPassword.empty())
    line(20) = kit::ScrambleServerPassword(lines.serverPassword, t.settings.passwordOffset);
  line(21) = lines.passwordCommand;
  line(33) = " 0";
  line(46) = "NO";
  std::ofstream out(fs::path(MailFolder(drive)) / "WPOST.PAR", std::ios::binary);
  for (const std::string& l : par) out << l << "\r\n";
}

void SuiteDrives::Compose(char drive, const std::string& name, const std::string& to,
                          const std::string& subject, const std::vector<std::string>& text) {
  std::ofstream out(fs::path(MailFolder(drive)) / "OUT.BOX" / name, std::ios::binary);
  out << "From:   ALICE\r\nTo:     " << to << "\r\nCC:     \r\nSubj:   " << subject
      << "\r\nText: \r\n";
  for (const std::string& l : text) out << l << "\r\n";
}

void SuiteDrives::WriteCommonPar(char drive, const std::string& entryAction) {
  MailFolder(drive);
  kit::HandoffRecord record;
  record.entryAction = entryAction;
  record.systemDrive = std::string(1, drive);
  record.dataPath = std::string(1, drive) + ":\\MAIL";
  record.callerMode = entryAction == "ON" ? "" : "AUTO";
  record.printerPort = "1";
  record.systemPath = std::string(1, drive) + ":\\MAIL\\";
  kit::WriteHandoffFile(*t.host, record);
}

SessionEnd SuiteDrives::Run(char drive, const std::string& entryAction, int timeoutSeconds,
                            const std::vector<std::string>& keys, host::Keyboard* keyboard) {
  WriteCommonPar(drive, entryAction);
  // Each key is typed when the session asks for one, not while mail moves (where F10 would end
  // the session at once).
  for (const std::string& key : keys) t.keys.KeyWhenAsked(key);

  wpost::WpostOptions options;
  options.commandTimeout = timeoutSeconds;
  options.autoPause = 0;
  SessionEnd end;
  host::Host own{t.display,  t.screen,  keyboard ? *keyboard : t.keys, t.clock, *t.dosfs,
                 t.programs, t.settings};
  try {
    wpost::RunWpost(own, options);
  } catch (const host::ProgramStarted& started) {
    end.started = started.program;
  } catch (const kit::EndProgram&) {
  }
  for (int row = 1; row <= 25; ++row) end.screen += t.Row(row) + "\n";
  using wpost::SessionScreen;
  const int col = SessionScreen::kLeft + 2, width = SessionScreen::kRight - 1 - col;
  for (int row = SessionScreen::kFirstResultRow;
       row < SessionScreen::kFirstResultRow + SessionScreen::kResultRows; ++row) {
    std::string text = t.Text(row, col, width);
    text.erase(text.find_last_not_of(' ') + 1);
    if (!text.empty()) end.results += (end.results.empty() ? "" : " ") + text;
  }
  std::ifstream common(t.root / "COMMON.PAR", std::ios::binary);
  end.commonPar.assign(std::istreambuf_iterator<char>(common), std::istreambuf_iterator<char>());
  return end;
}

std::vector<std::string> SuiteDrives::Box(char drive, const std::string& box) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(MailFolder(drive)) / box))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> SuiteDrives::Lines(char drive, const std::string& relative) {
  std::ifstream in(fs::path(MailFolder(drive)) / relative, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace integration
