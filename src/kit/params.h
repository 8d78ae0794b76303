// WPOST.PAR: the installation's settings, one value per line (what each line means is in
// kit/param_schema.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "kit/param_schema.h"

namespace kit {

inline constexpr const char* kParameterFileName = "WPOST.PAR";
inline constexpr int kParameterLinesWritten = 46;
inline constexpr int kParameterLinesKept = 50;  // the most lines a reader keeps

// Lines indexed from 1; a line that is not in the file reads as empty text.
class ParameterList {
 public:
  explicit ParameterList(int capacity = kParameterLinesKept) : capacity_(capacity) {}
  const std::string& Line(int n) const;
  void SetLine(int n, std::string value);
  int Count() const { return static_cast<int>(lines_.size()); }
  int Capacity() const { return capacity_; }
  void Append(std::string value);  // ignored past the capacity

 private:
  int capacity_;
  std::vector<std::string> lines_;
};

// systemPath + "WPOST.PAR".
std::string ParameterFilePath(std::string_view systemPath);
// Reads every line up to the list's capacity (later lines are ignored). Throws DosError.
ParameterList ReadParameterFile(host::Host& host, std::string_view systemPath, int capacity);
// Creates an empty WPOST.PAR (mode 0600) when it is missing; an existing one is untouched.
void CreateParameterFileIfMissing(host::Host& host, std::string_view systemPath);
// Rewrites the file whole and atomically with exactly 46 lines: line 1 systemDrive, lines 2 to
// 46 from the list. Keeps mode 0600.
void RewriteParameterFile(host::Host& host, std::string_view systemPath, const ParameterList& list,
                          std::string_view systemDrive);

// The stored password: each character is the password character's code plus the password's
// length plus the offset K. A stored character below L + K never matches (it decodes to a
// character no typed password holds).
std::string DecodePassword(std::string_view stored, int offset);
std::string EncodePassword(std::string_view password, int offset);

bool IsMonochrome(const ParameterList& list);  // line 46 exactly "YES"

inline constexpr int kMaxRepeatMinutes = 1440;  // a day
inline constexpr int kDefaultPurgeKeepDays = 30;
inline constexpr int kMaxPurgeKeepDays = 3650;
// Line 15 as a number of minutes, 0 (no repeat) when empty or not a number, at most a day.
int RepeatMinutes(const ParameterList& list);
// Line 16 as a number of days: 30 when empty or not a number, at most kMaxPurgeKeepDays. With 0
// a purged message is kept to the end of the day it was purged.
int PurgeKeepDays(const ParameterList& list);

// "MM-DD-YYYY"-style number texts: decimal with one leading blank for values >= 0.
std::string NumberText(long value);
// The value of the decimal digits at the start of text, leading blanks skipped (0 if none).
long LeadingNumber(std::string_view text);

}  // namespace kit
