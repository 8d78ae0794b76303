/*
 * Reads, changes and writes WPOST.PAR as a list of text lines, and turns some of those lines into
 * values. A program reads the file into a ParameterList, asks for lines by their kit::param
 * numbers, and may set lines and write the whole file back. Numeric settings pass through
 * WholeNumber and a cap, so an empty or garbled line gives a default and not an error.
 */
#include "kit/params.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace kit {

const std::string& ParameterList::Line(int n) const {
  // Static, so that the reference returned for an absent line outlives the call. A reference to a
  // stored line holds only until SetLine or Append changes the list.
  static const std::string empty;
  if (n < 1 || n > static_cast<int>(lines_.size())) return empty;
  return lines_[n - 1];
}

void ParameterList::SetLine(int n, std::string value) {
  if (n < 1 || n > capacity_) return;
  if (n > static_cast<int>(lines_.size())) lines_.resize(n);
  lines_[n - 1] = std::move(value);
}

void ParameterList::Append(std::string value) {
  if (static_cast<int>(lines_.size()) < capacity_) lines_.push_back(std::move(value));
}

std::string ParameterFilePath(std::string_view systemPath) {
  return std::string(systemPath) + kParameterFileName;
}

ParameterList ReadParameterFile(host::Host& host, std::string_view systemPath, int capacity) {
  ParameterList list(capacity);
  auto file = host.fs.Open(ParameterFilePath(systemPath), host::OpenMode::Input);
  std::string line;
  // Lines past the capacity are read over and ignored.
  while (file->ReadLine(line)) list.Append(line);
  file->Close();
  return list;
}

void CreateParameterFileIfMissing(host::Host& host, std::string_view systemPath) {
  std::string path = ParameterFilePath(systemPath);
  if (host.fs.Exists(path)) {
    // Opening it proves it can be read; nothing is changed.
    host.fs.Open(path, host::OpenMode::Input)->Close();
    return;
  }
  host.fs.WriteFileAtomically(path, "", 0600);
}

void RewriteParameterFile(host::Host& host, std::string_view systemPath, const ParameterList& list,
                          std::string_view systemDrive) {
  std::string contents = std::string(systemDrive) + "\r\n";
  for (int n = 2; n <= kParameterLinesWritten; ++n) contents += list.Line(n) + "\r\n";
  host.fs.WriteFileAtomically(ParameterFilePath(systemPath), contents, 0600);
}

std::string DecodePassword(std::string_view stored, int offset) {
  // The stored text is as long as the password, so both directions get the same shift. With offset
  // 10, "AB" has shift 12 and is stored as codes 77 and 78.
  int shift = static_cast<int>(stored.size()) + offset;
  std::string out;
  for (unsigned char c : stored) {
    int code = c - shift;
    // Below L + K the stored character stands for nothing a user can type; keep it as a
    // character no typed entry holds (0), so it never matches.
    out += static_cast<char>(code < 1 ? 0 : code);
  }
  return out;
}

std::string EncodePassword(std::string_view password, int offset) {
  int shift = static_cast<int>(password.size()) + offset;
  std::string out;
  // Decodes back only while code plus shift is at most 255: 250 + 12 = 262 is stored as 6, which
  // decodes to 0.
  for (unsigned char c : password) out += static_cast<char>((c + shift) & 0xFF);
  return out;
}

bool IsMonochrome(const ParameterList& list) {
  return list.Line(param::kMonochrome) == "YES";
}

namespace {

// The decimal digits of a line, blanks around them allowed; nothing for any other text.
std::optional<long> WholeNumber(std::string_view text) {
  const size_t begin = text.find_first_not_of(' ');
  const size_t end = text.find_last_not_of(' ');
  // A line of blanks only has no digits to cut out, so it must leave before begin is used in
  // substr.
  if (begin == std::string_view::npos) return std::nullopt;
  const std::string_view digits = text.substr(begin, end - begin + 1);
  if (digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  return LeadingNumber(digits);
}

}  // namespace

int RepeatMinutes(const ParameterList& list) {
  const long minutes = WholeNumber(list.Line(param::kRepeatMinutes)).value_or(0);
  // The cap is applied as a long, before the cast: a saturated LONG_MAX becomes 1440 and cannot
  // overflow the int.
  return static_cast<int>(std::min<long>(minutes, kMaxRepeatMinutes));
}

int PurgeKeepDays(const ParameterList& list) {
  // The optional keeps "0" apart from an empty line: the first gives 0 days, the second 30.
  const long days = WholeNumber(list.Line(param::kPurgeKeepDays)).value_or(kDefaultPurgeKeepDays);
  return static_cast<int>(std::min<long>(days, kMaxPurgeKeepDays));
}

std::string NumberText(long value) {
  return value >= 0 ? " " + std::to_string(value) : std::to_string(value);
}

long LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Tested before the multiplication, so that value * 10 + 9 still fits.
    if (value > (LONG_MAX - 9) / 10) return LONG_MAX;  // saturate instead of overflowing
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace kit
