/*
 * The keyboard plays its script from the front and moves the shared clock itself, so a test
 * controls both keys and time without real waiting. ReadKey and ReadKeyOrTick go through Idle,
 * which spends a second when no key is there; PollKey reads the same script but leaves the clock
 * alone. The keyboard holds the clock by reference, so the clock must outlive it.
 */
#include "host/testing/memory_console.h"

#include <cstdio>

namespace host {

FakeClock::FakeClock(std::string date, std::string time) {
  Set(date, time);
}

void FakeClock::Set(const std::string& date, const std::string& time) {
  date_ = date;
  // Fields that sscanf does not reach stay 0, so "10:30" gives 37800 seconds.
  int h = 0, m = 0, s = 0;
  std::sscanf(time.c_str(), "%d:%d:%d", &h, &m, &s);
  seconds_ = h * 3600L + m * 60L + s;
}

std::string FakeClock::Time() const {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", seconds_ / 3600, seconds_ / 60 % 60,
                seconds_ % 60);
  return buf;
}

void FakeClock::Advance(int seconds) {
  // Unlike seconds_, this does not wrap: advancing 2 from 23:59:59 leaves seconds_ at 1 but still
  // adds 2 here.
  ticks_ += seconds;
  seconds_ += seconds;
  // Past midnight the date moves on a day; tests that cross midnight set the date themselves,
  // so only the time wraps here.
  seconds_ %= 86400;
}

namespace keys {
std::string Extended(int scanCode) {
  // The leading NUL is part of the key, so keys must be compared as std::string; as a C string
  // each would look empty.
  return std::string(1, '\0') + static_cast<char>(scanCode);
}
std::string F(int n) {
  // F(1) is scan code 59 and F(10) is 68.
  return Extended(58 + n);
}
const std::string kUp = Extended(72), kDown = Extended(80), kLeft = Extended(75),
                  kRight = Extended(77), kPgDn = Extended(81), kPgUp = Extended(73),
                  kHome = Extended(71), kEnd = Extended(79), kDel = Extended(83),
                  kAltS = Extended(31);
}  // namespace keys

ScriptKeyboard::ScriptKeyboard(FakeClock& clock, int idleLimit)
    : clock_(clock), idleLimit_(idleLimit) {}

ScriptKeyboard& ScriptKeyboard::Key(const std::string& key) {
  script_.push_back({key, 0});
  return *this;
}

ScriptKeyboard& ScriptKeyboard::KeyWhenAsked(const std::string& key) {
  script_.push_back({key, 0, true});
  return *this;
}

ScriptKeyboard& ScriptKeyboard::Type(const std::string& text) {
  for (char c : text) Key(std::string(1, c));
  return *this;
}

ScriptKeyboard& ScriptKeyboard::Wait(int seconds) {
  // A wait of 0 must not enter the script: Idle would take it for a key and return its empty text.
  if (seconds > 0) script_.push_back({"", seconds});
  return *this;
}

std::string ScriptKeyboard::ReadKey() {
  // A terminal's read would wait for good: no key is coming.
  if (script_.empty()) throw ScriptExhausted();
  return Idle();
}

std::string ScriptKeyboard::Idle() {
  ++polls;
  if (!script_.empty()) {
    Entry& head = script_.front();
    if (head.wait == 0) {
      std::string key = head.key;
      script_.pop_front();
      idle_ = 0;
      return key;
    }
    // Wait(3) lasts three polls and is removed by the third, so the fourth finds the key behind
    // it.
    if (--head.wait == 0) script_.pop_front();
    clock_.Advance(1);
    return "";
  }
  // With a limit of 400, the 401st poll in a row on an empty script throws.
  if (++idle_ > idleLimit_) throw ScriptExhausted();
  clock_.Advance(1);
  return "";
}

std::string ScriptKeyboard::ReadKeyOrTick() {
  ++tickPolls;
  return Idle();
}

std::string ScriptKeyboard::PollKey() {
  ++polls;
  if (script_.empty()) return "";
  Entry& head = script_.front();
  // The key stays at the head and holds back everything behind it until Idle takes it.
  if (head.whenAsked) return "";
  if (head.wait == 0) {
    std::string key = head.key;
    script_.pop_front();
    idle_ = 0;
    return key;
  }
  if (--head.wait == 0) script_.pop_front();
  return "";
}

}  // namespace host
