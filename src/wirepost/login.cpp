#include <string>

#include "kit/fields.h"
#include "kit/program.h"
#include "kit/screen.h"
#include "wirepost/startup.h"

namespace wirepost {

namespace {

constexpr int kAttemptsAllowed = 2;

void DrawTitleScreen(WirepostState& state) {
  auto& host = state.host;
  auto& d = host.display;
  d.SetColour(kit::kLightCyan, kit::kBlack);
  d.SetBorder(kit::kBlack);
  d.Clear();
  kit::PrintAt(host, 7, 14, "\xC9" + kit::DoubleRule(50) + "\xBB", 11, 0);
  kit::PrintAt(
      host, 8, 14,
      "\xBA" + std::string(15, ' ') + "P C   W I R E P O S T" + std::string(14, ' ') + "\xBA", 11,
      0);
  kit::PrintAt(host, 9, 14, "\xC8" + kit::DoubleRule(50) + "\xBC", 11, 0);
  kit::PrintAt(host, 25, 16, kCopyrightLine, 11, 0);
  host.Beep();  // the short start-up tone
  kit::PrintAt(host, 11, 20, "Enter your Password: ", 11, 0);
  kit::PrintAt(host, 11, 41, std::string(20, ' '), 0, 7);
}

std::string Capitals(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

[[noreturn]] void EndOnClearedScreen(WirepostState& state, int status) {
  state.host.display.SetColour(15, 0);
  state.host.display.Clear();
  throw kit::EndProgram{status};
}

// One attempt: true when the entry matches the stored password.
bool PasswordAccepted(WirepostState& state) {
  std::string entry;
  state.FieldKey.clear();
  kit::EditField(state.host, kit::Program::Wirepost, 11, 41, 20, true, entry, state.FieldKey);
  entry = Capitals(entry);
  if (state.FieldKey == "F10") EndOnClearedScreen(state, 0);
  return entry == state.decodedPassword;
}

}  // namespace

Screen Login(WirepostState& state) {
  auto& host = state.host;
  for (;;) {
    DrawTitleScreen(state);
    if (PasswordAccepted(state)) break;
    if (++state.failedAttempts >= kAttemptsAllowed) {
      host.Beep();
      EndOnClearedScreen(state, 1);
    }
    host.Beep();  // the bell character before the message
    kit::PrintAt(host, 15, 25, "Invalid Password, Try again.", 0, 7);
    TimedWait(state);
    host.display.SetColour(15, 0);
  }
  host.display.SetColour(15, 0);
  VersionScreen(state);
  return Screen::MainMenuSignedOn;
}

}  // namespace wirepost
