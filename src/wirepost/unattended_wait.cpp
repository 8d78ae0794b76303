#include "wirepost/unattended_wait.h"

#include "kit/handoff.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "wirepost/error_handler.h"
#include "wirepost/repeat_file.h"
#include "wirepost/repeat_schedule.h"
#include "wirepost/screens.h"

namespace wirepost {

namespace {

// What follows the connection when a repeating check for mail is set.
void DrawRepeatLines(WirepostState& state, const WaitFor& wait) {
  auto& host = state.host;
  const std::string kind =
      RepeatKind(state.record.entryAction) == "AUTO3" ? "A SEND AND RECEIVE" : "A RECEIVE";
  const std::string every = kind + " EVERY " + std::to_string(wait.repeatMinutes) +
                            (wait.repeatMinutes == 1 ? " MINUTE" : " MINUTES") + " UNTIL [F10]";
  kit::PrintAt(host, 20, 20, wait.lastSession.empty() ? "THEN " + every : every, kit::LightCyan,
               kit::Black);
  if (!wait.lastSession.empty())
    kit::PrintAt(host, 21, 20, "LAST CONNECTION: " + wait.lastSession, kit::LightCyan, kit::Black);
}

void DrawWaitingScreen(WirepostState& state, const WaitFor& wait) {
  auto& host = state.host;
  auto& d = host.display;
  d.SetColour(kit::Yellow, kit::Black);
  d.Clear();
  d.SetBorder(kit::LightBlue);
  d.ShowCursor(false);
  SingleFrame(host, 1, 2, 3, 14, kit::Yellow, kit::Black, "DATE");
  SingleFrame(host, 1, 65, 3, 14, kit::Yellow, kit::Black, "TIME");
  SingleFrame(host, 10, 15, 12, 54, kit::LightRed, kit::Black);
  kit::PrintAt(host, 11, 16, " THIS MACHINE IS IN THE UNATTENDED TRANSMISSION MODE",
               kit::BrightWhite, kit::Black);
  SingleFrame(host, 14, 20, 18, 44, kit::BrightWhite, kit::Black);
  kit::PrintAt(host, 15, 23, "SCHEDULED CONNECT TIME IS: ", kit::BrightWhite, kit::Black);
  kit::PrintColoured(host, wait.time, kit::Black, kit::White);
  kit::PrintAt(host, 17, 23, "SCHEDULED CONNECT DATE IS: ", kit::BrightWhite, kit::Black);
  kit::PrintColoured(host, wait.date, kit::Black, kit::White);
  if (wait.repeatMinutes > 0) DrawRepeatLines(state, wait);
  kit::PrintAt(host, 25, 20, "[F10]  =  ABORT AND RETURN TO MAIN MENU", kit::Yellow, kit::Black);
}

bool Due(host::Host& host, const WaitFor& wait) {
  const Moment now{host.clock.Date(), host.clock.Time()};
  if (!wait.orLater) return now.time == wait.time && now.date == wait.date;
  const auto nowSeconds = SecondsOf(now), dueSeconds = SecondsOf({wait.date, wait.time});
  return nowSeconds && dueSeconds && *nowSeconds >= *dueSeconds;
}

}  // namespace

void SingleFrame(host::Host& host, int top, int left, int bottom, int width, kit::Colour fg,
                 kit::Colour bg, const std::string& title) {
  std::string topLine(width - 2, '\xC4');
  if (!title.empty()) topLine.replace((topLine.size() - title.size()) / 2, title.size(), title);
  kit::PrintAt(host, top, left, "\xDA" + topLine + "\xBF", fg, bg);
  for (int row = top + 1; row < bottom; ++row)
    kit::PrintAt(host, row, left, "\xB3" + std::string(width - 2, ' ') + "\xB3", fg, bg);
  kit::PrintAt(host, bottom, left, "\xC0" + std::string(width - 2, '\xC4') + "\xD9", fg, bg);
}

// Each poll idles until a key or the clock's next second, when the time shown moves on.
void WaitUnattended(WirepostState& state, const WaitFor& wait) {
  auto& host = state.host;
  DrawWaitingScreen(state, wait);
  for (;;) {
    if (Due(host, wait)) {
      host.Beep();
      state.record.callerMode = "AUTO";
      // The main program, started again after the session, finds the note and waits again.
      if (wait.repeatMinutes > 0)
        KeepRepeat(state, {RepeatKind(state.record.entryAction), {wait.date, wait.time}});
      host.display.SetColour(kit::BrightWhite, kit::Black);
      host.display.SetBorder(kit::Black);
      HandOverToWpost(state);
    }
    kit::PrintAt(host, 2, 4, host.clock.Date(), kit::Yellow, kit::Black);
    kit::PrintAt(host, 2, 68, host.clock.Time(), kit::Yellow, kit::Black);
    if (kit::IsFunctionKey(host.ReadKeyOrTick(), 10)) {
      // The machine may have been left alone: the fresh start asks for the password again.
      // It gets the system directory as its command line, as the first start of the chain
      // got it, so that it finds the parameter file.
      AtLocation(Location::RestartWirepost,
                 [&] { kit::RunProgram(host, "WIREPOST", {state.record.systemPath}); });
      throw GoTo{Screen::MainMenu};
    }
  }
}

}  // namespace wirepost
