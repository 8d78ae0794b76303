/*
 * Converts between the UTF-8 glyphs that tests are written in and the code page 437 bytes of the
 * screen, and gives GoogleTest readable names for colours, inks and field exits in failure
 * messages.
 */
#include "support/screen_text.h"

#include <iterator>
#include <stdexcept>

#include "host/text/cp437.h"

namespace testing_support {
namespace {

// The next character of UTF-8 text from `at`, which moves past it; nothing for a malformed or
// overlong sequence.
std::optional<char32_t> NextCharacter(std::string_view text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  int length = lead < 0x80         ? 1
               : (lead >> 5) == 6  ? 2
               : (lead >> 4) == 14 ? 3
               : (lead >> 3) == 30 ? 4
                                   : 0;
  if (length == 0 || at + length > text.size()) return std::nullopt;
  // The mask strips the length bits from the lead byte, and each further byte adds six bits. For
  // "═" (E2 95 90) the value goes from 2 to 0x95 to 0x2550.
  char32_t ch = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return std::nullopt;
    ch = (ch << 6) | (byte(at + i) & 0x3F);
  }
  // Smallest value that needs each length, indexed by length: C0 80 decodes to 0, below 0x80, and
  // is rejected as overlong.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (ch < kSmallest[length]) return std::nullopt;
  at += length;
  return ch;
}

}  // namespace

std::string PcText(std::string_view glyphs) {
  std::string out;
  for (size_t at = 0; at < glyphs.size();) {
    std::optional<char32_t> ch = NextCharacter(glyphs, at);
    // Malformed UTF-8 and characters without a code page 437 byte end in the same exception.
    std::optional<unsigned char> pc = ch ? host::UnicodeToCp437(*ch) : std::nullopt;
    if (!pc)
      throw std::invalid_argument("not screen text of the PC (UTF-8 glyphs): \"" +
                                  std::string(glyphs) + "\"");
    out += static_cast<char>(*pc);
  }
  return out;
}

std::string Glyphs(std::string_view pc) {
  return host::Cp437ToUtf8(pc);
}

// Counts glyphs, not bytes: 59 times "═" is 177 bytes but 59 screen cells. Zero or less gives an
// empty string.
std::string Repeat(int n, std::string_view glyph) {
  std::string out;
  for (int i = 0; i < n; ++i) out += glyph;
  return out;
}

}  // namespace testing_support

namespace host {

// GoogleTest finds PrintTo through the namespace of its argument, so these overloads must stay
// beside their types.
void PrintTo(Colour colour, std::ostream* out) {
  static constexpr const char* kNames[] = {"Black",    "Blue",         "Green",      "Cyan",
                                           "Red",      "Magenta",      "Brown",      "White",
                                           "Grey",     "LightBlue",    "LightGreen", "LightCyan",
                                           "LightRed", "LightMagenta", "Yellow",     "BrightWhite"};
  *out << kNames[static_cast<int>(colour) & 15];
}

void PrintTo(const Ink& ink, std::ostream* out) {
  if (ink.blink) *out << "Blinking(";
  PrintTo(ink.colour, out);
  if (ink.blink) *out << ")";
}

}  // namespace host

namespace kit {

void PrintTo(FieldExit exit, std::ostream* out) {
  static constexpr const char* kNames[] = {"Next", "Tab", "Up", "F1", "F2", "F3", "F4", "F10"};
  // The names are indexed by enum value, so they must keep its order; this catches a count that no
  // longer ends at F10.
  static_assert(std::size(kNames) == static_cast<std::size_t>(FieldExit::F10) + 1,
                "a name for every way out of a field");
  *out << kNames[static_cast<int>(exit)];
}

}  // namespace kit
