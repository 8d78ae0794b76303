// The PC character set (code page 437) and Unicode. Every byte has a visible glyph, so a byte
// of a message shown on the terminal never acts as a control character.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/text/utf8.h"  // AppendUtf8, for the callers that build UTF-8 of glyphs

namespace host {

// The character a CP437 byte shows: line drawing, shades, the glyphs of codes 1-31 and 127.
// Byte 0 shows as a blank.
char32_t Cp437ToUnicode(unsigned char byte);

// The CP437 byte that shows a character typed on the terminal; nothing when no byte does.
// Below 128 the byte is the character itself (control characters included).
std::optional<unsigned char> UnicodeToCp437(char32_t ch);

// UTF-8 text of CP437 bytes, each shown as Cp437ToUnicode gives it.
std::string Cp437ToUtf8(std::string_view bytes);

// The CP437 bytes of UTF-8 text, for showing it: a character with no byte, and every byte that
// is no part of a whole UTF-8 character, is a "?".
std::string Utf8ToCp437(std::string_view utf8);

}  // namespace host
