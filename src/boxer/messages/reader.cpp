// The message reader: a status line on row 25, the message page by page in rows 1 to 24, and
// the action keys.
#include "boxer/error_handler.h"
#include "boxer/messages/message_actions.h"
#include "boxer/messages/messages.h"
#include "kit/keys.h"
#include "kit/screen.h"

namespace boxer {

namespace {

constexpr int kPageLines = 15;
constexpr int kTextBottomRow = 24;

void DrawStatusLine(BoxerState& state, int n) {
  auto& host = state.host;
  kit::PrintAt(host, 25, 1, "F1 = Action Commands  F10 = Exit", 15, 0);
  kit::PrintAt(host, 25, 60, "PgDn = Down 12 Lines", 15, 0);
  kit::PrintAt(host, 25, 35, "READING " + state.scan.EntryNames[n], 0, 7);
}

// Prints up to a page of lines at the cursor, scrolling rows 1 to 24 only. Lines are read one
// at a time, so a message is never held whole. The end of the file beeps once.
void ShowPage(BoxerState& state) {
  auto& host = state.host;
  auto& display = host.display;
  display.SetPrintWindow(1, kTextBottomRow);
  std::string line;
  bool ended = false;
  try {
    for (int i = 0; i < kPageLines; ++i) {
      if (!state.reader.channel->ReadLine(line)) {
        ended = true;
        break;
      }
      display.Print(line, true);
    }
  } catch (const host::DosError& e) {
    display.SetPrintWindow(1, host::kRows);
    throw GoTo{ErrorHandler(state, e.code, Location::ReadMessageLine)};
  }
  display.SetPrintWindow(1, host::kRows);
  if (ended) host.Beep();
}

// Leaving the reader: the screen of the box.
Screen LeaveReader(BoxerState& state) {
  CloseMessageChannel(state);
  state.host.display.SetColour(15, 0);
  state.host.display.Clear();
  return Screen::BoxActionMenu;
}

}  // namespace

void CloseMessageChannel(BoxerState& state) {
  if (!state.reader.channel) return;
  try {
    state.reader.channel->Close();
  } catch (const host::DosError&) {
    // Closing a file that was only read has nothing to lose.
  }
  state.reader.channel.reset();
}

Screen ReadMessage(BoxerState& state, int n) {
  auto& host = state.host;
  auto& display = host.display;
  auto& reader = state.reader;
  display.SetPrintWindow(1, host::kRows);
  if (n < 1 || n > state.scan.EntryCount || state.record.BoxName.empty()) {
    // No message to show (the filing program was entered without a reader position).
    CloseMessageChannel(state);
    display.SetColour(15, 0);
    display.Clear();
    return Screen::BoxMenu;
  }
  reader.n = n;
  display.Clear();
  DrawStatusLine(state, n);
  reader.popupShown = false;
  display.SetColour(15, 0);
  display.Locate(1, 1);
  reader.messagePath = state.MessagePathOf(n);
  CloseMessageChannel(state);
  try {
    reader.channel = host.fs.Open(reader.messagePath, host::OpenMode::Input);
  } catch (const host::DosError& e) {
    return ErrorHandler(state, e.code, Location::OpenMessageToRead);
  }
  ShowPage(state);

  for (;;) {
    std::string key = host.ReadKey();
    switch (kit::ScanCode(key)) {
      case kit::kScanF1:
        if (!reader.popupShown) ShowActionCommands(state);
        break;
      case kit::kScanF1 + 1:
        return NextMessage(state);
      case kit::kScanF1 + 2:
        return ForwardMessage(state);
      case kit::kScanF1 + 3:
        return FileMessage(state, state.scan.EntryNames[n]);
      case kit::kScanF1 + 4:
        return ModifyMessage(state);
      case kit::kScanF1 + 5:
        return AnswerMenu(state);
      case kit::kScanF1 + 6:
        PrintMessage(state, n);
        display.SetColour(15, 0);
        display.Clear();
        return Screen::Reader;
      case kit::kScanF1 + 7:
        return Screen::Reader;
      case kit::kScanF1 + 8:
        return PurgeMessage(state);
      case kit::kScanF10:
        if (!reader.popupShown) return LeaveReader(state);
        CloseActionCommands(state);
        break;
      case kit::kScanPgDn:
        if (reader.popupShown) CloseActionCommands(state);
        ShowPage(state);
        break;
      default:
        break;  // every other key is ignored
    }
  }
}

Screen NextMessage(BoxerState& state) {
  int next = state.reader.n + 1;
  if (next <= state.scan.EntryCount) {
    state.reader.n = next;
    return Screen::Reader;
  }
  return NoMoreMessages(state);
}

Screen NoMoreMessages(BoxerState& state) {
  auto& host = state.host;
  CloseMessageChannel(state);
  host.display.SetPrintWindow(1, host::kRows);
  host.display.Clear();
  kit::PrintAt(host, 1, 1, "No more messages.", 15, 0);
  host.display.NewLine();
  kit::WaitForSpaceBar(host, false);
  host.display.SetColour(15, 0);
  host.display.Clear();
  return Screen::BoxActionMenu;
}

}  // namespace boxer
