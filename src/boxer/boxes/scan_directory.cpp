#include <string>

#include "boxer/boxes/boxes.h"
#include "boxer/boxes/message_pager.h"
#include "boxer/boxes/scan_format.h"
#include "boxer/boxes/scan_table.h"
#include "boxer/error_handler.h"
#include "kit/help.h"
#include "kit/screen.h"
#include "mailstore/dir_listing.h"
#include "mailstore/display_name.h"

namespace boxer {
namespace {

constexpr int kNoMatch = 2;
constexpr int kNoCriticalError = 255;
constexpr int kPageRows = 19;

bool Printing(const BoxerState& state) {
  return PrintingScanTable(state);
}

void ShowTitle(BoxerState& state) {
  auto& d = state.host.display;
  d.Clear();
  d.SetColour(kit::Yellow, kit::Black);
  d.Locate(1, 1);
  if (Printing(state)) {
    d.Print("PRINTING SCAN TABLE ", true);
    state.host.screen.Present(d);  // the table goes to the printer before any key is read
    return;
  }
  d.Print(state.scan.scanTitle, true);
  if (!state.scan.scanTitle.empty()) d.Print(kit::DoubleRule(79), true);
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
  return LeftIn(BlankNumber(n), 9) + LeftIn(mailstore::DisplayName(entry.name), printer ? 16 : 21) +
         RightIn(WithCommas(entry.size), 11) + "  " + std::string(10, ' ') + RecordDate(entry) +
         "  " + std::string(5, ' ') + TwoDigitFields(entry.hour, entry.minute, entry.second, ':') +
         (printer ? "   " : "  ");
}

void OutputFilenameRow(BoxerState& state, const host::DirFields& entry) {
  if (Printing(state)) {
    PrintScanLine(state, FilenameRow(entry, state.scan.entryCount, true));
    return;
  }
  state.host.display.Print(FilenameRow(entry, state.scan.entryCount, false), true);
  CountScreenRow(state);
}

// Keeps one entry of the listing in the scan tables and lists it in the modes that do.
void TakeIn(BoxerState& state, const host::DirRecord& record) {
  auto& scan = state.scan;
  const std::string_view name = host::DirRecordName(record);
  if (scan.filingList) {
    scan.KeepFilingBox(name);
    return;
  }
  mailstore::EntryBytes bytes;
  mailstore::AssignEntryRecord(bytes, record);
  scan.KeepEntry(name, bytes);
  if (scan.scanMode == ScanKind::Filename) OutputFilenameRow(state, host::DecodeDirRecord(record));
}

// A critical error ends the scan with what it has: a beep and, for most codes, a word.
void ReportCriticalError(BoxerState& state, int critical) {
  state.host.Beep();
  if (critical == 2) state.host.display.Print("Drive not ready", true);
  if (critical >= 3 && critical <= 11) state.host.display.Print(" DISK ERROR ", true);
}

// "9,999 of 10,050 shown" at the right of row 1 when the box holds more than the table; the
// rows go on where the cursor was. Only a list on the screen says it: a scan without a title
// (the message-number prompts, Print all Messages) keeps row 1 empty, and a printed table
// says it on paper.
void ShowEntriesLeftOut(BoxerState& state, const mailstore::DirListing& listing) {
  if (Printing(state) || state.scan.scanTitle.empty()) return;
  const std::string shown = EntriesShown(listing.records.size(), listing.matching);
  if (shown.empty()) return;
  auto& d = state.host.display;
  const int row = d.CursorRow(), col = d.CursorCol();
  kit::PrintAt(state.host, 1, host::kCols - static_cast<int>(shown.size()), shown, kit::Yellow,
               kit::Black);
  d.SetColour(kit::BrightWhite, kit::Black);
  d.Locate(row, col);
}

// A box's messages past the table's capacity are its oldest ones, left out so that new mail
// can always be read; the box lists keep their first boxes (IN.BOX, OUT.BOX and SENT.BOX
// among them).
mailstore::DirListing Search(BoxerState& state) {
  const auto& scan = state.scan;
  const std::size_t capacity = scan.filingList ? kMaxFilingBoxes : kMaxEntries;
  const host::SearchKeeps keeps =
      scan.filingList || scan.listingBoxes ? host::SearchKeeps::First : host::SearchKeeps::Last;
  try {
    return mailstore::ListDirectory(state.host.fs, scan.scanPattern, capacity, keeps);
  } catch (const host::DosError&) {
    mailstore::DirListing failed;
    failed.critical = 3;  // an unreadable disk
    return failed;
  }
}

}  // namespace

void CountScreenRow(BoxerState& state) {
  if (++state.scan.linesShown < kPageRows) return;
  kit::ListPager pager{5, state.scan.linesShown};
  bool more = kit::MorePrompt(state.host, pager);
  state.scan.linesShown = pager.linesShown;
  if (!more) {
    state.host.fs.CloseAll();
    state.host.display.Clear();
    throw GoTo{Screen::BoxActionMenu};
  }
}

void ScanDirectory(BoxerState& state) {
  auto& scan = state.scan;
  // The filing list leaves the message list alone: the reader goes on with it afterwards.
  if (scan.filingList)
    scan.ClearFilingBoxes();
  else
    scan.ClearEntries();
  scan.linesShown = 0;
  ShowTitle(state);
  if (scan.scanMode == ScanKind::Filename) ShowFilenameHeading(state);
  state.host.display.SetColour(kit::BrightWhite, kit::Black);

  // The whole directory is searched first, then its entries are kept and listed in its order.
  const mailstore::DirListing listing = Search(state);
  scan.entryTotal = listing.matching;
  if (!scan.filingList) scan.ReserveEntries(listing.records.size());
  ShowEntriesLeftOut(state, listing);
  for (const host::DirRecord& record : listing.records) TakeIn(state, record);
  if (listing.critical != kNoCriticalError) {
    ReportCriticalError(state, listing.critical);
  } else if (listing.status == kNoMatch) {
    state.host.display.Print("File not found", true);
  }
  // No more files, a full table, a missing directory or any other refusal ends the scan.
}

}  // namespace boxer
