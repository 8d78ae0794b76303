// The user's own mail address as WPOST.PAR keeps it (line 6): a bare address
// "you@example.org", or a name with it, "Ann Lee <you@example.org>" or, for a name holding
// signs such as a comma, a quoted one: "\"Lee, Ann\" <you@example.org>". The communications
// program reads the line with the mail library's own parser; this small check lets the
// configuration form refuse, before saving, what that parser would not take as one mailbox.
#pragma once

#include <string>
#include <string_view>

namespace mailnet {

struct OwnAddress {
  std::string name;     // as typed (PC characters), without quotes; may be empty
  std::string address;  // user@host
  std::string error;    // why the text is no address of that form; empty when it is one
};

// The error of an unquoted name holding a sign of mail syntax.
inline constexpr std::string_view kNameNeedsQuotes =
    "a name with signs such as a comma goes in quotes";

// Reads the line (blanks at either end do not count). The name may hold any character of
// the PC set but control characters; unquoted, it is words without the signs of mail syntax
// ("<>@,;:\"()[]\\"), so that "Lee, Ann <you@example.org>" (which reads as two addresses) is
// refused with a word on the quotes.
OwnAddress ParseOwnAddress(std::string_view text);

}  // namespace mailnet
