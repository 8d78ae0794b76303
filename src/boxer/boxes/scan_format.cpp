#include "boxer/boxes/scan_format.h"

#include <algorithm>

namespace boxer {

std::string LeftIn(std::string_view text, int width) {
  std::string field(text.substr(0, std::min<size_t>(text.size(), width)));
  field.resize(width, ' ');
  return field;
}

std::string RightIn(std::string_view text, int width) {
  if (static_cast<int>(text.size()) >= width) return std::string(text);
  return std::string(width - text.size(), ' ') + std::string(text);
}

std::string WithCommas(unsigned long value) {
  std::string digits = std::to_string(value);
  std::string grouped;
  int count = 0;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (count > 0 && count % 3 == 0) grouped.insert(grouped.begin(), ',');
    grouped.insert(grouped.begin(), *it);
    ++count;
  }
  return grouped;
}

std::string TwoDigitFields(int a, int b, int c, char sep) {
  return RightIn(std::to_string(a), 2) + sep + RightIn(std::to_string(b), 2) + sep +
         RightIn(std::to_string(c), 2);
}

std::string RecordDate(const host::DirFields& fields) {
  // From 2000 on the year is 100 or more; its last two digits keep the column's width.
  std::string year = fields.year < 100 ? RightIn(std::to_string(fields.year), 2)
                                       : std::to_string(100 + fields.year % 100).substr(1);
  return RightIn(std::to_string(fields.month), 2) + "/" + RightIn(std::to_string(fields.day), 2) +
         "/" + year;
}

std::string BlankNumber(long n) {
  return n >= 0 ? " " + std::to_string(n) : std::to_string(n);
}

}  // namespace boxer
