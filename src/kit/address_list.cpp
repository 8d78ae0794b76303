/*
 * Shows a list of addresses over the whole screen, lets the user narrow it by typing, and returns
 * the text of an address line with the chosen entry added. PickAddress saves the screen, runs the
 * key loop of ChooseFromList and puts the screen back. The loop keeps its state in one View: a
 * change to the typed text is followed by Narrow, which rebuilds the matches, while Move changes
 * the choice and scrolls. DrawList paints from that state before each key is read. ListedFromUtf8
 * turns UTF-8 entries into the PC character set that the rest works in.
 */
#include "kit/address_list.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "host/text/cp437.h"
#include "kit/keys.h"
#include "kit/screen.h"

namespace kit {

namespace {

// Laid out as the suite's other lists: the title and the heading in yellow over double lines,
// the chosen row in black on white.
constexpr int kFindRow = 3;
constexpr int kFindCol = 7;
constexpr size_t kLongestFind = 40;
constexpr int kHeadingRow = 4;
constexpr int kFirstRow = 6;
constexpr int kRowsShown = 16;
// Sixteen rows from row 6 end on row 21, so the "more below" line is row 22, just above the note's
// rows 23 and 24.
constexpr int kMoreRow = kFirstRow + kRowsShown;
constexpr int kNoteRow = 23;
constexpr size_t kNameWidth = 31;
constexpr char kEsc = 27;

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed: a PC character above 127 can be a negative char, and
  // std::tolower is undefined for negative values other than EOF.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Cuts as well as pads: resize drops whatever lies beyond `width`.
std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// A name goes into an address list quoted when a character in it would end or quote it.
std::string NameForField(std::string_view name) {
  if (name.find_first_of("()<>[]:;@\\,.\"") == std::string_view::npos) return std::string(name);
  std::string quoted = "\"";
  for (char c : name) {
    // Inside the quotes a quote or backslash gets a backslash before it, so the name Al "Bo" Ek
    // becomes "Al \"Bo\" Ek".
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// The whole screen as it was before the list, given back when it closes (not when a failure
// ends the program, whose error screen follows).
struct SavedScreen {
  explicit SavedScreen(host::Display& d)
      : display(d),
        fg(d.Foreground()),
        bg(d.Background()),
        row(d.CursorRow()),
        col(d.CursorCol()),
        cursor(d.CursorVisible()) {
    for (int r = 1; r <= host::kRows; ++r)
      for (int c = 1; c <= host::kCols; ++c) cells[Index(r, c)] = d.At(r, c);
  }
  void Restore() const {
    for (int r = 1; r <= host::kRows; ++r)
      for (int c = 1; c <= host::kCols; ++c) display.At(r, c) = cells[Index(r, c)];
    // Colours and cursor are put back too, since the caller's next output may depend on them as
    // much as on the cells.
    display.SetColour(fg, bg);
    display.Locate(row, col);
    display.ShowCursor(cursor);
  }
  // Rows and columns count from 1, so (1, 1) is cell 0 and (2, 1) is cell kCols.
  static size_t Index(int r, int c) { return static_cast<size_t>((r - 1) * host::kCols + c - 1); }

  host::Display& display;
  std::array<host::Cell, host::kRows * host::kCols> cells;
  host::Ink fg;
  host::Colour bg;
  int row, col;
  bool cursor;
};

// What the key loop remembers between keys. The choice stays within the rows on screen (top <=
// chosen < top + kRowsShown), and with no matches both numbers are 0. `all` is a reference, so the
// caller's vector must outlive the view and keep its order, or the positions in `shown` go stale.
struct View {
  const std::vector<ListedAddress>& all;
  std::string typed;
  std::vector<size_t> shown;  // positions in `all`
  int chosen = 0;             // in `shown`
  int top = 0;                // the first of `shown` on the screen
};

std::string RowText(const ListedAddress& entry) {
  // Cut to 31 before being padded to 32, so a blank parts even the longest name from its address,
  // which starts in column 33.
  std::string name = entry.name.substr(0, kNameWidth);
  return Padded(Padded(name, kNameWidth + 1) + entry.address, host::kCols);
}

// Draws the parts that stay put, so one call before the loop is enough; DrawList repaints the list
// rows, the "more" line and the Find field.
void DrawFrame(host::Host& host) {
  auto& d = host.display;
  d.SetColour(BrightWhite, Black);
  d.Clear();
  PrintAt(host, 1, 1, "ADDRESS BOOK", Yellow, Black);
  PrintAt(host, 2, 1, DoubleRule(79), Yellow, Black);
  PrintAt(host, kFindRow, 1, "Find:", BrightWhite, Black);
  PrintAt(host, kHeadingRow, 1, Padded("Name", kNameWidth + 1) + "Address", Yellow, Black);
  PrintAt(host, kHeadingRow + 1, 1, DoubleRule(79), Yellow, Black);
  PrintAt(host, 25, 1,
          Padded("[ENTER] TAKE IT  [UP/DOWN] [PGUP/PGDN] CHOOSE  TYPE TO FIND", 68) + "[F10] BACK",
          BrightWhite, Black);
}

void DrawList(host::Host& host, const View& view) {
  auto& d = host.display;
  // Blanked first because the new list may be shorter than the one on the screen.
  BlankScreenRect(host, kFirstRow, 1, kMoreRow, host::kCols);
  const int count = static_cast<int>(view.shown.size());
  for (int i = view.top; i < count && i < view.top + kRowsShown; ++i) {
    const bool chosen = i == view.chosen;
    PrintAt(host, kFirstRow + i - view.top, 1,
            RowText(view.all[view.shown[static_cast<size_t>(i)]]), chosen ? Black : BrightWhite,
            chosen ? White : Black);
  }
  // An empty book and a search without a match both leave `shown` empty, so `all` is asked which
  // of the two it is.
  if (count == 0)
    PrintAt(host, kFirstRow, 1,
            view.all.empty() ? "The address book is empty." : "No address holds what you typed.",
            LightCyan, Black);
  else if (view.top + kRowsShown < count)
    PrintAt(host, kMoreRow, 1, "  ... more below", LightCyan, Black);
  // Padding to the full width wipes characters that were taken back. The cursor is placed after
  // all the printing, so that it ends up behind the typed text.
  WriteTextAt(host, Padded(view.typed, kLongestFind), kFindRow, kFindCol, Attribute{Black, White});
  d.Locate(kFindRow, kFindCol + static_cast<int>(view.typed.size()));
  d.ShowCursor(true);
}

// Must follow each change of `typed`. The old choice and scroll position mean nothing in the new
// list, so both return to the first match.
void Narrow(View& view) {
  view.shown = MatchingAddresses(view.all, view.typed);
  view.chosen = 0;
  view.top = 0;
}

// Moves the choice by `step` rows (within the list), keeping it on the screen.
void Move(host::Host& host, View& view, int step) {
  const int count = static_cast<int>(view.shown.size());
  // The inner max keeps the upper bound at 0 for an empty list, as std::clamp is undefined when
  // the upper bound is below the lower. A page step past the end lands on the last row: 20
  // matches, row 10 and a step of 16 give row 19.
  const int next = std::clamp(view.chosen + step, 0, std::max(0, count - 1));
  if (count == 0 || next == view.chosen) {
    host.Beep();
    return;
  }
  view.chosen = next;
  if (view.chosen < view.top) view.top = view.chosen;
  // Scrolls just far enough to make the choice the bottom row: for row 19, top becomes 19 - 16 + 1
  // = 4, and rows 4 to 19 show.
  if (view.chosen >= view.top + kRowsShown) view.top = view.chosen - kRowsShown + 1;
}

// Text beyond two screen rows is dropped. DrawList leaves these rows alone, so a note stays up
// through later keys until another replaces it.
void Note(host::Host& host, std::string_view text) {
  BlankScreenRect(host, kNoteRow, 1, kNoteRow + 1, host::kCols);
  WriteTextAt(host, text.substr(0, 2 * host::kCols), kNoteRow, 1, Attribute{Yellow, Black});
}

}  // namespace

std::optional<ListedAddress> ListedFromUtf8(std::string_view name, std::string_view address) {
  const std::string pcAddress = host::Utf8ToCp437(address);
  // Converting back must give the same bytes; a character the PC set had to replace shows up here
  // as a difference.
  if (pcAddress.empty() || host::Cp437ToUtf8(pcAddress) != address) return std::nullopt;
  ListedAddress entry{host::Utf8ToCp437(name), pcAddress, true};
  for (char& c : entry.name)
    if (static_cast<unsigned char>(c) < 32) c = ' ';  // glyphs of their own, not of the name
  // Compared after control codes became blanks, so a name that held one counts as inexact and
  // FieldWithAddress puts in the address alone.
  entry.nameExact = host::Cp437ToUtf8(entry.name) == name;
  return entry;
}

std::vector<size_t> MatchingAddresses(const std::vector<ListedAddress>& all,
                                      std::string_view typed) {
  const std::string wanted = Lower(typed);
  std::vector<size_t> found;
  // An empty `wanted` is found at the start of any text, which is how typing nothing yields the
  // whole list. Matches keep the order of `all`.
  for (size_t i = 0; i < all.size(); ++i)
    if (Lower(all[i].name).find(wanted) != std::string::npos ||
        Lower(all[i].address).find(wanted) != std::string::npos)
      found.push_back(i);
  return found;
}

std::optional<std::string> FieldWithAddress(std::string_view field, const ListedAddress& entry,
                                            size_t maxLength) {
  std::string before(field);
  while (!before.empty() && before.back() == ' ') before.pop_back();
  if (!before.empty()) before += before.back() == ',' ? " " : ", ";
  std::vector<std::string> forms;
  if (entry.nameExact && !entry.name.empty())
    forms.push_back(NameForField(entry.name) + " <" + entry.address + ">");
  forms.push_back(entry.address);
  // The fuller form comes first and the first that fits wins. With 30 characters before and a
  // limit of 68, a form of 45 is passed over (75) and a bare address of 20 is taken (50).
  for (const std::string& form : forms)
    if (before.size() + form.size() <= maxLength) return before + form;
  return std::nullopt;
}

namespace {

std::optional<std::string> ChooseFromList(host::Host& host, const std::vector<ListedAddress>& all,
                                          std::string_view field, size_t maxLength,
                                          std::string_view note) {
  View view{all, "", {}, 0, 0};
  Narrow(view);
  DrawFrame(host);
  if (!note.empty()) Note(host, note);
  for (;;) {
    DrawList(host, view);
    const std::string key = WaitForKey(host);
    const int scan = ScanCode(key);
    if (IsChar(key, kEsc) || scan == ScanOfF(10)) return std::nullopt;
    if (scan == kScanUp || scan == kScanDown) {
      Move(host, view, scan == kScanUp ? -1 : 1);
    } else if (scan == kScanPgUp || scan == kScanPgDn) {
      Move(host, view, scan == kScanPgUp ? -kRowsShown : kRowsShown);
    } else if (scan == kScanDel) {
      view.typed.clear();
      Narrow(view);
    } else if (IsChar(key, '\r')) {
      // Without a match `chosen` is 0 but `shown` has no element 0, so this test must come before
      // the lookup below.
      if (view.shown.empty()) {
        host.Beep();
        continue;
      }
      const ListedAddress& entry = all[view.shown[static_cast<size_t>(view.chosen)]];
      if (auto text = FieldWithAddress(field, entry, maxLength)) return text;
      host.Beep();
      // The list stays open after a refusal, so a shorter address can be tried.
      Note(host,
           "That address does not fit on this line: choose another, or F10 and use the "
           "next line.");
    } else if (IsChar(key, '\b') || scan == kScanLeft) {
      if (view.typed.empty()) {
        host.Beep();
        continue;
      }
      view.typed.pop_back();
      Narrow(view);
    } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 &&
               view.typed.size() < kLongestFind) {
      view.typed += key;
      Narrow(view);
    } else {
      host.Beep();
    }
  }
}

}  // namespace

std::optional<std::string> PickAddress(host::Host& host, const std::vector<ListedAddress>& all,
                                       std::string_view field, size_t maxLength,
                                       std::string_view note) {
  // Taken before ChooseFromList clears the screen; Restore then runs for a choice and a cancel
  // alike.
  const SavedScreen saved(host.display);
  std::optional<std::string> chosen = ChooseFromList(host, all, field, maxLength, note);
  saved.Restore();
  return chosen;
}

}  // namespace kit
