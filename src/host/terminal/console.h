// What a program sees of the monitor, the speaker and the keyboard. The terminal backend and
// the in-memory backend for tests both implement it.
#pragma once

#include <string>

#include "host/terminal/display.h"

namespace host {

class Screen {
 public:
  virtual ~Screen() = default;
  // Makes what the display holds visible now.
  virtual void Present(const Display& display) = 0;
  virtual void Beep() = 0;
  // One step of a growing window: show it, then pause for the animation setting.
  virtual void AnimationStep(const Display& display) = 0;
  // Hands the terminal to a child program and takes it back afterwards.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  // A line (PC characters) to print on the normal screen once the program has given the
  // terminal back, so that the message a program ends on stays readable after it.
  virtual void PrintOnExit(std::string line) = 0;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // "" when no key is waiting, one character, or "\0" followed by the scan code of an
  // extended key. With no key waiting it may block until one arrives, so polling loops idle
  // (the terminal waits for the key; the memory keyboard returns "" while its script waits).
  virtual std::string ReadKey() = 0;
  // As ReadKey, but gives up with "" by the clock's next second at the latest: for the screens
  // that show the time or look again each second. The others must not wake the program each
  // second.
  virtual std::string ReadKeyOrTick() { return ReadKey(); }
  // As ReadKey, but gives up with "" once the clock's seconds have changed `seconds` times
  // (none: as PollKey): for the waits that end at their time without a key. A backend that
  // can only wait for the next second waits for it that many times.
  virtual std::string ReadKeyWithin(int seconds) {
    if (seconds <= 0) return PollKey();
    std::string key;
    for (int i = 0; i < seconds && key.empty(); ++i) key = ReadKeyOrTick();
    return key;
  }
  // As ReadKey, but never waits: "" at once when no key is there. For loops that work between
  // polls (printing a log while watching for F10). A backend that cannot tell falls back to
  // ReadKey.
  virtual std::string PollKey() { return ReadKey(); }
  // Ctrl-C ends the program at once, unless the program asks to have it as the key kCtrlC
  // (to end what it is doing cleanly first).
  virtual void InterruptAsKey(bool asKey) { (void)asKey; }
};

inline constexpr const char* kCtrlC = "\x03";

// The key of something typed that the PC keyboard cannot give: a character the PC character
// set lacks ("€", "日", a combining accent), or a control character inside pasted text. It is
// an extended key no PC key has, so every screen refuses it as a key it does not know (a text
// field with the beep of a full field) and no screen ever takes it for a character.
inline const std::string kUntypableKey = std::string("\0\xff", 2);

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::string Date() const = 0;  // "MM-DD-YYYY"
  virtual std::string Time() const = 0;  // "HH:MM:SS"
  // Blocks until the time text may have changed (about to the next second).
  virtual void WaitForTick() = 0;
};

}  // namespace host
