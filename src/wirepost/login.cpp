/*
 * Asks for the password on the title screen and lets the user on to the version screen and the
 * main menu when it matches. The count of failures is kept in the state, and reaching the limit
 * ends the program with status 1, while F10 ends it with status 0. Both endings are thrown as
 * kit::EndProgram.
 */
#include <string>

#include "kit/fields.h"
#include "kit/program.h"
#include "kit/screen.h"
#include "wirepost/startup.h"

namespace wirepost {

namespace {

// The first mismatch makes failedAttempts 1 and shows the message; the second makes it 2 and ends
// the program.
constexpr int kAttemptsAllowed = 2;

void DrawTitleScreen(WirepostState& state) {
  auto& host = state.host;
  auto& d = host.display;
  d.SetColour(kit::LightCyan, kit::Black);
  d.SetBorder(kit::Black);
  d.Clear();
  kit::PrintAt(host, 7, 14, "\xC9" + kit::DoubleRule(50) + "\xBB", kit::LightCyan, kit::Black);
  // 15 spaces, 21 characters of title and 14 spaces make the 50 columns of the rules above and
  // below.
  kit::PrintAt(
      host, 8, 14,
      "\xBA" + std::string(15, ' ') + "P C   W I R E P O S T" + std::string(14, ' ') + "\xBA",
      kit::LightCyan, kit::Black);
  kit::PrintAt(host, 9, 14, "\xC8" + kit::DoubleRule(50) + "\xBC", kit::LightCyan, kit::Black);
  kit::PrintAt(host, 25, 16, kCopyrightLine, kit::LightCyan, kit::Black);
  host.Beep();  // the short start-up tone
  kit::PrintAt(host, 11, 20, "Enter your Password: ", kit::LightCyan, kit::Black);
  // The prompt's 21 characters from column 20 end just before this field, whose place and width
  // must agree with the EditField call.
  kit::PrintAt(host, 11, 41, std::string(20, ' '), kit::Black, kit::White);
}

// Changes a to z only, so the stored password has to be in capitals to match.
std::string Capitals(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

[[noreturn]] void EndOnClearedScreen(WirepostState& state, int status) {
  state.host.display.SetColour(kit::BrightWhite, kit::Black);
  state.host.display.Clear();
  throw kit::EndProgram{status};
}

// One attempt: true when the entry matches the stored password.
bool PasswordAccepted(WirepostState& state) {
  std::string entry;
  state.fieldExit = kit::EditField(state.host, kit::Program::Wirepost, 11, 41, 20, true, entry);
  entry = Capitals(entry);
  // Checked before the comparison, so leaving with F10 never counts as a failed attempt.
  if (state.fieldExit == kit::FieldExit::F10) EndOnClearedScreen(state, 0);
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
    kit::PrintAt(host, 15, 25, "Invalid Password, Try again.", kit::Black, kit::White);
    TimedWait(state);
    host.display.SetColour(kit::BrightWhite, kit::Black);
  }
  host.display.SetColour(kit::BrightWhite, kit::Black);
  VersionScreen(state);
  return Screen::MainMenuSignedOn;
}

}  // namespace wirepost
