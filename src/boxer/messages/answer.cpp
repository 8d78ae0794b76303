// F6 in the reader: a reply to the author, or to the author and everyone addressed, written
// into a new out-box file and handed to EDITOR for its text.
#include "boxer/boxes/boxes.h"
#include "boxer/error_handler.h"
#include "boxer/messages/answer_quote.h"
#include "boxer/messages/editor_handoff.h"
#include "boxer/messages/menu_cells.h"
#include "boxer/messages/message_actions.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "mailstore/envelope.h"
#include "mailstore/reply_scan.h"
#include "mailstore/thread_links.h"

namespace boxer {

namespace {

void DrawAnswerMenu(host::Host& host) {
  auto& d = host.display;
  d.SetColour(kit::BrightWhite, kit::Black);
  d.SetBorder(kit::Black);
  d.Clear();
  d.ShowCursor(false);
  const std::string rule = kit::DoubleRule(36);
  const std::string blank(36, ' ');
  kit::PrintAt(host, 1, 40, "\xC9" + rule + "\xBB", kit::BrightWhite, kit::LightRed);
  for (int row = 2; row <= 12; ++row)
    kit::PrintAt(host, row, 40, "\xBA" + blank + "\xBA", kit::BrightWhite, kit::LightRed);
  // Row 3 already has side bars from the loop, so this cross rule has to be printed after it to
  // join them; the title goes on row 2 between the two rules.
  kit::PrintAt(host, 3, 40, "\xCC" + rule + "\xB9", kit::BrightWhite, kit::LightRed);
  kit::PrintAt(host, 13, 40, "\xC8" + rule + "\xBC", kit::BrightWhite, kit::LightRed);
  kit::PrintAt(host, 2, 43, "A N S W E R    A    M E S S A G E", kit::BrightWhite, kit::LightRed);
  DrawKeyCell(host, 4, 42, "F3", "ANSWER AUTHOR");
  DrawKeyCell(host, 7, 42, "F4", "ANSWER ALL");
  DrawKeyCell(host, 10, 42, "F10", "RETURN TO MESSAGE");
  d.SetColour(kit::BrightWhite, kit::Black);
}

// Reached from Answer before the reply file is opened, so no reply text has been written. After
// the space bar it goes to the box action menu, not back to the message.
Screen SenderNotFound(BoxerState& state) {
  auto& host = state.host;
  host.display.Clear();
  kit::PrintAt(host, 1, 1, "CAN NOT FIND WHO THE MESSAGE IS FROM.", kit::BrightWhite, kit::Black);
  host.display.NewLine();
  kit::WaitForSpaceBar(host, false);
  host.display.SetColour(kit::BrightWhite, kit::Black);
  host.display.Clear();
  return Screen::BoxActionMenu;
}

// Works in two passes: the message is scanned to the point the scan needs, then the reply is
// written as envelope lines followed by the quote. Either pass failing ends in ErrorHandler with
// its own Location, and EDITOR is started only once the reply file is closed.
Screen Answer(BoxerState& state, bool answerAll) {
  auto& host = state.host;
  CloseMessageChannel(state);
  AllocateOutName(state, false);
  const std::string replyPath = state.out.outFilePath;

  mailstore::ReplyScan scan(answerAll);
  try {
    auto source = host.fs.Open(state.reader.messagePath, host::OpenMode::Input);
    std::string line;
    // The body is empty because Feed does the work in the condition; reading stops at the end of
    // the file or as soon as Feed returns false.
    while (source->ReadLine(line) && scan.Feed(line)) {
    }
    source->Close();
  } catch (const host::DosError& e) {
    return ErrorHandler(state, e.code, Location::AnswerOpenSource);
  }
  if (scan.Sender().empty()) return SenderNotFound(state);

  // What wpost kept of the mail when it came: where replies go, and the thread.
  const std::string& dataPath = state.record.dataPath;
  // May hold nothing; the reply-to address is then passed as empty and the thread step further
  // down is skipped.
  const auto received = mailstore::FindLinksOfMessage(host.fs, dataPath, state.reader.messagePath);
  const auto& params = state.params;
  mailstore::ReplyAddressing addressing{
      received ? received->replyTo : "",
      mailstore::OwnAddresses(params.Line(kit::param::kOwnAddress),
                              params.Line(kit::param::kUserName))};
  try {
    auto reply = host.fs.Open(replyPath, host::OpenMode::Output);
    for (const auto& line : mailstore::ReplyEnvelope(scan, state.params.Line(kit::param::kUserName),
                                                     answerAll, addressing))
      reply->WriteLine(line);
    for (const auto& line : AnswerQuote(state, scan.Sender())) reply->WriteLine(line);
    reply->Close();
  } catch (const host::DosError& e) {
    return ErrorHandler(state, e.code, Location::AnswerCreateFile);
  }
  // Links are added only after the reply is written and closed, and only when the message had a
  // record that yields some.
  if (auto links = received ? mailstore::LinksOfReplyTo(*received) : std::nullopt) {
    try {
      mailstore::AppendReplyLinks(host.fs, dataPath, state.record.outFileName, scan.Subject(),
                                  *links);
    } catch (const host::DosError&) {
      host.fs.CloseAll();  // the reply goes all the same, only not in its thread
    }
  }

  auto& record = state.record;
  // ComposeFilingOptions takes the reader's message path from this field on the way back, so the
  // filing choices then act on the reply and not on the message answered.
  record.messagePath = replyPath;
  // Must come before the chain: ResumeAfterEditor restores the reader's position from the record.
  SaveReaderPosition(state);
  record.entryAction = "BOXER";
  record.callerMode = "COMPOSE";
  ChainToEditor(state, Location::AnswerStartEditor);
}

}  // namespace

// Keys other than these three are ignored without redrawing. F10 leaves before Answer has run, so
// no out-box name is allocated.
Screen AnswerMenu(BoxerState& state) {
  auto& host = state.host;
  DrawAnswerMenu(host);
  for (;;) {
    switch (kit::ScanCode(host.ReadKey())) {
      case kit::ScanOfF(3):
        return Answer(state, false);
      case kit::ScanOfF(4):
        return Answer(state, true);
      case kit::ScanOfF(10):
        return Screen::Reader;
      default:
        break;
    }
  }
}

}  // namespace boxer
