// In-memory backends for tests: a screen that counts beeps, a keyboard that plays a key
// script, and a clock that moves only when a poll waits.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/terminal/console.h"

namespace host {

// Thrown when a screen keeps polling after its key script has run out, so that a test ends
// instead of hanging.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script ran out") {}
};

class FakeClock : public Clock {
 public:
  FakeClock(std::string date = "01-15-1988", std::string time = "10:30:00");
  std::string Date() const override { return date_; }
  std::string Time() const override;
  void WaitForTick() override { Advance(1); }
  void Set(const std::string& date, const std::string& time);
  void Advance(int seconds);
  long Ticks() const { return ticks_; }  // seconds advanced so far

 private:
  std::string date_;
  long seconds_ = 0;  // seconds since midnight
  long ticks_ = 0;
};

class MemoryScreen : public Screen {
 public:
  void Present(const Display& d) override {
    ++presents;
    if (onPresent) onPresent(d);
  }
  void Beep() override { ++beeps; }
  void AnimationStep(const Display& d) override {
    ++animationSteps;
    if (onAnimationStep) onAnimationStep(d);
  }
  void Suspend() override { ++suspends; }
  void Resume() override { ++resumes; }
  void PrintOnExit(std::string line) override { exitLines.push_back(std::move(line)); }
  int beeps = 0, presents = 0, animationSteps = 0, suspends = 0, resumes = 0;
  std::vector<std::string> exitLines;
  std::function<void(const Display&)> onPresent;        // sees what each Present shows
  std::function<void(const Display&)> onAnimationStep;  // sees every step of a growing box
};

// Keys as ReadKey gives them.
namespace keys {
std::string Extended(int scanCode);
inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";
inline const std::string kTab = "\t";
inline const std::string kBackspace = "\b";
inline const std::string kSpace = " ";
std::string F(int n);  // F1..F10
extern const std::string kUp, kDown, kLeft, kRight, kPgDn, kPgUp, kHome, kEnd, kDel, kAltS;
}  // namespace keys

// Plays a script of keys. A Wait(n) entry makes the next n polls find no key, each moving the
// clock one second. After the script has run out, ReadKey throws ScriptExhausted at once (a
// terminal's read would wait for good, so a wait that is to end at its time cannot use it);
// the reads with a time limit find no key and move the clock, and past a limit of idle polls
// in a row throw ScriptExhausted too.
class ScriptKeyboard : public Keyboard {
 public:
  explicit ScriptKeyboard(FakeClock& clock, int idleLimit = 400);
  std::string ReadKey() override;
  // The next key when one is at the head of the script; a Wait entry counts one poll down
  // without moving the clock; an empty script gives "" without counting as idle.
  std::string PollKey() override;
  // One poll that moves the clock a second when no key is there (also after the script has
  // run out); counted in tickPolls. ReadKeyWithin(n) is n of them.
  std::string ReadKeyOrTick() override;
  ScriptKeyboard& Key(const std::string& key);
  // A key typed once the program waits for one (ReadKey), not while it works: a poll does not
  // find it.
  ScriptKeyboard& KeyWhenAsked(const std::string& key);
  ScriptKeyboard& Type(const std::string& text);  // one key per character
  ScriptKeyboard& Wait(int seconds);
  bool Empty() const { return script_.empty(); }
  int polls = 0;
  int tickPolls = 0;  // the polls that asked to be woken by the clock's next second

 private:
  // One poll: the head key, or a second of waiting.
  std::string Idle();
  struct Entry {
    std::string key;
    int wait = 0;
    bool whenAsked = false;
  };
  FakeClock& clock_;
  std::deque<Entry> script_;
  int idleLimit_;
  int idle_ = 0;
};

}  // namespace host
