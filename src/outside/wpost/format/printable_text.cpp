/*
 * Replaces bytes below 0x20 and 0x7F with blanks, keeping the length unchanged.
 */
#include "outside/wpost/format/printable_text.h"

namespace wpost {

std::string PrintableText(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return out;
}

}  // namespace wpost
