/*
 * Works out when the next session of the repeating check falls due, and turns the note about the
 * last one into text and back. Date arithmetic goes through SecondsOf and MomentOf, which convert
 * between clock texts and a count of seconds from the start of 1970. SecondsOf is also the
 * validity test: ParseNote refuses a note whose moment it cannot read.
 */
#include "wirepost/repeat_schedule.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace wirepost {

namespace {

constexpr std::string_view kNotePrefix = "REPEAT ";

// The number the digits at [at, at + count) give, or -1 when one of them is not a digit.
int Digits(const std::string& text, size_t at, size_t count) {
  if (text.size() < at + count) return -1;
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Runs of spaces give no empty words, since a word is kept only when end lies past at.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) words.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

}  // namespace

std::optional<long long> SecondsOf(const Moment& moment) {
  using namespace std::chrono;
  const std::string& d = moment.date;
  const std::string& t = moment.time;
  if (d.size() != 10 || d[2] != '-' || d[5] != '-' || t.size() != 8 || t[2] != ':' || t[5] != ':')
    return std::nullopt;
  const int month = Digits(d, 0, 2), day = Digits(d, 3, 2), yearNumber = Digits(d, 6, 4);
  const int hour = Digits(t, 0, 2), minute = Digits(t, 3, 2), second = Digits(t, 6, 2);
  // Digits gives -1 for a bad field; month and day must be refused here, before the casts to
  // unsigned.
  if (month < 0 || day < 0 || yearNumber < 0 || hour < 0 || hour > 23 || minute < 0 ||
      minute > 59 || second < 0 || second > 59)
    return std::nullopt;
  const year_month_day date{year{yearNumber}, std::chrono::month{static_cast<unsigned>(month)},
                            std::chrono::day{static_cast<unsigned>(day)}};
  if (!date.ok()) return std::nullopt;
  const long long days = sys_days{date}.time_since_epoch().count();
  return days * 86400 + hour * 3600 + minute * 60 + second;
}

Moment MomentOf(long long seconds) {
  using namespace std::chrono;
  long long days = seconds / 86400, rest = seconds % 86400;
  // Division rounds toward zero, so a moment before 1970 leaves a negative rest: -1 becomes day -1
  // with 86399 seconds, 12-31-1969 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  const year_month_day date{sys_days{std::chrono::days{days}}};
  char dateText[16], timeText[16];
  std::snprintf(dateText, sizeof dateText, "%02u-%02u-%04d", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(date.year()));
  std::snprintf(timeText, sizeof timeText, "%02lld:%02lld:%02lld", rest / 3600, rest / 60 % 60,
                rest % 60);
  return {dateText, timeText};
}

Moment NextRepeat(const Moment& base, int minutes, const Moment& now) {
  // At least one minute, so the division below never divides by zero.
  const long long step = 60LL * std::max(minutes, 1);
  const std::optional<long long> nowSeconds = SecondsOf(now);
  const std::optional<long long> baseSeconds = SecondsOf(base);
  if (!nowSeconds) return now;
  if (!baseSeconds) return MomentOf(*nowSeconds + step);
  // A session that took longer than the interval skips the receives it missed.
  const long long behind = *nowSeconds - *baseSeconds;
  // The repeats stay on the grid set by base. With base 10:00:00, 30 minutes and now 11:10:00,
  // behind is 4200 and step 1800, so steps is 3 and the result 11:30:00. A now exactly on the grid
  // moves on to the next point.
  const long long steps = behind < 0 ? 1 : behind / step + 1;
  return MomentOf(*baseSeconds + steps * step);
}

std::string RepeatKind(std::string_view chosen) {
  return chosen == "AUTO3" ? "AUTO3" : "AUTO2";
}

std::string NoteText(const RepeatNote& note) {
  return std::string(kNotePrefix) + note.kind + " " + note.due.date + " " + note.due.time;
}

bool LooksLikeNote(std::string_view text) {
  return text.starts_with(kNotePrefix);
}

std::optional<RepeatNote> ParseNote(std::string_view text) {
  if (!LooksLikeNote(text)) return std::nullopt;
  const std::vector<std::string> words = Words(text);
  // Exactly prefix, kind, date and time, as NoteText writes them.
  if (words.size() != 4 || (words[1] != "AUTO2" && words[1] != "AUTO3")) return std::nullopt;
  RepeatNote note{words[1], {words[2], words[3]}};
  if (!SecondsOf(note.due)) return std::nullopt;
  return note;
}

}  // namespace wirepost
