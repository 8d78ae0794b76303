// F2 of the disk utilities: every box with its message count and size, a page at a time.
#include <cstdio>

#include "kit/errors.h"
#include "kit/help.h"
#include "kit/screen.h"
#include "mailstore/display_name.h"
#include "mailstore/purged_mail.h"
#include "outside/common/notice.h"
#include "outside/utility/box_survey.h"
#include "outside/utility/utility.h"

namespace utility {

namespace {

// The rows between the heading and the key line: 17 lines to a page.
constexpr int kFirstRow = 6, kLastRow = 22;

// The widths 12, 8 and 11 with two gaps of 4 make 39 columns and must match the heading and the
// rules drawn under it. A name longer than 12 is not cut but pushes the numbers right; the buffer
// ends the row at 63 characters.
std::string Row(const std::string& name, long long messages, unsigned long long bytes) {
  char row[64];
  std::snprintf(row, sizeof row, "%-12s    %8lld    %11llu", name.c_str(), messages, bytes);
  return row;
}

// Leaves the cursor on kFirstRow, which ShowBoxTable relies on: its rows are printed from wherever
// the cursor stands.
void DrawHeading(host::Host& host) {
  auto& d = host.display;
  d.SetColour(kit::BrightWhite, kit::Black);
  d.Clear();
  kit::PrintAt(host, 1, 1, kit::DoubleRule(79), kit::BrightWhite, kit::Black);
  kit::PrintAt(host, 2, 28, "  B O X E S   O N   D I S K  ", kit::BrightWhite, kit::Black);
  kit::PrintAt(host, 3, 1, kit::DoubleRule(79), kit::BrightWhite, kit::Black);
  kit::PrintAt(host, 4, 1, "BOX             MESSAGES          BYTES", kit::Yellow, kit::Black);
  kit::PrintAt(host, 5, 1, "------------    --------    -----------", kit::Yellow, kit::Black);
  d.SetColour(kit::BrightWhite, kit::Black);
  d.Locate(kFirstRow, 1);
}

// The purged mail kept for restoring: its message count and size, after the boxes' total.
void PurgedTotals(host::Host& host, const std::string& dataPath, int keepDays, long& messages,
                  unsigned long long& bytes) {
  // Adds to the caller's totals, which must start at zero. ListPurged delivers the whole list
  // before the first message is counted, so when either call throws, both totals are still as they
  // came in.
  try {
    mailstore::ForgetOldPurges(host.fs, dataPath, host.clock.Date(), keepDays);
    for (const mailstore::PurgedMessage& m : mailstore::ListPurged(host.fs, dataPath)) {
      ++messages;
      bytes += m.size;
    }
  } catch (const host::DosError&) {
    // Then none is counted; the boxes are what the table is for.
  }
}

}  // namespace

void ShowBoxTable(host::Host& host, const std::string& dataPath, int keepDays) {
  std::vector<BoxSummary> boxes;
  try {
    boxes = SurveyBoxes(host, dataPath);
  } catch (const host::DosError& error) {
    auto name = kit::ErrorMessage(kit::Program::Wirepost, error.code);
    // A code without a message of its own is shown by its number, as in "ERROR 75".
    outside::ShowNotice(host, "DISK UTILITIES",
                        {"The boxes in " + dataPath + " cannot be listed: " +
                         (name ? *name : "ERROR " + std::to_string(error.code)) + "."});
    return;
  }
  auto& d = host.display;
  DrawHeading(host);
  kit::ListPager pager{kFirstRow, 0};
  long long messages = 0;
  unsigned long long bytes = 0;
  for (const BoxSummary& box : boxes) {
    // Asked before a row is printed, not after, so a list that just fills the page brings no
    // prompt of its own. Row 22 takes the 17th box; the 18th finds the cursor on row 23 and
    // prompts first. A refusal ends the whole table, totals included.
    if (d.CursorRow() > kLastRow && !kit::MorePrompt(host, pager)) return;
    d.Print(Row(mailstore::DisplayName(box.name), box.messages, box.bytes), true);
    messages += box.messages;
    bytes += box.bytes;
  }
  long purged = 0;
  unsigned long long purgedBytes = 0;
  PurgedTotals(host, dataPath, keepDays, purged, purgedBytes);
  // The rule and the two total lines stay together, so the cursor may stand no lower than row 20.
  // After 14 boxes it does, and they take rows 20 to 22; after 15 it is on row 21 and the user is
  // prompted first.
  if (d.CursorRow() > kLastRow - 2 && !kit::MorePrompt(host, pager)) return;
  d.SetColour(kit::Yellow, kit::Black);
  d.Print("------------    --------    -----------", true);
  d.Print(Row(std::to_string(boxes.size()) + " BOXES", messages, bytes), true);
  d.SetColour(kit::LightCyan, kit::Black);
  // Purged mail has its own line and is not part of the boxes' total above. The label is exactly
  // 12 characters, the full width of the name column.
  d.Print(Row("PURGED, KEPT", purged, purgedBytes) + "    (F6 of the disk utilities)", true);
  kit::PrintAt(host, 25, 1, "PRESS ", kit::BrightWhite, kit::Black);
  kit::PrintColoured(host, "SPACE BAR", kit::Black, kit::White);
  kit::PrintColoured(host, " TO RETURN TO PREVIOUS MENU.", kit::BrightWhite, kit::Black);
  d.ShowCursor(false);
  while (host.ReadKey() != " ") {
  }
}

}  // namespace utility
