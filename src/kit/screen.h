// The text screen kit: framed windows, direct writes, saving and restoring a rectangle, the
// window clear, key caps, and the common waits.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "kit/program.h"

namespace kit {

// The colours by name: kit::Black .. kit::BrightWhite, and kit::Blinking(colour).
using host::Attribute;
using host::Blinking;
using host::Colour;
using host::Ink;
using enum host::Colour;

// The interior of a framed window and how to draw it, filled by name:
//   kit::BoxRequest window{.left = 11, .top = 6, .right = 69, .bottom = 17, .fg = kit::Yellow};
// The frame lies one cell outside the interior. shadow and grow are one-shot: DrawBox clears
// them once it has acted on them.
struct BoxRequest {
  int left = 2, top = 2, right = 79, bottom = 24;
  Colour fg = BrightWhite, bg = Black;
  int style = 2;  // 1 single, 2 double, 3 double sides, 4 double top and bottom
  bool shadow = false;
  bool grow = false;
};

// Draws the box; a growing box opens from its centre, three columns to each side and one row
// up and down per step. In the main program only style 2 exists and a growing box never has
// a shadow; in the filing program a shadow with growth is drawn at the first step only.
void DrawBox(host::Host& host, BoxRequest& box, Program program);

// Writes the text with one attribute from (row, col), running on into the next row; the
// cursor does not move. An empty text does nothing.
void WriteTextAt(host::Host& host, std::string_view text, int row, int col, Attribute attribute,
                 int page = 0);
// Saves a rectangle into the one save buffer, and copies it back.
void SaveScreenRect(host::Host& host, int top, int left, int bottom, int right);
void RestoreScreenRect(host::Host& host, int top, int left, int bottom, int right);
// Clears a rectangle to blanks in light grey on black; the cursor does not move.
void BlankScreenRect(host::Host& host, int top, int left, int bottom, int right);

// Prints at (row, col) in the given colours; the cursor ends after the text.
void PrintAt(host::Host& host, int row, int col, std::string_view text, Ink fg, Colour bg);
// Prints at the cursor in the given colours.
void PrintColoured(host::Host& host, std::string_view text, Ink fg, Colour bg);
// The text broken at blanks into lines of at most `width` characters (a word longer than a
// line is cut at the width); the blanks at a break are dropped.
std::vector<std::string> WrapAtBlanks(std::string_view text, std::size_t width);
// Prints the text from (row, col), broken at blanks so that no line runs past column 80, a
// line a row. Returns the row after the last line.
int PrintWrapped(host::Host& host, int row, int col, std::string_view text, Ink fg, Colour bg);

// A function-key cap of 3 rows by 5 columns with its label after `gap` blanks on the middle
// row, in the current colours. `key` is "F1".."F10".
void DrawKeyCap(host::Host& host, int middleRow, int col, std::string_view key,
                std::string_view label, int gap = 1);

// "PRESS " "SPACE BAR" " TO CONTINUE." and a wait for Space; other keys are ignored. With
// atRow25 the prompt goes to row 25, column 1 with the cursor hidden; otherwise at the cursor.
void WaitForSpaceBar(host::Host& host, bool atRow25 = true);
// Waits until the time of day has changed n times.
void Pause(host::Host& host, int n);
// Polls until a key is read and returns it.
std::string WaitForKey(host::Host& host);

// The double line of n characters 205.
std::string DoubleRule(int n);

}  // namespace kit
