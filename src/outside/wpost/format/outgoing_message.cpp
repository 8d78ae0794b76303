/*
 * Parses the lines of an outgoing message in one pass, splitting envelope from text. Each label
 * sets a field state that decides what an unlabelled line after it means: another recipient, or
 * the start of the text. The index is shared by two loops, so the second copies, untrimmed, what
 * the first left unread.
 */
#include "outside/wpost/format/outgoing_message.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace wpost {

namespace {

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

// When line starts with label (case-insensitive, colon included), the trimmed rest.
bool StartsWithLabel(std::string_view line, std::string_view label, std::string& value) {
  if (line.size() < label.size()) return false;
  for (size_t i = 0; i < label.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(line[i])) !=
        std::tolower(static_cast<unsigned char>(label[i])))
      return false;
  value = Trim(line.substr(label.size()));
  return true;
}

// What an unlabelled line means: None skips it, To and Cc add a recipient, AfterSubject begins the
// text.
enum class Field { None, To, Cc, AfterSubject };

}  // namespace

OutgoingMessage ReadOutgoingMessage(const std::vector<std::string>& lines) {
  OutgoingMessage m;
  Field field = Field::None;
  size_t i = 0;
  for (; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    std::string value;
    if (StartsWithLabel(line, "Text:", value)) {
      // Text written on the label's own line (after "Text: ") is the first line of text.
      if (!value.empty()) m.text.push_back(line.substr(std::min<size_t>(6, line.size())));
      // Without this step the loop below would copy the label line itself.
      ++i;
      break;
    }
    if (StartsWithLabel(line, "From:", value)) {
      // Unlabelled lines below From: then match no branch and are dropped.
      field = Field::None;
    } else if (StartsWithLabel(line, "To:", value)) {
      field = Field::To;
      if (!value.empty()) m.to.push_back(value);
    } else if (StartsWithLabel(line, "CC:", value)) {
      field = Field::Cc;
      if (!value.empty()) m.cc.push_back(value);
    } else if (StartsWithLabel(line, "Subj:", value)) {
      field = Field::AfterSubject;
      m.subject = value;
    } else if (field == Field::To || field == Field::Cc) {
      std::string more = Trim(line);
      if (!more.empty()) (field == Field::To ? m.to : m.cc).push_back(more);
    } else if (field == Field::AfterSubject) {
      // i is not advanced, so this line, blank or not, becomes the first line of text.
      break;  // no "Text:" line: the text starts here
    }
  }
  for (; i < lines.size(); ++i) m.text.push_back(lines[i]);
  return m;
}

}  // namespace wpost
