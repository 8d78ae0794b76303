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
      return ReadMessage(state, state.reader.n);
    case Screen::ComposeFilingOptions:
      return ComposeFilingOptions(state);
    case Screen::ModifyContinuation:
      return ModifyContinuation(state);
    case Screen::ForwardCompletion:
      return ForwardCompletion(state);
    case Screen::ReturnToMain:
      return ReturnToMain(state);
    case Screen::End:
      break;
  }
  return Screen::End;
}

}  // namespace

int RunBoxer(BoxerState& state, Screen first) {
  Screen next = first;
  while (next != Screen::End) {
    try {
      next = Show(state, next);
    } catch (const GoTo& jump) {
      next = jump.next;
    } catch (const Failure& failure) {
      next = ErrorHandler(state, failure.code, failure.location);
    } catch (const host::DosError& error) {
      next = ErrorHandler(state, error.code, Location::Unknown);
    }
  }
  return 0;
}

}  // namespace boxer
