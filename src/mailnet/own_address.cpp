/*
 * Checks that a line is one mail address, bare or in <> after a name, and splits it into name and
 * address. ParseOwnAddress trims, refuses control characters, then looks for the brackets;
 * IsAddrSpec judges the address and Unquoted the quoted name. A refusal carries only its error, so
 * no half-read name gets out.
 */
#include "mailnet/own_address.h"

namespace mailnet {

namespace {

constexpr std::string_view kSpecials = "<>@,;:\"()[]\\";

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Without the cast, PC characters above 127 could be negative and pass for control characters. A
// TAB counts as one, so the ends are trimmed before this test.
bool HasControl(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) return true;
  return false;
}

// user@host: one "@" with something on both sides, no blank and no sign of mail syntax.
bool IsAddrSpec(std::string_view text) {
  const size_t at = text.find('@');
  if (at == std::string_view::npos || at == 0 || at + 1 == text.size()) return false;
  if (text.find('@', at + 1) != std::string_view::npos || HasControl(text)) return false;
  for (char c : text)
    if (static_cast<unsigned char>(c) > 127 || c == ' ' || c == '\t' ||
        (c != '@' && kSpecials.find(c) != std::string_view::npos))
      return false;
  return true;
}

// The text of a quoted name, its backslash escapes undone; false when the quotes do not close
// at its end.
bool Unquoted(std::string_view quoted, std::string& out) {
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return false;
  for (size_t i = 1; i + 1 < quoted.size(); ++i) {
    char c = quoted[i];
    if (c == '"') return false;
    if (c == '\\') {
      // An escape needs a character before the closing quote: in "Ann\" the backslash takes that
      // quote, leaving the name open.
      if (i + 2 >= quoted.size()) return false;
      c = quoted[++i];
    }
    out += c;
  }
  return true;
}

OwnAddress Refused(std::string error) {
  OwnAddress own;
  own.error = std::move(error);
  return own;
}

}  // namespace

OwnAddress ParseOwnAddress(std::string_view text) {
  text = Trimmed(text);
  OwnAddress own;
  // An empty line comes back without an error, so a caller must look at the address as well.
  if (text.empty()) return own;
  if (HasControl(text)) return Refused("it holds a control character");
  // The last "<" opens the address, since a quoted name may hold one itself.
  const size_t open = text.rfind('<');
  if (open == std::string_view::npos) {
    if (!IsAddrSpec(text)) return Refused("it is no address like you@example.org");
    own.address = std::string(text);
    return own;
  }
  if (text.back() != '>') return Refused("nothing may follow the address in <>");
  const std::string_view address = text.substr(open + 1, text.size() - open - 2);
  if (!IsAddrSpec(address)) return Refused("the part in <> is no address like you@example.org");
  const std::string_view name = Trimmed(text.substr(0, open));
  if (name.starts_with('"')) {
    if (!Unquoted(name, own.name)) return Refused("the quotes around the name do not match");
  } else if (name.find_first_of(kSpecials) != std::string_view::npos) {
    return Refused(std::string(kNameNeedsQuotes));
  } else {
    own.name = std::string(name);
  }
  own.address = std::string(address);
  return own;
}

}  // namespace mailnet
