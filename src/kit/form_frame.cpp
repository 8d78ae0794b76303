/*
 * Paints the fixed parts of a full-screen form. DrawFormFrame clears the screen, so it has to run
 * before PaintField or the painted fields are lost; KeyLine only builds a text, which suits the
 * frame's last argument.
 */
#include "kit/form_frame.h"

#include <string>

#include "kit/screen.h"

namespace kit {

void DrawFormFrame(host::Host& host, std::string_view title, std::string_view heading,
                   int bottomRow, std::string_view keyLine) {
  auto& d = host.display;
  d.SetColour(kit::Yellow, kit::Black);
  d.Clear();
  const std::string rule = kit::DoubleRule(77);
  kit::PrintAt(host, 3, 1, "\xC9" + rule + "\xBB", kit::Yellow, kit::Black);
  for (int row = 4; row < bottomRow; ++row) {
    kit::PrintAt(host, row, 1, "\xBA", kit::Yellow, kit::Black);
    kit::PrintAt(host, row, 79, "\xBA", kit::Yellow, kit::Black);
  }
  kit::PrintAt(host, bottomRow, 1, "\xC8" + rule + "\xBC", kit::Yellow, kit::Black);
  // A title of 20 characters leaves 60 columns, so it starts in column 31.
  kit::PrintAt(host, 1, static_cast<int>(80 - title.size()) / 2 + 1, title, kit::BrightWhite,
               kit::Black);
  kit::PrintAt(host, 3, 3, heading, kit::Black, kit::White);
  kit::PrintAt(host, 25, 1, keyLine, kit::BrightWhite, kit::Black);
}

std::string KeyLine(std::string_view left, std::string_view right) {
  // Texts of 10 and 20 characters get 49 blanks, 79 in all; from 79 characters together they get
  // one blank.
  const size_t gap = left.size() + right.size() < 79 ? 79 - left.size() - right.size() : 1;
  return std::string(left) + std::string(gap, ' ') + std::string(right);
}

void PaintField(host::Host& host, int row, int col, int width) {
  kit::WriteTextAt(host, std::string(width, ' '), row, col, kFieldAttribute);
}

}  // namespace kit
