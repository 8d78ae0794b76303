// The reader in a pseudo-terminal: the write calls and bytes the filing program sends to the
// terminal per PgDn, against the fewest bytes that could redraw the cells that changed and
// against `less` on the same text; its time and memory paging through a message of 50 MB,
// the time against `less` again; and the memory of the scan of a box of 50,000 messages.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "common/figures.h"
#include "host/terminal/internal/terminal_caps.h"
#include "whole/proc.h"
#include "whole/runs.h"
#include "whole/screens.h"

namespace bench {
namespace {

constexpr int kPageLines = 15;
constexpr int kEnvelopeLines = 4;  // From, To, Subj, Text
constexpr int kPages = 40;
constexpr int kLessLines = 24;  // less pages a window of the terminal's rows less its prompt
constexpr int kLessPages = kPages * kPageLines / kLessLines;  // the same number of lines
constexpr double kLessBytesLimit = 55.0 / 47.0;  // the other mail program's bytes per line
constexpr int kMuttLines = 22;  // mutt's pager: rows 2 to 23, between its help and status lines
constexpr int kMuttPages = kPages * kPageLines / kMuttLines;
constexpr int kBatch = 1000;  // keys sent at once when paging through
using Clock = std::chrono::steady_clock;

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

// Line `line` (from 1) of a message file of the scratch drive, past its envelope.
std::string FileLine(int line) {
  return TextLine(line - kEnvelopeLines - 1);
}

// Whether less shows file line `line` as the last of its window (row 24).
bool LessShowsLast(const e2e::Terminal& t, int line) {
  return t.ScreenText(kLessLines).compare(0, FileLine(line).size(), FileLine(line)) == 0;
}

// less on the text of IN.BOX's first message: the bytes it writes per line over kLessPages
// windows (Space), from its first window on, as the reader's figure counts from its second
// page.
double LessBytesPerLine(Scratch& scratch, const std::string& term = "xterm-256color") {
  e2e::Options options = scratch.Less(scratch.FirstMessageText());
  options.term = term;
  e2e::Terminal t(options);
  Must(t.WaitUntil([&] { return LessShowsLast(t, kLessLines); }, "less's first window"));
  Settle(t);
  const long long start = WrittenBytes(t.Pid());
  for (int page = 2; page < 2 + kLessPages; ++page) {
    t.Send(" ");
    Must(t.WaitUntil([&] { return LessShowsLast(t, page * kLessLines); },
                     "less's window " + std::to_string(page)));
    Settle(t);
  }
  return static_cast<double>(WrittenBytes(t.Pid()) - start) / (kLessPages * kLessLines);
}

// The line of the message's text that row `row` shows (its number opens it), or -1.
int TextLineAt(const e2e::Terminal& t, int row) {
  const std::string text = t.ScreenText(row);
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (text.size() < 7 || !std::all_of(text.begin(), text.begin() + 7, digit)) return -1;
  return std::stoi(text.substr(0, 7));
}

// mutt paging the same text as less and the reader (Space), counted from the first page whose
// top row is text: the bytes it writes per line it moves on.
double MuttBytesPerLine(Scratch& scratch) {
  e2e::Terminal t(scratch.Mutt());
  Must(t.WaitForText("the first message"));
  t.Send(e2e::keys::kEnter);
  Must(t.WaitForText("Subject: the first message"));
  t.Send(" ");
  Must(t.WaitUntil([&] { return TextLineAt(t, 2) >= 0; }, "mutt's first page of text"));
  Settle(t);
  const int first = TextLineAt(t, 2);
  const long long start = WrittenBytes(t.Pid());
  int top = first;
  for (int page = 1; page <= kMuttPages; ++page) {
    t.Send(" ");
    Must(
        t.WaitUntil([&] { return TextLineAt(t, 2) > top; }, "mutt's page " + std::to_string(page)));
    Settle(t);
    top = TextLineAt(t, 2);
  }
  return static_cast<double>(WrittenBytes(t.Pid()) - start) / (top - first);
}

// less paging through the 50 MB message's text to its end, kBatch windows at a time: seconds,
// and its own time on a CPU in `cpu`.
double LessPageThrough(Scratch& scratch, double& cpu) {
  e2e::Terminal t(scratch.Less(scratch.BigMessageText()));
  Must(t.WaitUntil([&] { return LessShowsLast(t, kLessLines); }, "less's first window"));
  Settle(t);
  const int fileLines = scratch.BigMessageLines() + kEnvelopeLines;
  const int windows = (fileLines - kLessLines + kLessLines - 1) / kLessLines;
  const auto start = Clock::now();
  const double cpuStart = RunSeconds(t.Pid());
  for (int window = 0; window < windows;) {
    const int turns = std::min(kBatch, windows - window);
    t.Send(std::string(static_cast<size_t>(turns), ' '));
    window += turns;
    const int last = std::min(fileLines, (window + 1) * kLessLines);
    Must(t.WaitUntil([&] { return LessShowsLast(t, last); },
                     "less's window " + std::to_string(window + 1), e2e::Ms(120000)));
  }
  cpu = RunSeconds(t.Pid()) - cpuStart;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// What the reader wrote over kPages PgDns from its first page, under `term`.
struct Paging {
  long long written = 0, minimum = 0, calls = 0, mostCalls = 0;
  std::vector<double> perPage;
  double PerLine() const { return static_cast<double>(written) / (kPages * kPageLines); }
};

Paging PageTheReader(Scratch& scratch, Peaks* peaks, const std::string& term = "xterm-256color") {
  e2e::Options options = scratch.Wirepost(scratch.WorkDir(true));
  options.term = term;
  e2e::Terminal t(options);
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
  Paging paging;
  long long& written = paging.written;
  long long& minimum = paging.minimum;
  long long& calls = paging.calls;
  long long& mostCalls = paging.mostCalls;
  std::vector<double>& perPage = paging.perPage;
  for (int page = 2; page < 2 + kPages; ++page) {
    const Cells before = Snapshot(t);
    const long long start = WrittenBytes(t.Pid());
    const long long startCalls = WriteCalls(t.Pid());
    t.Send(e2e::keys::kPgDn);
    const std::string last = LastLineShown(page, fileLines);
    Must(t.WaitUntil([&] { return t.ScreenText(23).find(last) != std::string::npos; },
                     "page " + std::to_string(page)));
    Settle(t);
    const long long bytes = WrittenBytes(t.Pid()) - start;
    const long long least = MinimumBytes(before, Snapshot(t), t.Rows(), t.Cols());
    const long long turnCalls = WriteCalls(t.Pid()) - startCalls;
    written += bytes;
    minimum += least;
    calls += turnCalls;
    mostCalls = std::max(mostCalls, turnCalls);
    perPage.push_back(static_cast<double>(bytes));
  }
  if (peaks) peaks->Note(t.Pid());
  return paging;
}

}  // namespace

bool ReaderBytes(Scratch& scratch, Peaks& peaks) {
  const Paging paging = PageTheReader(scratch, &peaks);
  const long long written = paging.written, minimum = paging.minimum, calls = paging.calls,
                  mostCalls = paging.mostCalls;
  const std::vector<double>& perPage = paging.perPage;
  bool met = Report(AtMost(
      "Reader: bytes to terminal per PgDn (pty)", "<= 2x changed cells",
      Format("%.0f B median, %lld B total (minimum %lld B)", Median(perPage), written, minimum),
      static_cast<double>(written) / static_cast<double>(minimum), 2.0));
  // The floor program draws its screen in one write: the ratio is the worst PgDn's calls to
  // that one.
  met &= Report(AtMost("Reader: write calls per PgDn (pty)", "<= 2 (floor: 1 per screen)",
                       Format("%.2f per PgDn, at most %lld (%d PgDns)",
                              static_cast<double>(calls) / kPages, mostCalls, kPages),
                       static_cast<double>(mostCalls), 2.0));
  const double perLine = paging.PerLine();
  const double lessPerLine = LessBytesPerLine(scratch);
  met &= Report(AtMost(
      "Reader: bytes per line against less (pty)", "<= 1.17x less (the other mail program's)",
      Format("%.1f B (less %.1f B, %d lines each)", perLine, lessPerLine, kPages * kPageLines),
      perLine / lessPerLine, kLessBytesLimit));
  const double muttPerLine = MuttBytesPerLine(scratch);
  met &= Report(AtMost("Reader: bytes per line against the other mail program (pty)",
                       "<= 1x mutt's on the same text",
                       Format("%.1f B (mutt %.1f B)", perLine, muttPerLine), perLine / muttPerLine,
                       1.0));
  return met;
}

// The reader's bytes per new line against less's under each common terminal type, the two
// taken by turns, medians of kTermRuns. Without "bce" a terminal erases and scrolls in its
// own default colours, not the PC's black: the blanks after each line are written out.
bool ReaderBytesByTerminal(Scratch& scratch) {
  constexpr int kTermRuns = 5;
  bool met = true;
  for (const char* term : {"xterm-256color", "tmux-256color", "screen", "xterm"}) {
    std::vector<double> reader, less;
    for (int run = 0; run < kTermRuns; ++run) {
      reader.push_back(PageTheReader(scratch, nullptr, term).PerLine());
      less.push_back(LessBytesPerLine(scratch, term));
    }
    const double perLine = Median(reader), lessPerLine = Median(less);
    const std::string name = Format("Reader: bytes per line against less, TERM %s (pty)", term);
    const std::string measured =
        Format("%.1f B (less %.1f B, %d lines each)", perLine, lessPerLine, kPages * kPageLines);
    if (host::TerminalCapsOf(term).bce) {
      met &= Report(AtMost(name, "<= 1.2x less", measured, perLine / lessPerLine, 1.2));
    } else {
      Report(Info(name + ": no bce, blanks written in the PC's black", measured,
                  perLine / lessPerLine));
    }
  }
  return met;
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
  const auto start = Clock::now();
  const double cpuStart = RunSeconds(t.Pid());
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
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpu = RunSeconds(t.Pid()) - cpuStart;
  Settle(t);
  const long end = StatusKb(t.Pid(), "VmHWM");
  peaks.Note(t.Pid());
  bool met =
      Report(AtMost("Memory: paging through a 50 MB message", "peak <= 1.1x at first page",
                    Format("%ld kB after %d pages (%ld kB at the first)", end, lastPage, firstPage),
                    static_cast<double>(end) / static_cast<double>(firstPage), 1.1));
  // less turns 24 lines a key, the reader 15: the same text takes it 1.6 times the keys.
  double lessCpu = 0;
  const double lessSeconds = LessPageThrough(scratch, lessCpu);
  met &= Report(AtMost(
      "Reader: paging through the 50 MB message against less (pty)",
      "<= 1.6x less (15 lines a key to its 24)",
      Format("%.2f s, %.2f s on CPU (less %.2f s, %.2f s)", seconds, cpu, lessSeconds, lessCpu),
      seconds / lessSeconds, 1.6));
  return met;
}

bool ScanMemory(Scratch& scratch) {
  // Each from the main menu to the first page of the normal scan of IN.BOX.
  auto peakAtFirstPage = [&](const fs::path& drive) {
    e2e::Terminal t(scratch.Wirepost(scratch.WorkDir(true), 0, {}, drive));
    Must(t.WaitUntil([&] { return MainMenuDrawn(t); }, "the main menu"));
    OpenFilingProgram(t);
    t.Send(e2e::keys::F(2));
    Must(t.WaitUntil([&] { return BoxActionMenuDrawn(t); }, "the box action menu"));
    t.Send(e2e::keys::F(3));
    Must(t.WaitForText("1 = NORMAL SCAN"));
    t.Send("1");
    Must(t.WaitForTextAtCell(25, 1, "More...", e2e::Ms(60000)));
    Settle(t);
    return StatusKb(t.Pid(), "VmHWM");
  };
  // Past the table (9,999 entries) memory stays flat: a box of 50,000 against the box the
  // table holds whole; the box of 350 beside it shows what a full table costs.
  const long small = peakAtFirstPage({});
  const long table = peakAtFirstPage(scratch.FullTableDrive());
  const long large = peakAtFirstPage(scratch.LargeBoxDrive());
  Report(Info("Memory: scan of a box of 9,999 (a full table) against one of 350",
              Format("%ld kB (350 messages: %ld kB)", table, small),
              static_cast<double>(table) / static_cast<double>(small)));
  return Report(AtMost("Memory: scan of a box of 50,000 against one of 9,999",
                       "peak <= 1.1x (the table holds 9,999)",
                       Format("%ld kB (9,999 messages: %ld kB)", large, table),
                       static_cast<double>(large) / static_cast<double>(table), 1.1));
}

}  // namespace bench
