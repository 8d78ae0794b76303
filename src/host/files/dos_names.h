// DOS file names: 8.3 names, the characters DOS allows, wildcard patterns, device names.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace host {

std::string ToUpperAscii(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

bool HasWildcards(std::string_view name);

// Whether a name is a DOS 8.3 name (letters of either case): one to eight characters, and an
// optional dot with one to three more, all of them characters DOS allows in a name.
bool FitsDos83(std::string_view name);

// Whether a name may be given to a new file or directory: characters DOS allows, at most
// one dot, not starting with a dot (names starting with a dot are the layer's temporary
// files).
bool IsValidNewName(std::string_view name);

// DOS wildcard matching, as the directory search does it: the name part and the extension are
// matched separately, "?" matches any character (or none at the end of a part) and "*" fills
// the rest of its part with "?". Letters match either case. "." and ".." match only patterns
// whose name and extension are all wildcards.
bool MatchesDosPattern(std::string_view pattern, std::string_view name);

// A pattern made ready for matching many names, as MatchesDosPattern matches them.
class DosPattern {
 public:
  explicit DosPattern(std::string_view pattern);
  bool Matches(std::string_view name) const;

 private:
  std::array<char, 8> name_;
  std::array<char, 3> ext_;
  bool matchesAll_ = false;  // every name and extension is "?": any entry matches
};

// The printer number of "LPTn" or "LPTn:" (any case); nothing for any other name.
std::optional<int> PrinterNumber(std::string_view dosPath);

}  // namespace host
