/*
 * Ties each Screen value to the function that runs it and hands that mapping, with the error trap,
 * to the kit's screen loop. A screen function returns the value to show next, so the order of
 * screens is decided in those functions and not here.
 */
#include "wirepost/dispatcher.h"

#include "wirepost/error_handler.h"
#include "wirepost/screens.h"
#include "wirepost/startup.h"

namespace wirepost {

namespace {

Screen Show(WirepostState& state, Screen screen) {
  // There is no default case, so a compiler can warn when a new Screen value has none.
  switch (screen) {
    case Screen::StartUp:
      return StartUp(state);
    case Screen::Login:
      return Login(state);
    // Login returns this value; it differs from MainMenu only in setting entryAction first.
    case Screen::MainMenuSignedOn:
      state.record.entryAction = "ON";
      return MainMenu(state);
    case Screen::MainMenu:
      return MainMenu(state);
    case Screen::ConnectMenu:
      return ConnectMenu(state);
    case Screen::NowOrLater:
      return NowOrLater(state);
    case Screen::ScheduledConnection:
      return ScheduledConnection(state);
    case Screen::RepeatedConnection:
      return RepeatedConnection(state);
    case Screen::LogMenu:
      return LogMenu(state);
    case Screen::UtilityLaunch:
      return UtilityLaunch(state);
    case Screen::OtherLaunch:
      return OtherLaunch(state);
    case Screen::ConfigLaunch:
      return ConfigLaunch(state);
    case Screen::End:
      break;
  }
  return Screen::End;
}

}  // namespace

void RunWirepost(WirepostState& state, Screen first) {
  kit::RunScreens<WirepostState, Screen, GoTo>(state, first, Screen::End, Location::Unknown, Show,
                                               ErrorHandler);
}

}  // namespace wirepost
