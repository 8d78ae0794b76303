/*
 * Turns text into lines a box file can hold: one function breaks a line at its blanks to fit a
 * width, the other replaces control characters.
 */
#include "outside/wpost/format/box_text.h"

namespace wpost {

std::vector<std::string> WrapLine(std::string_view line, size_t width) {
  std::vector<std::string> out;
  while (line.size() > width) {
    // The search starts at index width itself, so a word that ends exactly at the width still fits
    // whole.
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
