/*
 * Shows a numbered list in pages and runs the key loop that ends with a valid number or F10. A
 * page is drawn in full only on entry and after a turn; other keys repaint just the number field.
 * The typed digits live outside the loop, so they survive a page turn, and a number may name an
 * entry on any page. The page belongs to the caller, so a later call can open where this one
 * ended.
 */
#include "outside/utility/pick_list.h"

#include <algorithm>

#include "kit/form_frame.h"
#include "kit/keys.h"
#include "kit/screen.h"

namespace utility {

namespace {

constexpr int kFirstRow = 4;

// Room for any number a list in memory can hold, and more digits than its last number has, so
// that a number past the end is typed whole and refused, never cut to one of its entries.
constexpr size_t kMaxDigits = 9;

// Rounds up: 18 rows make one page, 19 make (19 + 17) / 18 = 2. An empty list still counts as one
// page, which keeps the upper bound of the clamp in PickFromList at 0 or above.
int PageCount(const PickList& list) {
  return std::max(1, static_cast<int>((list.rows.size() + kPickRows - 1) / kPickRows));
}

// Titles and rows are set at fixed places; rows and the note are cut to 79 characters so that none
// runs on into the next line. The prompt is drawn here, the field after it by PickFromList.
void DrawPage(host::Host& host, const PickList& list, int page) {
  auto& d = host.display;
  d.SetColour(kit::BrightWhite, kit::Black);
  d.Clear();
  d.ShowCursor(false);
  kit::PrintAt(host, 1, 1, " " + list.title + " ", kit::Black, kit::White);
  kit::PrintAt(host, 2, 1, list.heading, kit::Yellow, kit::Black);
  kit::PrintAt(host, 3, 1, kit::DoubleRule(79), kit::Yellow, kit::Black);
  const size_t first = static_cast<size_t>(page) * kPickRows;
  for (size_t i = first; i < list.rows.size() && i < first + kPickRows; ++i)
    kit::PrintAt(host, kFirstRow + static_cast<int>(i - first), 1, list.rows[i].substr(0, 79),
                 kit::BrightWhite, kit::Black);
  if (PageCount(list) > 1)
    kit::PrintAt(host, 22, 1,
                 "PAGE " + std::to_string(page + 1) + " OF " + std::to_string(PageCount(list)),
                 kit::LightCyan, kit::Black);
  if (!list.note.empty())
    kit::PrintAt(host, 23, 1, list.note.substr(0, 79), kit::Yellow, kit::Black);
  kit::PrintAt(host, 25, 1,
               kit::KeyLine("[ENTER] TAKE THE NUMBER   [PGDN] [PGUP] PAGES", "[F10] " + list.leave),
               kit::BrightWhite, kit::Black);
  kit::PrintAt(host, 24, 1, list.prompt, kit::BrightWhite, kit::Black);
}

}  // namespace

int PickFromList(host::Host& host, const PickList& list, int& page) {
  auto& d = host.display;
  // The list may have shrunk since the page was kept, so a page that no longer exists becomes the
  // last one.
  page = std::clamp(page, 0, PageCount(list) - 1);
  DrawPage(host, list, page);
  const int fieldCol = static_cast<int>(list.prompt.size()) + 1;
  std::string typed;
  for (;;) {
    // One cell more than the digits allowed, so the cursor still stands in the field after the
    // ninth.
    kit::PaintField(host, 24, fieldCol, static_cast<int>(kMaxDigits) + 1);
    kit::WriteTextAt(host, typed, 24, fieldCol, kit::kFieldAttribute);
    d.Locate(24, fieldCol + static_cast<int>(typed.size()));
    d.ShowCursor(true);
    const std::string key = kit::WaitForKey(host);
    const int scan = kit::ScanCode(key);
    if (scan == kit::ScanOfF(10)) return 0;
    if (scan == kit::kScanPgDn || scan == kit::kScanPgUp) {
      const int next = page + (scan == kit::kScanPgDn ? 1 : -1);
      if (next < 0 || next >= PageCount(list)) {
        host.Beep();
        continue;
      }
      page = next;
      DrawPage(host, list, page);
      continue;
    }
    if (key == "\b") {
      if (typed.empty())
        host.Beep();
      else
        typed.pop_back();
      continue;
    }
    if (key == "\r") {
      // Only digits get into the text, so the conversion cannot fail, and 999,999,999 fits an int
      // as well. An empty field counts as 0 and is refused like any number outside the list.
      const size_t n = typed.empty() ? 0 : std::stoul(typed);  // at most 9 digits
      if (n >= 1 && n <= list.rows.size()) return static_cast<int>(n);
      host.Beep();
      typed.clear();
      continue;
    }
    // A tenth digit fails this test and ends at the beep below, leaving the nine as they are.
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9' && typed.size() < kMaxDigits) {
      typed += key;
      continue;
    }
    host.Beep();
  }
}

}  // namespace utility
