#include "boxer/messages/reader_pages.h"

#include <algorithm>
#include <deque>

#include "boxer/error_handler.h"
#include "boxer/messages/message_actions.h"
#include "kit/screen.h"

namespace boxer {

namespace {

constexpr int kTextBottomRow = 24;
// Once the text area has scrolled, the rows above the cursor's row show text.
constexpr int kTextRows = kTextBottomRow - 1;

// The rows a line takes: a line longer than 80 characters wraps onto the next row.
int RowsOf(const std::string& line) {
  return std::max(1, static_cast<int>((line.size() + host::kCols - 1) / host::kCols));
}

// The next line of the open message; a failure goes to the error trap.
bool NextLine(BoxerState& state, std::string& line) {
  try {
    return state.reader.channel->ReadLine(line);
  } catch (const host::DosError& e) {
    state.host.display.SetPrintWindow(1, host::kRows);
    throw GoTo{ErrorHandler(state, e.code, Location::ReadMessageLine)};
  }
}

// Prints lines at the cursor in rows 1 to 24, scrolling them when the cursor passes row 24;
// clearFirst blanks the rows and starts at row 1.
template <class Lines>
void PrintInTextArea(BoxerState& state, const Lines& lines, bool clearFirst) {
  auto& display = state.host.display;
  display.SetPrintWindow(1, kTextBottomRow);
  if (clearFirst) {
    display.SetColour(kit::BrightWhite, kit::Black);
    display.Clear();
  }
  for (const std::string& line : lines) display.Print(line, true);
  display.SetPrintWindow(1, host::kRows);
}

// The last lines read: only as many as still show once they have been printed one after the
// other, so that printing them on a cleared text area looks exactly as printing them all.
class Tail {
 public:
  void Add(std::string line) {
    rows_ += RowsOf(line);
    lines_.push_back(std::move(line));
    while (rows_ - RowsOf(lines_.front()) >= kTextRows) {
      rows_ -= RowsOf(lines_.front());
      lines_.pop_front();
    }
  }
  // Whether the lines fill the text area, so that nothing printed before them still shows.
  bool FillsTextArea() const { return rows_ >= kTextRows; }
  const std::deque<std::string>& Lines() const { return lines_; }

 private:
  std::deque<std::string> lines_;
  int rows_ = 0;
};

// Opens the message afresh and shows it as paging had left it after its first `target` lines.
void ShowUpTo(BoxerState& state, int target) {
  auto& reader = state.reader;
  CloseMessageChannel(state);
  try {
    reader.channel = state.host.fs.Open(reader.messagePath, host::OpenMode::Input);
  } catch (const host::DosError& e) {
    throw GoTo{ErrorHandler(state, e.code, Location::OpenMessageToRead)};
  }
  Tail tail;
  int read = 0;
  std::string line;
  while (read < target && NextLine(state, line)) {
    ++read;
    tail.Add(std::move(line));
  }
  PrintInTextArea(state, tail.Lines(), true);
  reader.linesShown = read;
}

}  // namespace

void ShowNextPage(BoxerState& state) {
  std::vector<std::string> page;
  std::string line;
  bool ended = false;
  while (static_cast<int>(page.size()) < kPageLines) {
    if (!NextLine(state, line)) {
      ended = true;
      break;
    }
    page.push_back(std::move(line));
  }
  state.reader.linesShown += static_cast<int>(page.size());
  PrintInTextArea(state, page, false);
  if (ended) state.host.Beep();
}

void ShowPreviousPage(BoxerState& state) {
  const int shown = state.reader.linesShown;
  if (shown <= kPageLines) {
    state.host.Beep();
    return;
  }
  // The page boundary before the last line shown: the last page may be a short one.
  ShowUpTo(state, (shown - 1) / kPageLines * kPageLines);
}

void ShowFirstPage(BoxerState& state) {
  if (state.reader.linesShown > kPageLines) ShowUpTo(state, kPageLines);
}

void ShowLastPage(BoxerState& state) {
  Tail tail;
  int read = 0;
  std::string line;
  while (NextLine(state, line)) {
    ++read;
    tail.Add(std::move(line));
  }
  state.reader.linesShown += read;
  // Lines that fill the text area hide what it showed: they go on a cleared one.
  PrintInTextArea(state, tail.Lines(), tail.FillsTextArea());
}

std::string PositionText(int n, int count, int room) {
  const std::string number = std::to_string(n), total = std::to_string(count);
  for (const std::string& text : {" " + number + " of " + total, " " + number + "/" + total})
    if (static_cast<int>(text.size()) <= room) return text;
  return "";
}

}  // namespace boxer
