// "A" in the reader: the attachments of the message shown, one to a row. Up and Down choose
// one; Enter or F2 shows it with the desktop's viewer, F3 copies it into a directory, F10 (or
// Esc) goes back to the message, which is shown again from its top.
#include "boxer/boxes/scan_format.h"
#include "boxer/messages/attachment_actions.h"
#include "boxer/messages/message_actions.h"
#include "host/text/cp437.h"
#include "kit/errors.h"
#include "kit/fields.h"
#include "kit/keys.h"
#include "kit/screen.h"

namespace boxer {

namespace {

// Laid out as the scan tables: the title and the heading in yellow, each over a double line.
constexpr int kHeadingRow = 3;
constexpr int kFirstRow = 5;
constexpr int kRowsShown = 14;
constexpr int kMessageRow = 20;  // and 21
constexpr int kPromptRow = 23;
constexpr int kDirectoryCol = 21;
constexpr int kDirectoryLength = 59;
constexpr char kEsc = 27;

struct View {
  std::vector<mailstore::Attachment> attachments;
  std::vector<std::string> sizes;  // as shown
  int chosen = 0;                  // 0-based
  int top = 0;                     // the first one shown
};

std::string SizeText(host::DosFs& fs, const std::string& dataPath, const mailstore::Attachment& a) {
  try {
    return WithCommas(
        static_cast<unsigned long>(fs.FileLength(mailstore::AttachmentFilePath(dataPath, a))));
  } catch (const host::DosError&) {
    return "missing";
  }
}

std::string Row(const View& view, int i) {
  const mailstore::Attachment& a = view.attachments[static_cast<size_t>(i)];
  const std::string file = a.file.substr(a.file.rfind('\\') + 1);
  return LeftIn(RightIn(std::to_string(i + 1), 3) + "  " + LeftIn(file, 13) +
                    RightIn(view.sizes[static_cast<size_t>(i)], 11) + "  " + LeftIn(a.type, 24) +
                    " " + host::Utf8ToCp437(a.name),
                80);
}

void DrawList(BoxerState& state, const View& view) {
  auto& host = state.host;
  kit::BlankScreenRect(host, kFirstRow, 1, kFirstRow + kRowsShown - 1, 80);
  const int count = static_cast<int>(view.attachments.size());
  for (int i = view.top; i < count && i < view.top + kRowsShown; ++i) {
    const bool chosen = i == view.chosen;
    kit::PrintAt(host, kFirstRow + i - view.top, 1, Row(view, i),
                 chosen ? kit::Black : kit::BrightWhite, chosen ? kit::White : kit::Black);
  }
  if (view.top + kRowsShown < count)
    kit::PrintAt(host, kFirstRow + kRowsShown, 1, "  ... more below", kit::LightCyan, kit::Black);
  else
    kit::BlankScreenRect(host, kFirstRow + kRowsShown, 1, kFirstRow + kRowsShown, 80);
}

void DrawScreen(BoxerState& state, const View& view, const std::string& name) {
  auto& host = state.host;
  auto& d = host.display;
  d.SetColour(kit::BrightWhite, kit::Black);
  d.Clear();
  d.ShowCursor(false);
  kit::PrintAt(host, 1, 1, "ATTACHMENTS OF " + name, kit::Yellow, kit::Black);
  kit::PrintAt(host, 2, 1, kit::DoubleRule(79), kit::Yellow, kit::Black);
  kit::PrintAt(host, kHeadingRow, 1,
               "No.  File                Bytes  Type                     Name", kit::Yellow,
               kit::Black);
  kit::PrintAt(host, kHeadingRow + 1, 1, kit::DoubleRule(79), kit::Yellow, kit::Black);
  DrawList(state, view);
  kit::PrintAt(
      host, 25, 1,
      LeftIn("[ENTER/F2] OPEN  [F3] COPY TO A DIRECTORY  [UP/DOWN] CHOOSE", 62) + "[F10] BACK",
      kit::BrightWhite, kit::Black);
}

void Say(BoxerState& state, const Outcome& outcome) {
  auto& host = state.host;
  kit::BlankScreenRect(host, kMessageRow, 1, kMessageRow + 1, 80);
  // Two rows, broken at blanks: a directory's name is never split between them.
  const std::vector<std::string> lines = kit::WrapAtBlanks(outcome.sentence, 80);
  const kit::Attribute colour{outcome.failed ? kit::Yellow : kit::LightCyan};
  for (size_t i = 0; i < lines.size() && i < 2; ++i)
    kit::WriteTextAt(host, lines[i], kMessageRow + static_cast<int>(i), 1, colour);
  if (outcome.failed) host.Beep();
}

// The directory prompt; nothing when the user leaves it empty or with F10.
std::optional<std::string> AskDirectory(BoxerState& state, std::string& lastDirectory) {
  auto& host = state.host;
  kit::PrintAt(host, kPromptRow, 1, "Copy to directory: ", kit::BrightWhite, kit::Black);
  host.display.SetColour(kit::Black, kit::White);
  std::string text = lastDirectory;
  const kit::FieldExit exit = kit::EditField(host, kit::Program::Boxer, kPromptRow, kDirectoryCol,
                                             kDirectoryLength, false, text);
  kit::BlankScreenRect(host, kPromptRow, 1, kPromptRow, 80);
  host.display.SetColour(kit::BrightWhite, kit::Black);
  host.display.ShowCursor(false);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (exit == kit::FieldExit::F10 || text.empty()) return std::nullopt;
  lastDirectory = text;
  return text;
}

// A sentence on a cleared screen (broken at blanks where it is longer than a row) and the
// space bar; then the message again.
Screen Notice(BoxerState& state, const std::string& sentence) {
  auto& host = state.host;
  host.display.Clear();
  host.display.Locate(kit::PrintWrapped(host, 1, 1, sentence, kit::BrightWhite, kit::Black), 1);
  kit::WaitForSpaceBar(host, false);
  host.display.Clear();
  return Screen::Reader;
}

}  // namespace

Screen AttachmentsScreen(BoxerState& state) {
  auto& host = state.host;
  CloseMessageChannel(state);
  const std::string name = state.scan.NameAt(state.reader.n);
  View view;
  try {
    view.attachments =
        mailstore::ReadAttachments(host.fs, state.record.dataPath, state.reader.messagePath);
  } catch (const host::DosError& e) {
    return Notice(state, "The attachments of " + name +
                             " cannot be read: " + kit::FailureWords(e.code) + ".");
  }
  if (view.attachments.empty()) return Notice(state, "This message has no attachments.");
  for (const auto& a : view.attachments)
    view.sizes.push_back(SizeText(host.fs, state.record.dataPath, a));

  const int count = static_cast<int>(view.attachments.size());
  std::string lastDirectory;
  DrawScreen(state, view, name);
  for (;;) {
    const std::string key = host.ReadKey();
    const mailstore::Attachment& chosen = view.attachments[static_cast<size_t>(view.chosen)];
    if (kit::IsChar(key, '\r') || kit::IsFunctionKey(key, 2)) {
      const Outcome outcome = ViewAttachment(state, chosen);
      DrawScreen(state, view, name);  // the viewer may have had the terminal
      Say(state, outcome);
    } else if (kit::IsFunctionKey(key, 3)) {
      if (auto directory = AskDirectory(state, lastDirectory))
        Say(state, CopyAttachment(state, chosen, *directory));
    } else if (kit::ScanCode(key) == kit::kScanUp || kit::ScanCode(key) == kit::kScanDown) {
      const int next = view.chosen + (kit::ScanCode(key) == kit::kScanUp ? -1 : 1);
      if (next < 0 || next >= count) {
        host.Beep();
        continue;
      }
      view.chosen = next;
      if (view.chosen < view.top) view.top = view.chosen;
      if (view.chosen >= view.top + kRowsShown) view.top = view.chosen - kRowsShown + 1;
      DrawList(state, view);
    } else if (kit::IsFunctionKey(key, 10) || kit::IsChar(key, kEsc)) {
      host.display.SetColour(kit::BrightWhite, kit::Black);
      host.display.Clear();
      return Screen::Reader;
    } else if (!key.empty()) {
      host.Beep();
    }
  }
}

}  // namespace boxer
