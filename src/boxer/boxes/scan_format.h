// Field formats shared by the filename-scan and normal-scan rows.
#pragma once

#include <string>
#include <string_view>

#include "host/files/dosfs.h"

namespace boxer {

// text left-aligned in a field of width, longer text cut.
std::string LeftIn(std::string_view text, int width);
// text right-aligned in a field of width; longer text is kept whole.
std::string RightIn(std::string_view text, int width);
// The same fields added to the end of a row.
void AppendLeftIn(std::string& row, std::string_view text, int width);
void AppendRightIn(std::string& row, std::string_view text, int width);
// The number with a comma between groups of three digits ("1,234,567").
std::string WithCommas(unsigned long value);
// Three numbers, each right-aligned in 2 positions with blank fill, joined by sep
// ("12/31/99", " 9: 7:30").
std::string TwoDigitFields(int a, int b, int c, char sep);
// "MM/DD/YY" of a search record, each part right-aligned in 2 positions with blank fill.
std::string RecordDate(const host::DirFields& fields);
// " n": the number as decimal text with one leading blank.
std::string BlankNumber(long n);

}  // namespace boxer
