#include "mailstore/message_parts.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "mailstore/envelope.h"

namespace mailstore {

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

// A label as it is looked for here: without the blanks after its colon.
constexpr std::string_view Bare(std::string_view mark) {
  return mark.substr(0, mark.find(':') + 1);
}

enum class Field { None, To, Cc, AfterSubject };

}  // namespace

MessageParts ReadMessageParts(const std::vector<std::string>& lines) {
  MessageParts m;
  Field field = Field::None;
  size_t i = 0;
  for (; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    std::string value;
    if (StartsWithLabel(line, Bare(kTextLine), value)) {
      // Text written on the label's own line (after "Text: ") is the first line of text.
      if (!value.empty()) m.text.push_back(line.substr(std::min(kTextLine.size(), line.size())));
      ++i;
      break;
    }
    if (StartsWithLabel(line, Bare(kFromMark), value)) {
      field = Field::None;
    } else if (StartsWithLabel(line, Bare(kToMark), value)) {
      field = Field::To;
      if (!value.empty()) m.to.push_back(value);
    } else if (StartsWithLabel(line, Bare(kCcMark), value)) {
      field = Field::Cc;
      if (!value.empty()) m.cc.push_back(value);
    } else if (StartsWithLabel(line, Bare(kSubjMark), value)) {
      field = Field::AfterSubject;
      m.subject = value;
    } else if (field == Field::To || field == Field::Cc) {
      std::string more = Trim(line);
      if (!more.empty()) (field == Field::To ? m.to : m.cc).push_back(more);
    } else if (field == Field::AfterSubject) {
      break;  // no "Text:" line: the text starts here
    }
  }
  for (; i < lines.size(); ++i) m.text.push_back(lines[i]);
  return m;
}

}  // namespace mailstore
