#include "boxer/mail_lock.h"

#include "host/directory_lock.h"
#include "host/dos_error.h"
#include "kit/errors.h"
#include "kit/keys.h"

namespace boxer {

bool TakeMailLock(BoxerState& state, bool mayLeave) {
  host::Host& host = state.host;
  if (state.mailLock) return true;  // held already
  std::string directory;
  try {
    directory = host.fs.HostDirectory(state.record.DataPath);
  } catch (const host::DosError&) {
    return true;  // nothing there to guard; the screens say what is missing
  }
  bool shown = false;
  for (;;) {
    auto lock = std::make_unique<host::DirectoryLock>(directory);
    if (!lock->TakenByAnother()) {
      state.mailLock = std::move(lock);
      return true;
    }
    if (!shown) {
      kit::OneLineMessageScreen(host, "A mail session is using " + state.record.DataPath +
                                          "; the boxes open when it ends." +
                                          (mayLeave ? " F10: main menu" : ""));
      shown = true;
    }
    // Waits for a key or the clock's next second, then looks at the lock again.
    std::string key = host.ReadKeyOrTick();
    if (mayLeave && kit::IsFunctionKey(key, 10)) return false;
  }
}

}  // namespace boxer
