/*
 * Draws framed windows, coloured text and key caps on the host's text display, and waits for keys
 * or the clock. Frames go through WriteTextAt, which writes cells directly, while the Print
 * functions and DrawKeyCap place the cursor first or print where it stands. DrawBox clears flags
 * in the request it is given. Saving and restoring share the display's one buffer, so a second
 * save before the restore overwrites the first.
 */
#include "kit/screen.h"

#include <algorithm>

#include "kit/keys.h"

namespace kit {

namespace {

struct FrameStyle {
  unsigned char topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

// Codes of the PC character set in the field order of FrameStyle; style 2 and numbers without a
// case get the double frame.
FrameStyle StyleOf(int style) {
  switch (style) {
    case 1:
      return {218, 191, 192, 217, 196, 179};
    case 3:
      return {214, 183, 211, 189, 196, 186};
    case 4:
      return {213, 184, 212, 190, 205, 179};
    default:
      return {201, 187, 200, 188, 205, 186};
  }
}

// Draws one frame with its blank interior; the shadow, when asked, goes first so the frame
// covers all of it but a band two columns wide on the left and one row deep below.
void DrawRectangle(host::Host& host, int left, int top, int right, int bottom, Colour fg, Colour bg,
                   int style, bool shadow) {
  const Attribute attribute{fg, bg};
  FrameStyle f = StyleOf(style);
  // Interior width: columns 11 to 69 give 59, and the borders make lines of 61, columns 10 to 70.
  // It becomes a string length, so right must be at least left - 1.
  int n = right - left + 1;
  std::string topLine =
      std::string(1, f.topLeft) + std::string(n, f.horizontal) + std::string(1, f.topRight);
  std::string middle =
      std::string(1, f.vertical) + std::string(n, ' ') + std::string(1, f.vertical);
  std::string bottomLine =
      std::string(1, f.bottomLeft) + std::string(n, f.horizontal) + std::string(1, f.bottomRight);
  if (shadow) {
    // With columns 11 to 69 the shadow spans 8 to 68, leaving 8 and 9 in view beside the frame.
    std::string blanks(right - left + 3, ' ');
    for (int r = top; r <= bottom + 2; ++r)
      WriteTextAt(host, blanks, r, left - 3, Attribute{Black, Black});
  }
  WriteTextAt(host, topLine, top - 1, left - 1, attribute);
  for (int r = top; r <= bottom; ++r) WriteTextAt(host, middle, r, left - 1, attribute);
  WriteTextAt(host, bottomLine, bottom + 1, left - 1, attribute);
}

}  // namespace

void DrawBox(host::Host& host, BoxRequest& box, Program program) {
  int style = program == Program::Boxer ? box.style : 2;
  if (program != Program::Boxer && box.grow) box.shadow = false;
  if (!box.grow) {
    DrawRectangle(host, box.left, box.top, box.right, box.bottom, box.fg, box.bg, style,
                  box.shadow);
    box.shadow = false;
    return;
  }
  // Columns 11 to 69 and rows 6 to 17 give w = 29 and h = 5: growth starts at column 40 and rows
  // 11 to 12, and needs ten steps for the columns but five for the rows. A side that has arrived
  // holds still until the last one does.
  int w = (box.right - box.left) / 2, h = (box.bottom - box.top) / 2;
  int left = box.left + w, right = box.right - w, top = box.top + h, bottom = box.bottom - h;
  for (;;) {
    if (left > box.left) left = std::max(left - 3, box.left);
    if (right < box.right) right = std::min(right + 3, box.right);
    if (top > box.top) --top;
    if (bottom < box.bottom) ++bottom;
    DrawRectangle(host, left, top, right, bottom, box.fg, box.bg, style, box.shadow);
    box.shadow = false;  // drawn at the first, smallest step only
    host.screen.AnimationStep(host.display);
    if (left == box.left && right == box.right && top == box.top && bottom == box.bottom) break;
  }
  box.grow = false;
}

void WriteTextAt(host::Host& host, std::string_view text, int row, int col, Attribute attribute,
                 int /*page*/) {
  if (text.empty()) return;
  host.display.WriteAttr(text, row, col, attribute);
}

void SaveScreenRect(host::Host& host, int top, int left, int bottom, int right) {
  auto& buffer = host.display.SaveBuffer();
  // Cells go in row by row without the rectangle's size, so the restore must name the same
  // rectangle; cells past the buffer's end are dropped.
  size_t i = 0;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right && i < buffer.size(); ++c) buffer[i++] = host.display.At(r, c);
}

void RestoreScreenRect(host::Host& host, int top, int left, int bottom, int right) {
  auto& buffer = host.display.SaveBuffer();
  size_t i = 0;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right && i < buffer.size(); ++c) host.display.At(r, c) = buffer[i++];
}

