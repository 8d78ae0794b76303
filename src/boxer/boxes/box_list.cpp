/*
 * Lists the boxes in numbered columns and asks for one by its number. The directory scan first
 * fills a list, which is then printed page by page, and the number typed is checked against the
 * entry count the scan left. That same number indexes the filing list or the message list,
 * whichever the caller asked to have filled. Declining a further page does not return to the
 * caller but jumps to the box menu.
 */
#include "boxer/boxes/boxes.h"
#include "boxer/boxes/scan_format.h"
#include "kit/fields.h"
#include "kit/help.h"
#include "kit/params.h"
#include "kit/screen.h"
#include "mailstore/boxes.h"
#include "mailstore/display_name.h"

namespace boxer {
namespace {

constexpr int kTopRow = 3;
constexpr int kRowsPerColumn = 20;
constexpr int kPerPage = 60;

// Three columns of 20 rows (columns 1, 25 and 50), 60 boxes to a page.
void ListBoxes(BoxerState& state, bool filingList) {
  auto& host = state.host;
  auto& d = host.display;
  auto& scan = state.scan;
  d.SetColour(kit::BrightWhite, kit::Black);
  for (int n = 1; n <= scan.entryCount; ++n) {
    const std::string& name = filingList ? scan.FilingBoxAt(n) : scan.NameAt(n);
    d.Print(LeftIn(BlankNumber(n), 6) + LeftIn(mailstore::DisplayName(name), 16), true);
    ++scan.linesShown;
    if (scan.linesShown == kPerPage) {
      kit::ListPager pager{kTopRow, scan.linesShown};
      bool more = kit::MorePrompt(host, pager);
      scan.linesShown = pager.linesShown;
      if (!more) {
        host.fs.CloseAll();
        throw GoTo{Screen::BoxMenu};
      }
    }
    // Printing ends the line, so the column must be set again after each box: after box 21 the
    // count is 21 and the next one goes to column 25.
    if (scan.linesShown > 2 * kRowsPerColumn) {
      d.Locate(-1, 50);
    } else if (scan.linesShown > kRowsPerColumn) {
      d.Locate(-1, 25);
    }
    // Runs after the step above so that it wins at 40: that step picks column 25, then this one
    // moves to row 3, column 50.
    if (scan.linesShown == kRowsPerColumn) d.Locate(kTopRow, 25);
    if (scan.linesShown == 2 * kRowsPerColumn) d.Locate(kTopRow, 50);
  }
}

}  // namespace

int BoxList(BoxerState& state, std::string_view prompt, int column, bool filingList) {
  auto& host = state.host;
  auto& scan = state.scan;
  scan.scanTitle = "DIRECTORY OF ALL BOXES";
  scan.linesShown = 0;
  scan.scanPattern = mailstore::BoxesPattern(state.record.dataPath);
  scan.scanMode = ScanKind::Normal;
  scan.filingList = filingList;
  scan.listingBoxes = true;
  ScanDirectory(state);
  // Both flags apply to this scan alone; left on, they would send a later message scan to the
  // filing list and keep its first entries instead of the newest.
  scan.filingList = false;
  scan.listingBoxes = false;
  ListBoxes(state, filingList);

  kit::PrintAt(host, 25, 1, prompt, kit::BrightWhite, kit::Black);
  const std::string entry = kit::ShortEntry(host, column, 4);
  if (entry.empty() || entry == "F10") return 0;
  long n = kit::LeadingNumber(entry);
  // With no boxes the count is 0 and any number is refused. The range check also makes the cast to
  // int lossless.
  if (n < 1 || n > scan.entryCount) return 0;
  return static_cast<int>(n);
}

}  // namespace boxer
