/*
 * Makes the fixed-width fields of the scan rows by appending to a string. AppendLeftIn and
 * AppendRightIn do the padding, the forms that return a string wrap them, and numbers pass through
 * Decimal first. Only the left-aligned form cuts, so a right-aligned value wider than its field
 * pushes the columns after it along.
 */
#include "boxer/boxes/scan_format.h"

#include <algorithm>
#include <charconv>

namespace boxer {
namespace {

// A number's decimal digits, made without a string of their own: every row of a scan
// table formats several.
class Decimal {
 public:
  // The longest 64-bit value takes 20 characters with its sign, so the buffer of 24 cannot run out
  // and the error code is not looked at.
  explicit Decimal(long long value) {
    size_ = static_cast<std::size_t>(std::to_chars(text_, text_ + sizeof text_, value).ptr - text_);
  }
  // The view points into this object. A temporary such as Decimal(a) lasts until the end of the
  // full expression, long enough for the append it is passed to.
  std::string_view View() const { return {text_, size_}; }

 private:
  char text_[24];
  std::size_t size_;
};

}  // namespace

void AppendLeftIn(std::string& row, std::string_view text, int width) {
  // A negative width becomes 0 before the cast; cast as it is, it would ask for an enormous
  // padding.
  const std::size_t field = static_cast<std::size_t>(std::max(width, 0));
  const std::size_t kept = std::min(text.size(), field);
  row += text.substr(0, kept);
  row.append(field - kept, ' ');
}

void AppendRightIn(std::string& row, std::string_view text, int width) {
  // Compared as int, so that a longer text or a negative width adds no padding; the unsigned
  // difference would wrap round.
  if (static_cast<int>(text.size()) < width) row.append(width - text.size(), ' ');
  row += text;
}

std::string LeftIn(std::string_view text, int width) {
  std::string field;
  AppendLeftIn(field, text, width);
  return field;
}

std::string RightIn(std::string_view text, int width) {
  std::string field;
  AppendRightIn(field, text, width);
  return field;
}

std::string WithCommas(unsigned long value) {
  const Decimal decimal(static_cast<long long>(value));
  const std::string_view digits = decimal.View();
  std::string grouped;
  grouped.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before a digit when the digits left, this one included, are a multiple of
    // three: in 1234567 at i = 1 (6 left) and i = 4 (3 left). The test i > 0 keeps 123456 from
    // starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

std::string TwoDigitFields(int a, int b, int c, char sep) {
  std::string fields;
  AppendRightIn(fields, Decimal(a).View(), 2);
  fields += sep;
  AppendRightIn(fields, Decimal(b).View(), 2);
  fields += sep;
  AppendRightIn(fields, Decimal(c).View(), 2);
  return fields;
}

std::string RecordDate(const host::DirFields& fields) {
  std::string date;
  AppendRightIn(date, Decimal(fields.month).View(), 2);
  date += '/';
  AppendRightIn(date, Decimal(fields.day).View(), 2);
  date += '/';
  // From 2000 on the year is 100 or more; its last two digits keep the column's width.
  if (fields.year < 100) {
    AppendRightIn(date, Decimal(fields.year).View(), 2);
  } else {
    // These digits are filled with zeros, not blanks: 105 gives "05" and 100 gives "00".
    const int lastTwo = fields.year % 100;
    date += static_cast<char>('0' + lastTwo / 10);
    date += static_cast<char>('0' + lastTwo % 10);
  }
  return date;
}

std::string BlankNumber(long n) {
  // A negative number has its minus sign where the blank would be, so 5 and -5 both take two
  // characters.
  std::string text(n >= 0 ? " " : "");
  text += Decimal(n).View();
  return text;
}

}  // namespace boxer