void BlankScreenRect(host::Host& host, int top, int left, int bottom, int right) {
  host.display.FillRect(top, left, bottom, right, White, Black);
}

void PrintAt(host::Host& host, int row, int col, std::string_view text, Ink fg, Colour bg) {
  host.display.Locate(row, col);
  PrintColoured(host, text, fg, bg);
}

void PrintColoured(host::Host& host, std::string_view text, Ink fg, Colour bg) {
  host.display.SetColour(fg, bg);
  host.display.Print(text);
}

std::vector<std::string> WrapAtBlanks(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  width = std::max<std::size_t>(width, 1);
  do {
    if (text.size() <= width) {
      lines.emplace_back(text);
      break;
    }
    // Searching from index width, not width - 1, lets a blank just after a full line count: "one
    // two three" at width 7 gives "one two" and "three".
    std::size_t cut = text.rfind(' ', width);
    // A blank at index 0 would make an empty line, so the cut falls at the width there too.
    if (cut == std::string_view::npos || cut == 0) cut = width;
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  } while (!text.empty());
  return lines;
}

int PrintWrapped(host::Host& host, int row, int col, std::string_view text, Ink fg, Colour bg) {
  // Column 1 leaves 80 characters, column 70 leaves 11. An empty text still prints one empty line
  // and returns row + 1.
  const std::size_t width =
      static_cast<std::size_t>(host::kCols - std::clamp(col, 1, host::kCols) + 1);
  for (const std::string& line : WrapAtBlanks(text, width)) PrintAt(host, row++, col, line, fg, bg);
  return row;
}

void DrawKeyCap(host::Host& host, int middleRow, int col, std::string_view key,
                std::string_view label, int gap) {
  auto& d = host.display;
  std::string name(key);
  // Pads "F1" to three characters so the right edge lines up with the cap's corners; "F10" fits as
  // it is.
  name.resize(3, ' ');
  d.Locate(middleRow - 1, col);
  d.Print("\xDA\xC4\xC4\xC4\xBF");
  d.Locate(middleRow, col);
  d.Print("\xB3" + name + "\xB3" + std::string(gap, ' ') + std::string(label));
  d.Locate(middleRow + 1, col);
  d.Print("\xC0\xC4\xC4\xC4\xD9");
}

void WaitForSpaceBar(host::Host& host, bool atRow25) {
  if (atRow25) {
    host.display.ShowCursor(false);
    host.display.Locate(25, 1);
  }
  PrintColoured(host, "PRESS ", BrightWhite, Black);
  PrintColoured(host, "SPACE BAR", Black, White);
  PrintColoured(host, " TO CONTINUE.", BrightWhite, Black);
  while (host.ReadKey() != " ") {
  }
}

// Counts changes of the clock's text, not whole periods: the first change may come at once, so n =
// 1 can be very short.
void Pause(host::Host& host, int n) {
  for (int i = 0; i < n; ++i) {
    std::string start = host.clock.Time();
    while (host.clock.Time() == start) host.WaitForTick();
  }
}

std::string WaitForKey(host::Host& host) {
  for (;;) {
    std::string key = host.ReadKey();
    if (!key.empty()) return key;
  }
}

std::string DoubleRule(int n) {
  return std::string(n, '\xCD');
}

}  // namespace kit
