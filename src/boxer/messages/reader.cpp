// The message reader: a status line on row 25, the message page by page in rows 1 to 24, and
// the action keys.
#include "boxer/error_handler.h"
#include "boxer/messages/message_actions.h"
#include "boxer/messages/messages.h"
#include "boxer/messages/reader_pages.h"
#include "kit/keys.h"
#include "kit/screen.h"

namespace boxer {

namespace {

// The status line's own texts end before column 60 ("PgDn = ..."); the position goes after
// the file name when it fits there with a blank on either side.
constexpr int kPositionEndCol = 58;

void DrawStatusLine(BoxerState& state, int n) {
  auto& host = state.host;
  const std::string reading = "READING " + state.scan.NameAt(n);
  kit::PrintAt(host, 25, 1, "F1 = Action Commands  F10 = Exit", kit::BrightWhite, kit::Black);
  kit::PrintAt(host, 25, 60, "PgDn = Down 12 Lines", kit::BrightWhite, kit::Black);
  kit::PrintAt(host, 25, 35, reading, kit::Black, kit::White);
  const int after = 35 + static_cast<int>(reading.size());
  const std::string position = PositionText(n, state.scan.entryCount, kPositionEndCol - after + 1);
  if (!position.empty()) kit::PrintAt(host, 25, after, position, kit::BrightWhite, kit::Black);
}

// Leaving the reader: the screen of the box.
Screen LeaveReader(BoxerState& state) {
  CloseMessageChannel(state);
  state.host.display.SetColour(kit::BrightWhite, kit::Black);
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
  if (n < 1 || n > state.scan.entryCount || state.record.boxName.empty()) {
    // No message to show (the filing program was entered without a reader position).
    CloseMessageChannel(state);
    display.SetColour(kit::BrightWhite, kit::Black);
    display.Clear();
    return Screen::BoxMenu;
  }
  reader.n = n;
  display.Clear();
  DrawStatusLine(state, n);
  reader.popupShown = false;
  display.SetColour(kit::BrightWhite, kit::Black);
  display.Locate(1, 1);
  reader.messagePath = state.MessagePathOf(n);
  reader.linesShown = 0;
  CloseMessageChannel(state);
  try {
    reader.channel = host.fs.Open(reader.messagePath, host::OpenMode::Input);
  } catch (const host::DosError& e) {
    return ErrorHandler(state, e.code, Location::OpenMessageToRead);
  }
  ShowNextPage(state);

  for (;;) {
    std::string key = host.ReadKey();
    switch (kit::ScanCode(key)) {
      case kit::ScanOfF(1):
        if (!reader.popupShown) ShowActionCommands(state);
        break;
      case kit::ScanOfF(2):
        return NextMessage(state);
      case kit::ScanOfF(3):
        return ForwardMessage(state);
      case kit::ScanOfF(4):
        return FileMessage(state, state.scan.NameAt(n));
      case kit::ScanOfF(5):
        return ModifyMessage(state);
      case kit::ScanOfF(6):
        return AnswerMenu(state);
      case kit::ScanOfF(7):
        PrintMessage(state, n);
        display.SetColour(kit::BrightWhite, kit::Black);
        display.Clear();
        return Screen::Reader;
      case kit::ScanOfF(8):
        return Screen::Reader;
      case kit::ScanOfF(9):
        return PurgeMessage(state);
      case kit::ScanOfF(10):
        if (!reader.popupShown) return LeaveReader(state);
        CloseActionCommands(state);
        break;
      // The paging keys close the pop-up first, so the page moves under nothing.
      case kit::kScanPgDn:
        if (reader.popupShown) CloseActionCommands(state);
        ShowNextPage(state);
        break;
      case kit::kScanPgUp:
        if (reader.popupShown) CloseActionCommands(state);
        ShowPreviousPage(state);
        break;
      case kit::kScanHome:
        if (reader.popupShown) CloseActionCommands(state);
        ShowFirstPage(state);
        break;
      case kit::kScanEnd:
        if (reader.popupShown) CloseActionCommands(state);
        ShowLastPage(state);
        break;
      default:
        // "A" (attachments) is no key of the action commands: with the pop-up shown it is
        // ignored like every other letter.
        if (!reader.popupShown && (kit::IsChar(key, 'A') || kit::IsChar(key, 'a')))
          return AttachmentsScreen(state);
        break;  // every other key is ignored
    }
  }
}

Screen NextMessage(BoxerState& state) {
  int next = state.reader.n + 1;
  if (next <= state.scan.entryCount) {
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
  kit::PrintAt(host, 1, 1, "No more messages.", kit::BrightWhite, kit::Black);
  host.display.NewLine();
  kit::WaitForSpaceBar(host, false);
  host.display.SetColour(kit::BrightWhite, kit::Black);
  host.display.Clear();
  return Screen::BoxActionMenu;
}

}  // namespace boxer
