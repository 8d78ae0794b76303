// The repeating check for mail: the moments of the receives that follow a scheduled
// connection, and the note kept across each session (repeat_file.h) so that the main
// program, started again by WPOST, goes back to waiting instead of to its main menu.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wirepost {

// A moment as the clock gives it.
struct Moment {
  std::string date;  // "MM-DD-YYYY"
  std::string time;  // "HH:MM:SS"
  bool operator==(const Moment&) const = default;
};

// Seconds on one continuous count (only differences matter); nothing for a text that names
// no moment (a month 13, February 30, minute 75).
std::optional<long long> SecondsOf(const Moment& moment);
Moment MomentOf(long long seconds);

// The first of base + k * minutes (k = 1, 2, ...) that is later than now. A base or a now
// that names no moment gives now + minutes.
Moment NextRepeat(const Moment& base, int minutes, const Moment& now);

// The kind of session the repeats hold: a send and receive stays one, any other kind is
// followed by receives.
std::string RepeatKind(std::string_view chosen);

// The note kept while a session of the repeating wait runs: the kind of session and the
// moment it was due, "REPEAT AUTO2 01-15-2026 10:00:00".
struct RepeatNote {
  std::string kind;  // "AUTO2" or "AUTO3"
  Moment due;
};
std::string NoteText(const RepeatNote& note);
// Whether the text is meant as a note at all (it starts with "REPEAT "), well formed or not.
bool LooksLikeNote(std::string_view text);
std::optional<RepeatNote> ParseNote(std::string_view text);

}  // namespace wirepost
