#include "host/files/dos_names.h"

#include <array>
#include <cctype>
#include <cstring>

namespace host {
namespace {

char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Characters DOS allows in a name part (the dot separates the parts), by byte: a table, as
// every name of every directory listed is checked.
constexpr std::array<bool, 256> kDosNameChars = [] {
  std::array<bool, 256> allowed{};
  for (int c = 0x80; c < 256; ++c) allowed[c] = true;
  for (int c = '0'; c <= '9'; ++c) allowed[c] = true;
  for (int c = 'A'; c <= 'Z'; ++c) allowed[c] = allowed[c - 'A' + 'a'] = true;
  for (char c : std::string_view("!#$%&'()-@^_`{}~")) allowed[static_cast<unsigned char>(c)] = true;
  return allowed;
}();

bool IsDosNameChar(char c) {
  return kDosNameChars[static_cast<unsigned char>(c)];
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

bool FitsDos83(std::string_view name) {
  // One pass, as every entry of every directory listed is checked: 1 to 8 name characters,
  // then perhaps a dot and 1 to 3 more.
  size_t inPart = 0;
  bool inExtension = false;
  for (char c : name) {
    if (c == '.') {
      if (inExtension || inPart == 0) return false;
      inExtension = true;
      inPart = 0;
    } else if (!IsDosNameChar(c) || ++inPart > (inExtension ? 3u : 8u)) {
      return false;
    }
  }
  return inPart > 0;
}

bool IsValidNewName(std::string_view name) {
  const size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  if (base.empty() || !AllDosNameChars(base)) return false;
  if (dot == std::string_view::npos) return true;
  return AllDosNameChars(name.substr(dot + 1));
}

DosPattern::DosPattern(std::string_view pattern) {
  const size_t dot = pattern.find('.');
  name_ = Field<8>(pattern.substr(0, dot));
  ext_ = Field<3>(dot == std::string_view::npos ? std::string_view() : pattern.substr(dot + 1));
  matchesAll_ = name_ == Field<8>("*") && ext_ == Field<3>("*");
}

bool DosPattern::Matches(std::string_view name) const {
  // The directory's own entries have no name DOS could compare but their dots.
  if (matchesAll_ || name == "." || name == "..") return matchesAll_;
  const size_t dot = name.rfind('.');
  const auto nameName = Field<8>(name.substr(0, dot));
  const auto nameExt =
      Field<3>(dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1));
  return FieldMatches(name_, nameName) && FieldMatches(ext_, nameExt);
}

bool MatchesDosPattern(std::string_view pattern, std::string_view name) {
  return DosPattern(pattern).Matches(name);
}

std::optional<int> PrinterNumber(std::string_view dosPath) {
  if (!dosPath.empty() && dosPath.back() == ':') dosPath.remove_suffix(1);
  if (dosPath.size() < 4 || !EqualsIgnoringCase(dosPath.substr(0, 3), "LPT")) return {};
  int n = 0;
  for (char c : dosPath.substr(3)) {
    if (c < '0' || c > '9') return {};
    n = n * 10 + (c - '0');
    if (n > 99) return {};
  }
  return n;
}

}  // namespace host
