// Random changes of a display of the kinds the screens make (windows, texts, the reader's
// scrolling page, whole screens anew, the border, the cursor, single cells), the same for a
// seed wherever they are made: term_demo shows them in a terminal and the end-to-end test makes
// them again in memory to know what the terminal must show; the painter's test paints them.
#pragma once

#include <algorithm>
#include <random>
#include <string>

#include "host/terminal/display.h"

namespace testing_support::storm {

// The storm term_demo shows for "r", on a display cleared in 7 on 0.
inline constexpr unsigned kSeed = 2026;
inline constexpr int kChanges = 300;

// Text lines of varied length, as the reader shows them.
inline std::string TextLine(std::mt19937& random) {
  static const char* const kWords[] = {"the",   "invoice", "arrived",  "yesterday", "please",
                                       "check", "figures", "\xB3\xCD", "noon",      "regards"};
  std::string line;
  const size_t length = random() % 70;
  while (line.size() < length) line += std::string(kWords[random() % 10]) + " ";
  return line.substr(0, std::min<size_t>(line.size(), 78));
}

// One random change of the kinds the screens make.
inline void Change(host::Display& d, std::mt19937& random) {
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto colour = [](int n) { return host::ColourNumber(n); };
  auto ink = [](int n) { return host::Ink(host::ColourNumber(n), n >= 16); };  // 16-31 blink
  switch (pick(8)) {
    case 0: {  // a window: a filled rectangle in some colours
      const int top = 1 + pick(25), left = 1 + pick(80);
      d.FillRect(top, left, std::min(25, top + pick(12)), std::min(80, left + pick(60)),
                 colour(pick(16)), colour(pick(8)));
      break;
    }
    case 1:  // a text with one attribute, blinking sometimes
      d.WriteAttr(TextLine(random), 1 + pick(25), 1 + pick(80), host::AttributeOfByte(pick(256)));
      break;
    case 2: {  // the reader's page: lines printed at the foot of rows 1-24, which scroll
      d.SetPrintWindow(1, 24);
      d.SetColour(host::Colour::BrightWhite, host::Colour::Black);
      d.Locate(24, 1);
      for (int i = pick(20); i > 0; --i) d.Print(TextLine(random), true);
      d.SetPrintWindow(1, 25);
      break;
    }
    case 3:  // the whole screen anew
      d.SetColour(colour(pick(16)), colour(pick(8)));
      d.Clear();
      break;
    case 4:
      d.SetBorder(colour(pick(16)));
      break;
    case 5:
      d.ShowCursor(pick(2) == 0);
      d.Locate(1 + pick(25), 1 + pick(80));
      break;
    case 6: {  // a row cleared to black
      const int row = 1 + pick(25);
      d.FillRect(row, 1, row, 80, host::Colour::White, host::Colour::Black);
      break;
    }
    default:  // a few cells
      for (int i = pick(5); i >= 0; --i)
        d.At(1 + pick(25), 1 + pick(80)) = host::Display::MakeCell(
            static_cast<unsigned char>(pick(256)), ink(pick(32)), colour(pick(8)));
      break;
  }
}

}  // namespace testing_support::storm
