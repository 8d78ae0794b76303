/*
 * Asks for a start time and then a date, and passes both to WaitUnattended. EnterTime and
 * EnterDate repeat until their check accepts the entry; F10 in either throws GoTo, which abandons
 * the whole entry. The accepted texts keep the clock's own layout because the wait compares them
 * with the clock as text.
 */
#include <cctype>
#include <string>

#include "kit/fields.h"
#include "kit/handoff.h"
#include "kit/keys.h"
#include "kit/program.h"
#include "kit/screen.h"
#include "wirepost/error_handler.h"
#include "wirepost/screens.h"
#include "wirepost/unattended_wait.h"

namespace wirepost {

namespace {

void DrawEntryScreen(WirepostState& state) {
  auto& host = state.host;
  host.display.SetColour(kit::BrightWhite, kit::Black);
  host.display.Clear();
  kit::PrintAt(host, 1, 1, "\xC9" + kit::DoubleRule(35) + "\xBB", kit::BrightWhite, kit::Black);
  kit::PrintAt(host, 2, 1, "\xBA    ESTABLISH CONNECTION LATER     \xBA", kit::BrightWhite,
               kit::Black);
  kit::PrintAt(host, 3, 1, "\xC8" + kit::DoubleRule(35) + "\xBC", kit::BrightWhite, kit::Black);
  // SingleFrame takes a bottom row but a width, not a right column: this one covers rows 4 to 8
  // and columns 1 to 47.
  SingleFrame(host, 4, 1, 8, 47, kit::Black, kit::White);
  kit::PrintAt(host, 5, 2, "Current Time is:", kit::Black, kit::White);
  kit::PrintAt(host, 6, 36, "(HH:MM)", kit::Black, kit::White);
  kit::PrintAt(host, 7, 2, "Enter Time to Start Transmission:", kit::Black, kit::White);
}

void DrawDateBox(WirepostState& state) {
  auto& host = state.host;
  SingleFrame(host, 10, 1, 14, 47, kit::Black, kit::BrightWhite);
  kit::PrintAt(host, 11, 2, "Current Date is:", kit::Black, kit::BrightWhite);
  kit::PrintAt(host, 12, 35, "(MM-DD-YYYY)", kit::Black, kit::BrightWhite);
  kit::PrintAt(host, 13, 2, "Enter Date to Start Transmission:", kit::Black, kit::BrightWhite);
}

bool TwoDigits(const std::string& text, size_t at) {
  // The length is tested before the characters are read. The cast is needed because isdigit is
  // undefined for negative char values.
  return text.size() >= at + 2 && std::isdigit(static_cast<unsigned char>(text[at])) &&
         std::isdigit(static_cast<unsigned char>(text[at + 1]));
}

int TwoDigitValue(const std::string& text, size_t at) {
  // Call only after TwoDigits has accepted the same position; nothing is checked here.
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// The minutes are not checked: a minute that never comes simply keeps the machine waiting.
bool ValidTime(const std::string& time) {
  // The text arrives with ":00" already added: "09:30" becomes "09:30:00" and passes, while "9:30"
  // becomes the seven characters "9:30:00" and fails.
  return time.size() >= 8 && TwoDigits(time, 0) && TwoDigitValue(time, 0) <= 23 && time[2] == ':' &&
         time[5] == ':';
}

// Neither the year nor the length of the month is checked.
bool ValidDate(const std::string& date) {
  // These tests come first so that the values and separators read below are within the text.
  if (date.size() < 10 || !TwoDigits(date, 0) || !TwoDigits(date, 3)) return false;
  int month = TwoDigitValue(date, 0), day = TwoDigitValue(date, 3);
  return month >= 1 && month <= 12 && day >= 1 && day <= 31 && date[2] == '-' && date[5] == '-';
}

// The 14 blanks that erase the message set the limit for its length. The cursor stays hidden until
// the entry loop shows it again.
void ShowInvalid(WirepostState& state, const char* message) {
  auto& host = state.host;
  host.Beep();
  host.display.ShowCursor(false);
  kit::PrintAt(host, 1, 65, message, kit::BrightWhite, kit::Black);
  TimedWait(state);
  kit::PrintAt(host, 1, 65, std::string(14, ' '), kit::BrightWhite, kit::Black);
}

// Returns the accepted time as HH:MM:00; F10 goes to the main menu.
std::string EnterTime(WirepostState& state) {
  auto& host = state.host;
  for (;;) {
    std::string shown = host.clock.Time().substr(0, 5);
    kit::PrintAt(host, 5, 20, shown, kit::BrightWhite, kit::Black);
    kit::PrintAt(host, 7, 37, std::string(5, ' '), kit::BrightWhite, kit::Black);
    host.display.ShowCursor(true);
    std::string entry = shown;
    state.fieldExit = kit::EditField(host, kit::Program::Wirepost, 7, 37, 5, false, entry);
    if (state.fieldExit == kit::FieldExit::F10) {
      // Reset before leaving, so that the F10 is not still standing in the shared state when
      // another screen looks at it.
      state.fieldExit = kit::FieldExit::Next;
      throw GoTo{Screen::MainMenu};
    }
    // Compared before the seconds are added, as shown has none. A time left as offered is refused,
    // whereas EnterDate accepts today's date unchanged.
    bool unchanged = entry == shown;
    entry += ":00";
    if (!unchanged && ValidTime(entry)) return entry;
    ShowInvalid(state, "INVALID TIME");
  }
}

std::string EnterDate(WirepostState& state) {
  auto& host = state.host;
  for (;;) {
    // Read anew on each round, so a refused entry is replaced by the date of that moment.
    std::string today = host.clock.Date();
    kit::PrintAt(host, 11, 20, today, kit::BrightWhite, kit::Black);
    kit::PrintAt(host, 13, 36, std::string(10, ' '), kit::BrightWhite, kit::Black);
    host.display.ShowCursor(true);
    std::string entry = today;
    state.fieldExit = kit::EditField(host, kit::Program::Wirepost, 13, 36, 10, false, entry);
    if (state.fieldExit == kit::FieldExit::F10) {
      state.fieldExit = kit::FieldExit::Next;
      throw GoTo{Screen::MainMenu};
    }
    if (ValidDate(entry)) return entry;
    ShowInvalid(state, "INVALID DATE");
  }
}

}  // namespace

Screen ScheduledConnection(WirepostState& state) {
  DrawEntryScreen(state);
  std::string time = EnterTime(state);
  DrawDateBox(state);
  std::string date = EnterDate(state);
  // With orLater false the start needs the clock to equal both texts exactly. An empty lastSession
  // makes the waiting screen announce the repeat with "THEN".
  WaitUnattended(state, {.time = time,
                         .date = date,
                         .orLater = false,
                         .repeatMinutes = kit::RepeatMinutes(state.params),
                         .lastSession = ""});
}

}  // namespace wirepost
