#include "outside/wpost/format/box_text.h"

namespace wpost {

std::vector<std::string> FieldLines(std::string_view label,
                                    const std::vector<std::string>& values) {
  std::vector<std::string> lines{std::string(label)};
  bool lineHasValue = false;
  for (size_t i = 0; i < values.size(); ++i) {
    const std::string& value = values[i];
    bool last = i + 1 == values.size();
    std::string& line = lines.back();
    // Room needed: the separator ", " before the value and "," after it unless it is the last.
    size_t needed = (lineHasValue ? 2 : 0) + value.size() + (last ? 0 : 1);
    if (lineHasValue && line.size() + needed > kBoxLineWidth) {
      line += ",";
      lines.emplace_back();
      lineHasValue = false;
    }
    if (lineHasValue) lines.back() += ", ";
    lines.back() += value;
    lineHasValue = true;
  }
  return lines;
}

std::vector<std::string> WrapLine(std::string_view line, size_t width) {
  std::vector<std::string> out;
  while (line.size() > width) {
    size_t cut = line.rfind(' ', width);
    if (cut == std::string_view::npos || cut == 0) {
      out.emplace_back(line.substr(0, width));
      line.remove_prefix(width);
    } else {
      out.emplace_back(line.substr(0, cut));
      line.remove_prefix(cut + 1);
    }
  }
  out.emplace_back(line);
  return out;
}

std::string VisibleLine(std::string_view line, bool* hadNul) {
  std::string out;
  out.reserve(line.size());
  for (char c : line) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '\t') {
      out.append(8 - out.size() % 8, ' ');
    } else if (u < 0x20 || u == 0x7F) {
      if (u == 0 && hadNul) *hadNul = true;
      out += '?';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace wpost
