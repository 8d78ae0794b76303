// Text lines of a message in the box format: wrapped to the screen's width, with no control
// characters. The envelope's lines are the mail store's (mailstore/envelope.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wpost {

inline constexpr size_t kBoxLineWidth = 79;

// Splits a line longer than the width at its last blank before the width (or at the width
// when there is none); the blank at a break is dropped.
std::vector<std::string> WrapLine(std::string_view line, size_t width = kBoxLineWidth);

// Text as a box file may hold it: tabs expanded to every eighth column, and every other
// control character (NUL included) shown as "?". Tells whether a NUL was there.
std::string VisibleLine(std::string_view line, bool* hadNul = nullptr);

}  // namespace wpost
