// A framed notice that explains what happened, and a wait for the space bar.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace outside {

inline constexpr int kNoticeWidth = 66;  // characters of text per line inside the frame

// Lines longer than the notice is wide are broken at blanks (a word longer than a line at the
// width).
std::vector<std::string> WrapLines(const std::vector<std::string>& lines, size_t width);

// Clears the screen and shows the title over a yellow double frame and the lines inside it in
// bright white.
void DrawNotice(host::Host& host, std::string_view title, const std::vector<std::string>& lines);
// DrawNotice, then "PRESS SPACE BAR TO CONTINUE." on row 25 until Space is pressed.
void ShowNotice(host::Host& host, std::string_view title, const std::vector<std::string>& lines);

}  // namespace outside
