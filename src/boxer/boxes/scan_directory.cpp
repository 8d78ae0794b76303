#include <string>

#include "boxer/boxes/boxes.h"
#include "boxer/boxes/message_pager.h"
#include "boxer/boxes/scan_format.h"
#include "boxer/boxes/scan_table.h"
#include "boxer/error_handler.h"
#include "kit/help.h"
#include "kit/screen.h"

namespace boxer {
namespace {

constexpr int kFound = 0, kNoMatch = 2, kNoMoreFiles = 18;
constexpr int kNoCriticalError = 255;
constexpr int kPageRows = 19;

bool Printing(const BoxerState& state) {
  return PrintingScanTable(state);
}

void ShowTitle(BoxerState& state) {
  auto& d = state.host.display;
  d.Clear();
  d.SetColour(kit::kYellow, kit::kBlack);
  d.Locate(1, 1);
  if (Printing(state)) {
    d.Print("PRINTING SCAN TABLE ", true);
    return;
  }
  d.Print(state.scan.ScanTitle, true);
  if (!state.scan.ScanTitle.empty()) d.Print(kit::DoubleRule(79), true);
}

void ShowFilenameHeading(BoxerState& state) {
  if (Printing(state)) {
    PrintScanLine(state, "SCAN #   FILE NAME             SIZE             DATE          TIME");
    return;
  }
  auto& d = state.host.display;
  d.Print("SCAN #   FILE NAME                   SIZE              DATE          TIME", true);
  d.Print(kit::DoubleRule(79), true);
}

std::string FilenameRow(const host::DirFields& entry, int n, bool printer) {
  return LeftIn(BlankNumber(n), 9) + LeftIn(DisplayName(entry.name), printer ? 16 : 21) +
         RightIn(WithCommas(entry.size), 11) + "  " + std::string(10, ' ') + RecordDate(entry) +
         "  " + std::string(5, ' ') + TwoDigitFields(entry.hour, entry.minute, entry.second, ':') +
         (printer ? "   " : "  ");
}

void OutputFilenameRow(BoxerState& state, const host::DirFields& entry) {
  if (Printing(state)) {
    PrintScanLine(state, FilenameRow(entry, state.scan.EntryCount, true));
    return;
  }
  state.host.display.Print(FilenameRow(entry, state.scan.EntryCount, false), true);
  CountScreenRow(state);
}

// Keeps one entry of the search; false when the table is full and the search is to stop.
bool TakeIn(BoxerState& state, const host::DirRecord& record) {
  auto& scan = state.scan;
  // The name field: the record's last 13 bytes, ended by a zero byte.
  const unsigned char* field = record.data() + 30;
  int z = 0;
  while (z < 13 && field[z] != 0) ++z;
  if (z == 13 || field[0] == '.') return true;  // no name, or the directory's own . and ..
  const char* bytes = reinterpret_cast<const char*>(record.data());
  const std::string_view name(bytes + 30, z);
  if (scan.filingList) {
    scan.FilingBoxNames[++scan.EntryCount] = name;
    return scan.EntryCount < kMaxFilingBoxes;
  }
  ++scan.EntryCount;
  scan.EntryNames[scan.EntryCount] = name;
  // Filled in place: the table's strings keep their room from one scan to the next.
  std::string& kept = scan.EntryRecords[scan.EntryCount];
  kept.assign(bytes + 26, 4);
  kept.append(bytes, record.size());
  if (scan.ScanMode != "LONG") OutputFilenameRow(state, host::DecodeDirRecord(record));
  return scan.EntryCount < kMaxEntries;
}

// A critical error ends the scan with what it has; false then.
bool NoCriticalError(BoxerState& state, int critical) {
  if (critical == kNoCriticalError) return true;
  state.host.Beep();
  if (critical == 2) state.host.display.Print("Drive not ready", true);
  if (critical >= 3 && critical <= 11) state.host.display.Print(" DISK ERROR ", true);
  return false;
}

host::FindResult Search(BoxerState& state, bool first) {
  try {
    // The search finds no more than the table keeps.
    const size_t capacity = state.scan.filingList ? kMaxFilingBoxes : kMaxEntries;
    return first ? state.host.fs.FindFirst(state.scan.ScanPattern, capacity)
                 : state.host.fs.FindNext();
  } catch (const host::DosError&) {
    host::FindResult failed;
    failed.critical = 3;  // an unreadable disk
    return failed;
  }
}

}  // namespace

void CountScreenRow(BoxerState& state) {
  if (++state.scan.LinesShown < kPageRows) return;
  kit::ListPager pager{5, state.scan.LinesShown};
  bool more = kit::MorePrompt(state.host, pager);
  state.scan.LinesShown = pager.linesShown;
  if (!more) {
    state.host.fs.CloseAll();
    state.host.display.Clear();
    throw GoTo{Screen::BoxActionMenu};
  }
}

void ScanDirectory(BoxerState& state) {
  auto& scan = state.scan;
  scan.EntryCount = 0;
  scan.LinesShown = 0;
  ShowTitle(state);
  if (scan.ScanMode != "LONG") ShowFilenameHeading(state);
  state.host.display.SetColour(kit::kBrightWhite, kit::kBlack);

  host::FindResult found = Search(state, true);
  for (;;) {
    if (!NoCriticalError(state, found.critical)) return;
    if (found.status == kNoMatch) {
      state.host.display.Print("File not found", true);
      return;
    }
    // No more files, a missing directory or any other refusal ends the search.
    if (found.status != kFound) return;
    if (!TakeIn(state, found.record)) return;
    found = Search(state, false);
  }
}

}  // namespace boxer
