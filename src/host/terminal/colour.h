// The colours of the PC's text display: the sixteen colours, a text colour that may blink, and
// the colours of an attribute byte. A colour is never a bare number, so that the compiler finds
// every place that would pass one.
#pragma once

namespace host {

// The sixteen colours in the PC's own order (its numbers 0-15). White is the PC's light grey,
// BrightWhite its white.
enum class Colour : unsigned char {
  Black,
  Blue,
  Green,
  Cyan,
  Red,
  Magenta,
  Brown,
  White,
  Grey,
  LightBlue,
  LightGreen,
  LightCyan,
  LightRed,
  LightMagenta,
  Yellow,
  BrightWhite,
};

// The colour text is written in: one of the sixteen, steady or blinking.
struct Ink {
  constexpr Ink(Colour c, bool blinking = false) : colour(c), blink(blinking) {}
  Colour colour;
  bool blink;
  bool operator==(const Ink&) const = default;
};

constexpr Ink Blinking(Colour colour) {
  return Ink(colour, true);
}

// The colours of a PC attribute byte, as cells written with one are given them: a foreground,
// a background of which only the dark eight show (the byte has three bits for it, so a bright
// background is shown dark), and blink.
struct Attribute {
  Colour fg = Colour::White;
  Colour bg = Colour::Black;
  bool blink = false;
};

// The colour of a PC colour number, 0-15 (higher bits are ignored); for code that steps
// through all sixteen or draws them at random.
constexpr Colour ColourNumber(int n) {
  return static_cast<Colour>(n & 15);
}

// The colours of an attribute byte: bits 0-3 the foreground, 4-6 the background, 7 blink.
constexpr Attribute AttributeOfByte(int byte) {
  return {ColourNumber(byte), ColourNumber((byte >> 4) & 7), (byte & 128) != 0};
}

}  // namespace host
