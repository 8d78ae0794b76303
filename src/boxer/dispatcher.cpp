/*
 * Maps each Screen value to the function that shows it and leaves the looping to kit::RunScreens,
 * which is given Show and ErrorHandler to call. What one screen has to tell the next travels in
 * BoxerState.
 */
#include "boxer/dispatcher.h"

#include "boxer/boxes/boxes.h"
#include "boxer/error_handler.h"
#include "boxer/messages/messages.h"
#include "boxer/startup.h"

namespace boxer {
namespace {

Screen Show(BoxerState& state, Screen screen) {
  switch (screen) {
    case Screen::StartUp:
      return StartUp(state);
    case Screen::BoxMenu:
      return BoxMenu(state);
    case Screen::BoxActionMenu:
      return BoxActionMenu(state);
    case Screen::Reader:
      // Unlike the other screens this one needs an argument, so reader.n must be set before
      // Screen::Reader is returned.
      return ReadMessage(state, state.reader.n);
    case Screen::ComposeFilingOptions:
      return ComposeFilingOptions(state);
    case Screen::ModifyContinuation:
      return ModifyContinuation(state);
    case Screen::ForwardCompletion:
      return ForwardCompletion(state);
    case Screen::ReturnToMain:
      return ReturnToMain(state);
    // End has nothing to show; it falls out to the return below, which also ends the program for a
    // value without a case.
    case Screen::End:
      break;
  }
  return Screen::End;
}

}  // namespace

int RunBoxer(BoxerState& state, Screen first) {
  kit::RunScreens<BoxerState, Screen, GoTo>(state, first, Screen::End, Location::Unknown, Show,
                                            ErrorHandler);
  return 0;
}

}  // namespace boxer
