#include "boxer/mail_lock.h"

#include "host/files/directory_lock.h"
#include "host/files/dos_error.h"
#include "kit/errors.h"
#include "kit/keys.h"

namespace boxer {

namespace {

// What the screen says while another program holds the boxes.
std::string HeldBy(host::DirectoryLock::Holder holder, const std::string& dataPath) {
  switch (holder) {
    case host::DirectoryLock::Holder::FilingProgram:
      return "A filing program is using " + dataPath + "; the boxes open when it ends.";
    case host::DirectoryLock::Holder::MailSession:
      return "A mail session is using " + dataPath + "; the boxes open when it ends.";
    case host::DirectoryLock::Holder::Unknown:
      break;
  }
  return dataPath + " is in use; the boxes open when it is free.";
}

}  // namespace

bool TakeMailLock(BoxerState& state, bool mayLeave) {
  host::Host& host = state.host;
  if (state.mailLock) return true;  // held already
  std::string directory;
  try {
    directory = host.fs.HostDirectory(state.record.dataPath);
  } catch (const host::DosError&) {
    return true;  // nothing there to guard; the screens say what is missing
  }
  std::string shown;
  for (;;) {
    auto lock = std::make_unique<host::DirectoryLock>(directory,
                                                      host::DirectoryLock::Holder::FilingProgram);
    if (!lock->TakenByAnother()) {
      state.mailLock = std::move(lock);
      return true;
    }
    // Drawn again only when what holds the boxes changes (one program ends, another starts).
    const std::string text =
        HeldBy(lock->TakenBy(), state.record.dataPath) + (mayLeave ? " F10: main menu" : "");
    if (text != shown) {
      kit::OneLineMessageScreen(host, text);
      shown = text;
    }
    // Waits for a key or the clock's next second, then looks at the lock again.
    std::string key = host.ReadKeyOrTick();
    if (mayLeave && kit::IsFunctionKey(key, 10)) return false;
  }
}

}  // namespace boxer
