// The bundle of host services a program runs on: one display and the backends behind it.
// A program builds it once in main(); a test builds one in memory.
#pragma once

#include <string>

#include "host/files/dosfs.h"
#include "host/process/programs.h"
#include "host/settings.h"
#include "host/terminal/console.h"
#include "host/terminal/display.h"

namespace host {

struct Host {
  Display& display;
  Screen& screen;
  Keyboard& keyboard;
  Clock& clock;
  DosFs& fs;
  Programs& programs;
  const Settings& settings;

  std::string ReadKey() { return keyboard.ReadKey(); }
  std::string ReadKeyOrTick() { return keyboard.ReadKeyOrTick(); }
  std::string ReadKeyWithin(int seconds) { return keyboard.ReadKeyWithin(seconds); }
  void Beep() {
    if (settings.beep) screen.Beep();
  }
  // Shows the display and waits for the clock's next second.
  void WaitForTick() {
    screen.Present(display);
    clock.WaitForTick();
  }
};

}  // namespace host
