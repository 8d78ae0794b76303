/*
 * Shows a log page by page below fixed headings. ShowLog reads the records, ShowRecord prints them
 * from the cursor on, and PagePrompt steps in when a page is full. The display's cursor is the
 * only record of how far the page is filled, so whatever prints between records has to put it
 * back.
 */
#include <string>

#include "kit/keys.h"
#include "kit/screen.h"
#include "wirepost/logs.h"

namespace wirepost {

namespace {

// Records fill rows 6 to 22. The status log has a single heading row, which leaves row 5 blank, so
// both logs can start here.
constexpr int kFirstRecordRow = 6;
constexpr int kPageEndRow = 23;  // a record that reaches this row ends the page

void DrawHeadings(WirepostState& state, Log log) {
  auto& host = state.host;
  auto& d = host.display;
  d.SetColour(kit::BrightWhite, kit::Black);
  d.SetBorder(kit::Black);
  d.Clear();
  kit::PrintAt(host, 1, 1, kit::DoubleRule(79), kit::BrightWhite, kit::Black);
  if (log == Log::Activity) {
    kit::PrintAt(host, 2, 23, "  A C T I V I T Y     L O G   ", kit::BrightWhite, kit::Black);
  } else {
    kit::PrintAt(host, 2, 26, "  S T A T U S    L O G   ", kit::BrightWhite, kit::Black);
  }
  kit::PrintAt(host, 3, 1, kit::DoubleRule(79), kit::BrightWhite, kit::Black);
  if (log == Log::Activity) {
    kit::PrintAt(host, 4, 1,
                 "SYSTEM NAME      DATE       TIME     CAP. NAME                  ACTIVITY",
                 kit::Yellow, kit::Black);
    kit::PrintAt(host, 5, 1,
                 "-----------   ----------  --------   ----------            "
                 "--------------------",
                 kit::Yellow, kit::Black);
  } else {
    kit::PrintAt(host, 4, 1, "Seq     Date/Time           Subject                    Msg",
                 kit::Brown, kit::Black);
  }
  d.SetColour(kit::BrightWhite, kit::Black);
}

// The page prompt: Space shows the next page, F10 leaves the log; other keys do nothing.
void PagePrompt(WirepostState& state) {
  auto& host = state.host;
  kit::PrintAt(host, 25, 1, "More...", kit::Blinking(kit::LightCyan), kit::Black);
  kit::PrintColoured(host, "            Press ", kit::BrightWhite, kit::Black);
  kit::PrintColoured(host, "SPACE BAR", kit::Black, kit::White);
  kit::PrintColoured(host, " to continue, or Press ", kit::BrightWhite, kit::Black);
  kit::PrintColoured(host, "F10", kit::Black, kit::White);
  kit::PrintColoured(host, " to Quit.", kit::BrightWhite, kit::Black);
  for (;;) {
    std::string key = host.ReadKey();
    if (kit::IsFunctionKey(key, 10)) {
      host.fs.CloseAll();
      host.display.Clear();
      // Thrown because the prompt sits inside the loops of ShowRecord and ShowLog, both of which
      // have to be abandoned.
      throw GoTo{Screen::LogMenu};
    }
    if (key == " ") break;
  }
  // Clears from the first record row down to the prompt on row 25 and leaves the headings
  // standing.
  kit::BlankScreenRect(host, kFirstRecordRow, 1, 25, 80);
  // ShowRecord goes on printing from here, perhaps in the middle of a record.
  host.display.Locate(kFirstRecordRow, 1);
  host.display.SetColour(kit::BrightWhite, kit::Black);
}

// A record runs on from the cursor; one longer than the rest of the page is shown a row at a
// time, so that it never scrolls the headings away.
void ShowRecord(WirepostState& state, const std::string& record) {
  auto& d = state.host.display;
  size_t at = 0;
  // An empty record prints nothing and leaves the cursor where it is.
  while (at < record.size()) {
    // What is left of the current row, counting the cursor's own column: with 80 columns and the
    // cursor in column 75, six characters. A shorter remainder is printed whole, since substr
    // stops at the end.
    size_t piece = static_cast<size_t>(host::kCols - d.CursorCol() + 1);
    d.Print(std::string_view(record).substr(at, piece));
    at += piece;
    // Checked after each piece, so a long record can be split over pages. The prompt also comes
    // when the log ends exactly here.
    if (d.CursorRow() >= kPageEndRow) PagePrompt(state);
  }
}

}  // namespace

Screen ShowLog(WirepostState& state, Log log) {
  auto& host = state.host;
  DrawHeadings(state, log);
  auto file = OpenLog(state, log, false);
  host.display.Locate(kFirstRecordRow, 1);
  std::string record;
  // OpenLog has moved no text, but the cursor was set after it so that the first record starts
  // under the headings.
  while (AtLocation(Location::ReadLog, [&] { return file->ReadLine(record); }))
    ShowRecord(state, record);
  kit::PrintAt(host, 25, 1, "PRESS ", kit::BrightWhite, kit::Black);
  kit::PrintColoured(host, "SPACE BAR", kit::Black, kit::White);
  kit::PrintColoured(host, " TO RETURN TO PREVIOUS MENU.", kit::BrightWhite, kit::Black);
  // Holds the last page until Space is pressed; other keys, F10 among them, are dropped.
  while (host.ReadKey() != " ") {
  }
  file->Close();
  host.display.Clear();
  return Screen::LogMenu;
}

}  // namespace wirepost
