/*
 * Tells from the header block whether bytes are a mail, giving the reason when they are not.
 * NotAMail walks the lines up to the first empty one; each must be a field or the continuation of
 * one, and one known field name is enough.
 */
#include "outside/wpost/archive/mail_check.h"

#include <cctype>

namespace wpost {

namespace {

// The field's name in small letters, or empty when the line is no header field.
std::string FieldName(std::string_view line) {
  const size_t colon = line.find(':');
  if (colon == 0 || colon == std::string_view::npos) return "";
  std::string name;
  for (char c : line.substr(0, colon)) {
    const auto u = static_cast<unsigned char>(c);
    // A space, a control character or a byte beyond ASCII before the colon rules the line out, so
    // "Dear Sir: hello" is no field.
    if (u <= 32 || u >= 127) return "";
    name += static_cast<char>(std::tolower(u));
  }
  return name;
}

bool IsMailField(const std::string& name) {
  for (const char* known : {"from", "to", "cc", "subject", "date", "message-id", "received",
                            "sender", "return-path", "mime-version"})
    if (name == known) return true;
  return false;
}

}  // namespace

std::string NotAMail(std::string_view header, long long size) {
  if (size == 0) return "it is empty";
  if (header.find('\0') != std::string_view::npos) return "it holds binary data, not a mail";
  bool first = true, known = false;
  for (size_t at = 0; at < header.size();) {
    size_t end = header.find('\n', at);
    if (end == std::string_view::npos) end = header.size();
    std::string_view line = header.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at = end + 1;
    if (line.empty()) break;
    if (line[0] == ' ' || line[0] == '\t') {
      // A folded line needs a field before it to continue.
      if (first) return "it has no header lines, so it is no mail";
      continue;  // a folded field goes on
    }
    const std::string name = FieldName(line);
    if (name.empty()) return "it has no header lines, so it is no mail";
    known |= IsMailField(name);
    first = false;
  }
  if (first) return "it has no header lines, so it is no mail";
  // Text such as "Note: buy milk" has the form of a header but no known field, and is refused
  // here.
  if (!known) return "its header has none of From, To, Subject or Date, so it is no mail";
  return "";
}

}  // namespace wpost
