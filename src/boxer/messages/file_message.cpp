// F4 in the reader (and F3 of the compose filing options): the message is moved into another
// box. A rename never replaces a file, so a name already taken in the target box is met as
// "file already exists" and the name is renumbered until one is free.
#include "boxer/messages/file_message.h"

#include <algorithm>

#include "boxer/boxes/boxes.h"
#include "boxer/error_handler.h"
#include "boxer/messages/message_actions.h"
#include "kit/screen.h"

namespace boxer {

namespace {

constexpr int kRenameRetryLimit = 50;

struct SavedPosition {
  int n, count;
};

void PutBack(BoxerState& state, SavedPosition saved) {
  state.reader.n = saved.n;
  state.scan.EntryCount = saved.count;
}

// The screen of a filing that met too many taken names; the message stays where it was.
void UnableToRename(host::Host& host) {
  auto& d = host.display;
  d.SetColour(15, 0);
  d.Clear();
  kit::PrintAt(host, 1, 1, "UNABLE TO RENAME FILE....", 15, 0);
  kit::PrintAt(host, 2, 1, "USE THE ELECTRONIC FILING SYSTEM TO FILE OR PURGE YOUR MESSAGES.", 15,
               0);
  kit::PrintAt(host, 4, 1, "PRESS ", 15, 0);
  kit::PrintAt(host, 4, 7, "SPACE BAR", 0, 7);
  kit::PrintAt(host, 4, 16, " TO CONTINUE...", 15, 0);
  while (host.ReadKey() != " ") {
  }
}

void RenamingNotice(host::Host& host) {
  host.display.SetColour(14, 0);
  host.display.Clear();
  kit::PrintAt(host, 1, 1, "RENAMING MESSAGE.... PLEASE WAIT", 14, 0);
  host.display.SetColour(15, 0);
  host.screen.Present(host.display);  // the next screen follows before any key is read
}

}  // namespace

std::string NextFilingName(const std::string& name) {
  std::size_t tail = name.size() - std::min<std::size_t>(3, name.size());
  int k = 0;
  for (std::size_t i = tail; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
    k = k * 10 + (name[i] - '0');
  ++k;
  if (k > 999) k = 0;
  std::string digits = std::to_string(k);
  return name.substr(0, tail) + std::string(3 - digits.size(), '0') + digits;
}

Screen FileMessage(BoxerState& state, const std::string& fileName) {
  auto& host = state.host;
  const SavedPosition saved{state.reader.n, state.scan.EntryCount};
  int b = BoxList(state, "Enter the box number to file to: ", 33, true);
  int boxes = state.scan.EntryCount;
  if (b < 1 || b > boxes) {
    host.display.Clear();
    PutBack(state, saved);
    return Screen::Reader;
  }
  const std::string targetDir = state.record.DataPath + "\\" + state.scan.FilingBoxNames[b] + "\\";

  CloseMessageChannel(state);
  host.fs.CloseAll();
  std::string name = fileName;
  for (;;) {
    try {
      host.fs.Rename(state.reader.messagePath, targetDir + name);
      break;
    } catch (const host::DosError& e) {
      PutBack(state, saved);
      if (e.code != host::dos::kFileExists)
        return ErrorHandler(state, e.code, Location::FileMessageRename);
      if (state.out.RenameRetryCount > kRenameRetryLimit) {
        UnableToRename(host);
        host.display.Clear();
        return Screen::Reader;
      }
      ++state.out.RenameRetryCount;
      RenamingNotice(host);
      name = NextFilingName(name);
    }
  }
  host.display.Clear();
  PutBack(state, saved);
  return NextMessage(state);
}

}  // namespace boxer
