// Screen text in tests is written as the glyphs a person sees, in UTF-8 ("║ F1 │ Help"); the
// display holds PC characters. These turn one into the other, and let a failing check print a
// colour or a field's exit by its name.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "host/terminal/colour.h"
#include "kit/fields.h"

namespace testing_support {

// The PC characters of UTF-8 text. Throws std::invalid_argument for text that is not UTF-8 or
// holds a character the PC cannot show, so that a mistyped glyph fails the test that wrote it.
std::string PcText(std::string_view glyphs);
// The glyphs (UTF-8) that PC characters show.
std::string Glyphs(std::string_view pc);
// A glyph n times: Repeat(79, "═").
std::string Repeat(int n, std::string_view glyph);

}  // namespace testing_support

namespace host {
void PrintTo(Colour colour, std::ostream* out);
void PrintTo(const Ink& ink, std::ostream* out);
}  // namespace host

namespace kit {
void PrintTo(FieldExit exit, std::ostream* out);
}  // namespace kit
