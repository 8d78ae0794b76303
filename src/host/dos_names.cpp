/*
 * Holds the DOS rules for file names: which characters and lengths are allowed, how wildcards
 * match, and which names mean a printer. Matching turns both pattern and name into blank-filled
 * upper-case fields of 8 and 3 characters and compares them position by position. Case folding
 * covers ASCII letters only.
 */
#include "host/dos_names.h"

#include <array>
#include <cctype>
#include <cstring>

namespace host {
namespace {

char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Characters DOS allows in a name part (the dot separates the parts).
bool IsDosNameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 0x80) return true;
  if (std::isalnum(u)) return true;
  // strchr also finds the terminating zero of its list, so a zero byte has to be ruled out
  // separately.
  return std::strchr("!#$%&'()-@^_`{}~", c) != nullptr && c != '\0';
}

bool AllDosNameChars(std::string_view part) {
  for (char c : part)
    if (!IsDosNameChar(c)) return false;
  return true;
}

// One part of a name or pattern as the 8- or 3-character field DOS compares: upper case,
// blank filled, "*" expanded into "?" up to the end of the field.
template <size_t N>
std::array<char, N> Field(std::string_view part) {
  std::array<char, N> field;
  field.fill(' ');
  for (size_t i = 0; i < part.size() && i < N; ++i) {
    if (part[i] == '*') {
      for (size_t j = i; j < N; ++j) field[j] = '?';
      break;
    }
    field[i] = UpperAscii(part[i]);
  }
  return field;
}

template <size_t N>
bool FieldMatches(const std::array<char, N>& pattern, const std::array<char, N>& name) {
  // A "?" also matches the blank filling, so "A?" matches "A" as well as "AB".
  for (size_t i = 0; i < N; ++i)
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  return true;
}

}  // namespace

std::string ToUpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

bool HasWildcards(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

// The split is at the first dot, and a dot is no name character, so "A.B.C" fails on its extension
// "B.C". "A." fails too, because its extension is empty.
bool FitsDos83(std::string_view name) {
  const size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  if (base.empty() || base.size() > 8 || !AllDosNameChars(base)) return false;
  if (dot == std::string_view::npos) return true;
  std::string_view ext = name.substr(dot + 1);
  return !ext.empty() && ext.size() <= 3 && AllDosNameChars(ext);
}

// Looser than FitsDos83: parts of any length pass, and so does an empty extension after a dot.
// Wildcards and a second dot are still refused.
bool IsValidNewName(std::string_view name) {
  const size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  if (base.empty() || !AllDosNameChars(base)) return false;
  if (dot == std::string_view::npos) return true;
  return AllDosNameChars(name.substr(dot + 1));
}

// A pattern without a dot has a blank extension: "*" matches "README" but not "README.TXT", while
// "*.*" matches both.
bool MatchesDosPattern(std::string_view pattern, std::string_view name) {
  const size_t pdot = pattern.find('.');
  const auto patternName = Field<8>(pattern.substr(0, pdot));
  const auto patternExt =
      Field<3>(pdot == std::string_view::npos ? std::string_view() : pattern.substr(pdot + 1));
  if (name == "." || name == "..") {
    // The directory's own entries have no name DOS could compare but their dots.
    const auto wild = Field<8>("*");
    // Only a pattern that expands to all question marks, such as "*.*", selects the dot entries.
    return patternName == wild && patternExt == Field<3>("*");
  }
  const size_t ndot = name.rfind('.');
  const auto nameName = Field<8>(name.substr(0, ndot));
  const auto nameExt =
      Field<3>(ndot == std::string_view::npos ? std::string_view() : name.substr(ndot + 1));
  return FieldMatches(patternName, nameName) && FieldMatches(patternExt, nameExt);
}

// "LPT1" and "lpt1:" both give 1; "LPT" alone or "LPT1X" gives nothing.
std::optional<int> PrinterNumber(std::string_view dosPath) {
  if (!dosPath.empty() && dosPath.back() == ':') dosPath.remove_suffix(1);
  if (dosPath.size() < 4 || !EqualsIgnoringCase(dosPath.substr(0, 3), "LPT")) return {};
  int n = 0;
  for (char c : dosPath.substr(3)) {
    if (c < '0' || c > '9') return {};
    n = n * 10 + (c - '0');
    // Stopping above 99 also keeps a long run of digits from overflowing n.
    if (n > 99) return {};
  }
  return n;
}

}  // namespace host
