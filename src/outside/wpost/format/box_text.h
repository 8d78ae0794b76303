// Lines of a message in the box format: envelope fields spread over continuation lines, and
// text wrapped to the screen's width.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wpost {

inline constexpr size_t kBoxLineWidth = 79;

// The label ("To:     ", eight characters) and the values (addresses) of one field, written as
// the filing program reads them back: the first line after the label, further lines from
// column 1, each line but the last ending with ",". Values are never split; a value too long
// for any line stands alone on its line. No values give the label alone.
std::vector<std::string> FieldLines(std::string_view label, const std::vector<std::string>& values);

// Splits a line longer than the width at its last blank before the width (or at the width
// when there is none); the blank at a break is dropped.
std::vector<std::string> WrapLine(std::string_view line, size_t width = kBoxLineWidth);

// Text as a box file may hold it: tabs expanded to every eighth column, and every other
// control character (NUL included) shown as "?". Tells whether a NUL was there.
std::string VisibleLine(std::string_view line, bool* hadNul = nullptr);

}  // namespace wpost
