/*
 * Reads and writes the labelled lines at the head of a message file. FieldLines spreads a list of
 * values over lines that end in a comma when more follow, and EndsWithComma is the matching test
 * when reading.
 */
#include "mailstore/envelope.h"

namespace mailstore {

namespace {
constexpr std::size_t kValueColumn = 9;
}

bool HasLabel(std::string_view line, std::string_view label) {
  return line.find(label) != std::string_view::npos;
}

std::string LabelValue(std::string_view line, std::size_t width) {
  if (line.size() < kValueColumn) return "";
  return std::string(line.substr(kValueColumn - 1, width));
}

std::string EnvelopeLine(std::string_view label, std::string_view value) {
  std::string line(label);
  line += value;
  return line;
}

std::vector<std::string> FieldLines(std::string_view label, const std::vector<std::string>& values,
                                    std::size_t width) {
  std::vector<std::string> lines{std::string(label)};
  bool lineHasValue = false;
  for (size_t i = 0; i < values.size(); ++i) {
    const std::string& value = values[i];
    bool last = i + 1 == values.size();
    std::string& line = lines.back();
    // Room needed: the separator ", " before the value and "," after it unless it is the last.
    size_t needed = (lineHasValue ? 2 : 0) + value.size() + (last ? 0 : 1);
    // With width 20, "To:     ANNA, BERT" has 18 characters; a final CARL needs 6 more, so the
    // line gets its comma and CARL starts the next. Counting the comma beforehand keeps it within
    // the width.
    if (lineHasValue && line.size() + needed > width) {
      line += ",";
      lines.emplace_back();
      lineHasValue = false;
    }
    // The code uses lines.back() from here on because emplace_back may have moved the strings,
    // leaving the reference line invalid.
    if (lineHasValue) lines.back() += ", ";
    lines.back() += value;
    lineHasValue = true;
  }
  return lines;
}

bool EndsWithComma(std::string_view line) {
  return line.ends_with(",") || line.ends_with(", ");
}

std::string_view WithoutCommaBlank(std::string_view line) {
  if (line.ends_with(", ")) line.remove_suffix(1);
  return line;
}

}  // namespace mailstore
