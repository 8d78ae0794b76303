/*
 * Wraps a message to the width of a box, draws it on a cleared screen and, in ShowNotice, waits
 * for the space bar. DrawNotice returns at once, for a caller that does not want to wait.
 */
#include "outside/common/notice.h"

#include <algorithm>

#include "kit/program.h"
#include "kit/screen.h"

namespace outside {

namespace {

constexpr int kLeft = 7;  // interior columns 7 to 72
constexpr int kTop = 6;
// With 14 lines the bottom edge falls on row 6 + 14 + 1 = 21.
constexpr int kMaxLines = 14;

}  // namespace

std::vector<std::string> WrapLines(const std::vector<std::string>& lines, size_t width) {
  std::vector<std::string> out;
  for (std::string_view rest : lines) {
    // The body runs at least once, so an empty line is kept as an empty row.
    do {
      if (rest.size() <= width) {
        out.emplace_back(rest);
        break;
      }
      // The search includes the position just past the width: at width 5, "hello world" is cut at
      // 5 and "hello" stays whole.
      size_t cut = rest.rfind(' ', width);
      // A word longer than the width is split at it; `width` must be at least 1, or the loop would
      // not advance.
      if (cut == std::string_view::npos || cut == 0) cut = width;
      out.emplace_back(rest.substr(0, cut));
      rest.remove_prefix(cut);
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    } while (!rest.empty());
  }
  return out;
}

void DrawNotice(host::Host& host, std::string_view title, const std::vector<std::string>& lines) {
  auto& d = host.display;
  std::vector<std::string> text = WrapLines(lines, kNoticeWidth);
  if (text.size() > kMaxLines) text.resize(kMaxLines);
  d.SetColour(kit::BrightWhite, kit::Black);
  d.Clear();
  d.ShowCursor(false);
  const int bottom = kTop + static_cast<int>(text.size()) + 1;
  kit::BoxRequest box{.left = kLeft,
                      .top = kTop,
                      .right = kLeft + kNoticeWidth + 1,
                      .bottom = bottom,
                      .fg = kit::Yellow,
                      .bg = kit::Black,
                      .style = 2,
                      .shadow = false,
                      .grow = false};
  kit::DrawBox(host, box, kit::Program::Wirepost);
  kit::PrintAt(host, kTop - 1, kLeft + 1, " " + std::string(title) + " ", kit::Black, kit::White);
  for (size_t i = 0; i < text.size(); ++i)
    kit::PrintAt(host, kTop + 1 + static_cast<int>(i), kLeft + 1, text[i], kit::BrightWhite,
                 kit::Black);
}

void ShowNotice(host::Host& host, std::string_view title, const std::vector<std::string>& lines) {
  DrawNotice(host, title, lines);
  kit::WaitForSpaceBar(host);
}

}  // namespace outside
