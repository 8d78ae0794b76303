// UTF-8: one character decoded, one encoded, and where text may be cut without splitting a
// character. Every part of the suite that reads or writes UTF-8 by the byte does it here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// One character decoded from the start of UTF-8 text: its code and how many bytes it took. An
// overlong form, a surrogate, a code past U+10FFFF or a sequence cut short is invalid: no code,
// and the bytes it spans (its lead byte and the continuation bytes after it, at most 4), so
// that one bad character counts once.
struct Utf8Char {
  bool valid;
  char32_t code;
  std::size_t length;
};
Utf8Char DecodeUtf8(std::string_view text);  // `text` is not empty

// Appends the UTF-8 encoding of one character.
void AppendUtf8(std::string& out, char32_t ch);

// How many bytes the UTF-8 encoding of a character takes.
std::size_t Utf8Length(char32_t ch);

bool IsValidUtf8(std::string_view text);

// Where text fed in pieces may be cut so that no UTF-8 sequence is split: the offset of the
// last sequence that may be incomplete (text.size() when none is).
std::size_t Utf8SafeCut(std::string_view text);

// The first `longest` bytes at most, never ending inside a character.
std::string_view CutUtf8(std::string_view text, std::size_t longest);

}  // namespace host
