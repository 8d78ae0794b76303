// F4 in the reader (and F3 of the compose filing options): the message is moved into another
// box. A rename never replaces a file, so a name already taken in the target box is met as
// "file already exists" and the store renumbers the name until one is free (mailstore::FileInto).
#include "boxer/boxes/boxes.h"
#include "boxer/error_handler.h"
#include "boxer/messages/message_actions.h"
#include "kit/filing_notices.h"
#include "kit/screen.h"
#include "mailstore/boxes.h"
#include "mailstore/filing_names.h"

namespace boxer {

namespace {

struct SavedPosition {
  int n, count;
};

void PutBack(BoxerState& state, SavedPosition saved) {
  state.reader.n = saved.n;
  state.scan.entryCount = saved.count;
}

}  // namespace

Screen FileMessage(BoxerState& state, const std::string& fileName) {
  auto& host = state.host;
  const SavedPosition saved{state.reader.n, state.scan.entryCount};
  int b = BoxList(state, "Enter the box number to file to: ", 33, true);
  int boxes = state.scan.entryCount;
  if (b < 1 || b > boxes) {
    host.display.Clear();
    PutBack(state, saved);
    return Screen::Reader;
  }
  const std::string targetDir =
      mailstore::BoxPath(state.record.dataPath, state.scan.FilingBoxAt(b)) + "\\";

  CloseMessageChannel(state);
  host.fs.CloseAll();
  mailstore::Filing filing;
  try {
    filing = mailstore::FileInto(host.fs, state.record.dataPath, state.reader.messagePath,
                                 targetDir, fileName, state.out.renameRetryCount,
                                 [&] { kit::RenamingMessageNotice(host); });
  } catch (const host::DosError& e) {
    PutBack(state, saved);
    return ErrorHandler(state, e.code, Location::FileMessageRename);
  }
  PutBack(state, saved);
  if (!filing.filed) {
    // The message stays where it was.
    kit::UnableToRename(host);
    host.display.Clear();
    return Screen::Reader;
  }
  host.display.Clear();
  return NextMessage(state);
}

}  // namespace boxer
