/*
 * Builds the table of a box's messages with name, date, subject and size, on the screen or the
 * printer. ScanDirectory first fills the message list; each entry is then decoded, its message
 * read for the name and subject, and the row put out. On the screen each row is counted for the
 * page break, and F10 there leaves by a throw, so EndScanTable is not reached.
 */
#include <string>

#include "boxer/boxes/box_actions.h"
#include "boxer/boxes/boxes.h"
#include "boxer/boxes/message_pager.h"
#include "boxer/boxes/scan_format.h"
#include "boxer/boxes/scan_table.h"
#include "boxer/error_handler.h"
#include "host/files/dos_directory.h"
#include "kit/screen.h"
#include "mailstore/boxes.h"
#include "mailstore/dir_listing.h"
#include "mailstore/display_name.h"
#include "mailstore/envelope.h"
#include "mailstore/scan_envelope.h"

namespace boxer {
namespace {

// A DOS failure here is tagged OpenScanMessage, so one unreadable message ends the table and the
// trap goes back to the box action menu.
mailstore::ScanEnvelope ReadEnvelope(BoxerState& state, host::DosDirectory& box, int n,
                                     const host::DirFields& entry, std::string_view nameMark) {
  return AtLocation(Location::OpenScanMessage, [&] {
    return mailstore::ReadScanEnvelope(box, state.scan.NameAt(n), entry.size, nameMark);
  });
}

// A screen row is 8 + 16 + 1 + 8 + 3 + 30 + 11 + 2 = 79 columns, as wide as the rule above it; a
// printed row lacks the single blank after the name and has 78.
std::string NormalRow(int n, const host::DirFields& entry, const mailstore::ScanEnvelope& envelope,
                      bool printer) {
  std::string row;
  row.reserve(host::kCols);
  AppendLeftIn(row, BlankNumber(n), 8);
  AppendLeftIn(row, envelope.name, 16);
  if (!printer) row += ' ';
  row += RecordDate(entry);
  row += "   ";
  AppendLeftIn(row, envelope.subject, 30);
  AppendRightIn(row, WithCommas(entry.size), 11);
  row += "  ";
  return row;
}

}  // namespace

Screen NormalScan(BoxerState& state) {
  auto& scan = state.scan;
  auto& d = state.host.display;
  const bool printing = PrintingScanTable(state);
  scan.scanTitle = "NORMAL SCAN OF " + mailstore::DisplayName(state.record.boxName);
  d.SetBorder(kit::Black);
  scan.scanPattern = state.BoxPattern();
  if (printing) PrintPreface(state, "NORMAL SCAN");
  ScanDirectory(state);

  // The heading takes row 3 and its rule row 4, so the first message stands in row 5, where the
  // pager's page begins.
  d.Locate(3, 1);
  const std::string& box = state.record.boxName;
  const std::string label = mailstore::ListsRecipients(box) ? "To  " : "From";
  if (printing) {
    PrintScanLine(state, "Scan #  " + label +
                             "             Date      Subject                               Size");
  } else {
    d.SetColour(kit::Yellow, kit::Black);
    d.Print(
        "Scan #  " + label + "              Date      Subject                              Size",
        true);
    d.Print(kit::DoubleRule(79), true);
    d.SetColour(kit::BrightWhite, kit::Black);
  }
  // Chosen by the same test as the label, so that the heading agrees with the names below it.
  const std::string_view nameMark =
      mailstore::ListsRecipients(box) ? mailstore::kToMark : mailstore::kFromMark;
  // The box's messages are opened relative to it: its path is looked up once.
  host::DosDirectory boxDirectory(state.host.fs,
                                  mailstore::BoxPath(state.record.dataPath, state.record.boxName));
  for (int n = 1; n <= scan.entryCount; ++n) {
    const host::DirFields entry = mailstore::DecodeEntryRecord(scan.RecordAt(n));
    const mailstore::ScanEnvelope envelope = ReadEnvelope(state, boxDirectory, n, entry, nameMark);
    if (printing) {
      PrintScanLine(state, NormalRow(n, entry, envelope, true));
    } else {
      d.Print(NormalRow(n, entry, envelope, false), true);
      CountScreenRow(state);
    }
  }
  return EndScanTable(state);
}

}  // namespace boxer
