// A small full-screen program on the terminal backend, for the end-to-end tests of that
// backend and for the idle CPU benchmark. It draws glyphs and colours, shows the date and
// time, and
// names every key it reads on row 24 ("KEY 3: F1").
//
//   term_demo [--border N] [--print TEXT]
//
// Keys: q quits (status 0), b beeps, ! runs a child shell command with the terminal handed
// over, c shows or hides the cursor (at row 20, column 10), w waits for the clock's next
// second (row 23 shows the time before and after), p polls 5000 times without waiting (row
// 22 counts the polls), t waits for a key at most 3 seconds of the clock (row 21: "WITHIN n
// hh:mm:ss hh:mm:ss" and the key's name, or "TIMED OUT"), r shows a storm of random changes, each
// drawn (row 22 says when it is over), E fails with an exception, X aborts. --print prints TEXT and
// ends before the terminal is taken over.
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "host/terminal/terminal_main.h"
#include "support/screen_storm.h"

namespace {

using enum host::Colour;
using host::Blinking;

std::string KeyName(const std::string& key) {
  if (key.size() == 2 && key[0] == '\0') {
    int scan = static_cast<unsigned char>(key[1]);
    if (scan >= 59 && scan <= 68) return "F" + std::to_string(scan - 58);
    switch (scan) {
      case 72:
        return "UP";
      case 75:
        return "LEFT";
      case 77:
        return "RIGHT";
      case 80:
        return "DOWN";
      case 81:
        return "PGDN";
      case 83:
        return "DEL";
      case 31:
        return "ALT-S";
      default:
        return "EXT " + std::to_string(scan);
    }
  }
  switch (key[0]) {
    case '\r':
      return "ENTER";
    case '\t':
      return "TAB";
    case '\b':
      return "BS";
    case '\x1b':
      return "ESC";
    default:
      return "CHAR " + std::to_string(static_cast<unsigned char>(key[0]));
  }
}

void Put(host::Display& d, int row, int col, const std::string& text, host::Ink fg,
         host::Colour bg) {
  d.SetColour(fg, bg);
  d.Locate(row, col);
  d.Print(text);
}

void DrawScreen(host::Display& d) {
  d.SetColour(BrightWhite, Black);
  d.Clear();
  Put(d, 1, 1, " TERM DEMO ", Black, White);
  // A double-line box in yellow on blue, with the glyphs of control codes and shades inside.
  Put(d, 3, 2, "\xC9" + std::string(20, '\xCD') + "\xBB", Yellow, Blue);
  Put(d, 4, 2, "\xBA \x01\x02\x03\x04\x05\x06 \x7F \xB0\xB1\xB2\xDB \x82    \xBA", Yellow, Blue);
  Put(d, 5, 2, "\xC8" + std::string(20, '\xCD') + "\xBC", Yellow, Blue);
  // Every foreground on black (letters A-P), then every background (blanks).
  for (int c = 0; c < 16; ++c) {
    Put(d, 7, 2 + c, std::string(1, static_cast<char>('A' + c)), host::ColourNumber(c), Black);
    d.At(8, 2 + c) = host::Display::MakeCell(' ', White, host::ColourNumber(c));
  }
  Put(d, 9, 2, "BLINK", Blinking(LightCyan), Black);
  Put(d, 25, 1, "q quits  b beeps  ! child  E fails  X aborts", BrightWhite, Black);
}

}  // namespace

int main(int argc, char** argv) {
  int border = 1;
  const char* print = nullptr;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--border") == 0) border = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--print") == 0) print = argv[i + 1];
  }

  return host::RunOnTerminal(argc, argv, [&](host::Host& host) {
    host::Display& display = host.display;
    if (print) {
      display.Print(print);
      return 0;
    }
    display.SetBorder(host::ColourNumber(border));
    DrawScreen(display);
    int count = 0;
    for (;;) {
      Put(display, 1, 60, host.clock.Date(), BrightWhite, Black);
      Put(display, 1, 71, host.clock.Time(), BrightWhite, Black);
      if (display.CursorVisible()) display.Locate(20, 10);
      std::string key = host.ReadKeyOrTick();  // the clock moves on each second
      if (key.empty()) continue;
      ++count;
      display.FillRect(24, 1, 24, 80, BrightWhite, Black);
      Put(display, 24, 1, "KEY " + std::to_string(count) + ": " + KeyName(key), BrightWhite, Black);
      if (key == "q") return 0;
      if (key == "b") host.Beep();
      if (key == "!") host.programs.ShellCommand({"/bin/sh", "-c", "echo CHILD RAN; read line"});
      if (key == "E") throw std::runtime_error("the demo failed on purpose");
      if (key == "X") std::abort();
      if (key == "c") display.ShowCursor(!display.CursorVisible());
      if (key == "p") {
        int polls = 0;
        while (polls < 5000 && host.keyboard.PollKey().empty()) ++polls;
        Put(display, 22, 1, "POLLED " + std::to_string(polls), BrightWhite, Black);
      }
      if (key == "r") {
        display.SetColour(White, Black);
        display.Clear();
        std::mt19937 random(testing_support::storm::kSeed);
        for (int i = 0; i < testing_support::storm::kChanges; ++i) {
          testing_support::storm::Change(display, random);
          host.screen.Present(display);
        }
        Put(display, 22, 1, "STORM OVER", BrightWhite, Black);
      }
      if (key == "t") {
        std::string before = host.clock.Time();
        Put(display, 21, 1, "WAITING " + std::to_string(count) + std::string(40, ' '), BrightWhite,
            Black);
        std::string within = host.ReadKeyWithin(3);
        Put(display, 21, 1,
            "WITHIN " + std::to_string(count) + " " + before + " " + host.clock.Time() + " " +
                (within.empty() ? "TIMED OUT" : KeyName(within)),
            BrightWhite, Black);
      }
      if (key == "w") {
        std::string before = host.clock.Time();
        host.WaitForTick();
        Put(display, 23, 1,
            "TICK " + std::to_string(count) + " " + before + " " + host.clock.Time(), BrightWhite,
            Black);
      }
      // A visible cursor waits at row 20, column 10, as in a typing field.
      if (display.CursorVisible()) display.Locate(20, 10);
    }
  });
}
