// The reader in a pseudo-terminal: the bytes the filing program writes to the terminal per
// PgDn against the fewest bytes that could redraw the cells that changed, and its memory
// while it pages through a message of 50 MB.
#include <algorithm>
#include <string>
#include <vector>

#include "common/figures.h"
#include "whole/proc.h"
#include "whole/runs.h"
#include "whole/screens.h"

namespace bench {
namespace {

constexpr int kPageLines = 15;
constexpr int kEnvelopeLines = 4;  // From, To, Subj, Text
constexpr int kPages = 40;

using Cells = std::vector<e2e::ScreenCell>;

Cells Snapshot(const e2e::Terminal& t) {
  Cells cells;
  for (int r = 1; r <= t.Rows(); ++r)
    for (int c = 1; c <= t.Cols(); ++c) cells.push_back(t.Cell(r, c));
  return cells;
}

bool SameStyle(const e2e::ScreenCell& a, const e2e::ScreenCell& b) {
  return a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.blink == b.blink &&
         a.reverse == b.reverse && a.underline == b.underline;
}

bool Same(const e2e::ScreenCell& a, const e2e::ScreenCell& b) {
  return a.text == b.text && SameStyle(a, b);
}

// The fewest bytes an xterm needs to turn `before` into `after` cell by cell: each changed
// cell's character, a cursor address ("\E[row;colH") before each run of changed cells (or
// the unchanged cells up to it rewritten, when that is shorter), and an attribute change
// ("\E[..m", taken at its shortest of 4 bytes) where a cell's style differs from the cell
// written before it. Scrolling the terminal could do with fewer; this counts cells only.
long long MinimumBytes(const Cells& before, const Cells& after, int rows, int cols) {
  long long bytes = 0;
  const e2e::ScreenCell* lastWritten = nullptr;
  for (int r = 0; r < rows; ++r) {
    int cursor = -1;  // the column the cursor stands at in this row, when known
    for (int c = 0; c < cols; ++c) {
      const e2e::ScreenCell& cell = after[r * cols + c];
      if (Same(before[r * cols + c], cell)) continue;
      if (cursor != c) {
        const long long address =
            static_cast<long long>(Format("\x1b[%d;%dH", r + 1, c + 1).size());
        long long gap = 0;
        if (cursor >= 0)
          for (int g = cursor; g < c; ++g) gap += after[r * cols + g].text.size();
        bytes += cursor >= 0 && gap < address ? gap : address;
      }
      if (lastWritten && !SameStyle(*lastWritten, cell)) bytes += 4;
      bytes += static_cast<long long>(cell.text.size());
      lastWritten = &cell;
      cursor = c + 1;
    }
  }
  return bytes;
}

// After page k of a message (k >= 2) row 23 shows its last line, file line 15k, and row 24
// is the blank line the scroll left: the text line of that file line, or of the last one.
std::string LastLineShown(int page, int fileLines) {
  const int line = std::min(page * kPageLines, fileLines);
  return TextLine(line - kEnvelopeLines - 1);
}

// Reads until the program has written nothing more for a moment.
void Settle(e2e::Terminal& t) {
  for (long long before = -2, now = -1; before != now;) {
    before = now;
    t.Pump(e2e::Ms(20));
    now = WrittenBytes(t.Pid());
  }
}

}  // namespace

bool ReaderBytes(Scratch& scratch, Peaks& peaks) {
  e2e::Terminal t(scratch.Wirepost(scratch.WorkDir(true)));
  Must(t.WaitUntil([&] { return MainMenuDrawn(t); }, "the main menu"));
  OpenFilingProgram(t);
  t.Send(e2e::keys::F(2));
  Must(t.WaitUntil([&] { return BoxActionMenuDrawn(t); }, "the box action menu"));
  ScanAndLeave(t);
  t.Send(e2e::keys::F(2));
  Must(t.WaitForTextAtCell(25, 1, "Enter starting message number:"));
  t.Send(e2e::keys::kEnter);
  Must(t.WaitUntil([&] { return ReaderDrawn(t); }, "the reader"));
  Settle(t);

  const int fileLines = kFirstMessageLines + kEnvelopeLines;
  long long written = 0, minimum = 0;
  std::vector<double> perPage;
  for (int page = 2; page < 2 + kPages; ++page) {
    const Cells before = Snapshot(t);
    const long long start = WrittenBytes(t.Pid());
    t.Send(e2e::keys::kPgDn);
    const std::string last = LastLineShown(page, fileLines);
    Must(t.WaitUntil([&] { return t.ScreenText(23).find(last) != std::string::npos; },
                     "page " + std::to_string(page)));
    Settle(t);
    const long long bytes = WrittenBytes(t.Pid()) - start;
    const long long least = MinimumBytes(before, Snapshot(t), t.Rows(), t.Cols());
    written += bytes;
    minimum += least;
    perPage.push_back(static_cast<double>(bytes));
  }
  peaks.Note(t.Pid());
  return Report(AtMost(
      "Reader: bytes to terminal per PgDn (pty)", "<= 2x changed cells",
      Format("%.0f B median, %lld B total (minimum %lld B)", Median(perPage), written, minimum),
      static_cast<double>(written) / static_cast<double>(minimum), 2.0));
}

bool BigMessage(Scratch& scratch, Peaks& peaks) {
  e2e::Terminal t(scratch.Wirepost(scratch.WorkDir(true)));
  Must(t.WaitUntil([&] { return MainMenuDrawn(t); }, "the main menu"));
  OpenFilingProgram(t);
  ReadFirstMessage(t, 4);
  Settle(t);
  const long firstPage = StatusKb(t.Pid(), "VmHWM");

  const int fileLines = scratch.BigMessageLines() + kEnvelopeLines;
  const int lastPage = (fileLines + kPageLines - 1) / kPageLines;
  constexpr int kBatch = 1000;
  for (int page = 1; page < lastPage;) {
    const int turns = std::min(kBatch, lastPage - page);
    std::string keys;
    for (int i = 0; i < turns; ++i) keys += e2e::keys::kPgDn;
    t.Send(keys);
    page += turns;
    const std::string last = LastLineShown(page, fileLines);
    Must(t.WaitUntil([&] { return t.ScreenText(23).find(last) != std::string::npos; },
                     "page " + std::to_string(page), e2e::Ms(120000)));
  }
  Settle(t);
  const long end = StatusKb(t.Pid(), "VmHWM");
  peaks.Note(t.Pid());
  return Report(
      AtMost("Memory: paging through a 50 MB message", "peak <= 1.1x at first page",
             Format("%ld kB after %d pages (%ld kB at the first)", end, lastPage, firstPage),
             static_cast<double>(end) / static_cast<double>(firstPage), 1.1));
}

}  // namespace bench
