/*
 * Works on the bit patterns of UTF-8, where the lead byte tells the length and continuation bytes
 * start with the bits 10. DecodeUtf8 does the full validation and IsValidUtf8 steps through text
 * with it. The two cutting functions only look for sequence boundaries and do not validate.
 */
#include "host/text/utf8.h"

namespace host {

Utf8Char DecodeUtf8(std::string_view text) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t n = 0;
  char32_t code = 0;
  if (lead < 0x80) return {true, lead, 1};
  // C0 and C1 could only begin overlong forms and F5 upward only codes past U+10FFFF, so n stays 0
  // for them, as for a stray continuation byte.
  if (lead >= 0xC2 && lead <= 0xDF) n = 2, code = lead & 0x1F;
  if (lead >= 0xE0 && lead <= 0xEF) n = 3, code = lead & 0x0F;
  if (lead >= 0xF0 && lead <= 0xF4) n = 4, code = lead & 0x07;
  // The size test keeps the loop below from reading past the end.
  bool valid = n != 0 && n <= text.size();
  for (std::size_t i = 1; valid && i < n; ++i) {
    valid = (byte(i) & 0xC0) == 0x80;
    // Each byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro sign.
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // Overlong forms, surrogates and codes past U+10FFFF are not characters.
  if (valid && ((n == 3 && code < 0x800) || (code >= 0xD800 && code <= 0xDFFF) ||
                (n == 4 && (code < 0x10000 || code > 0x10FFFF))))
    valid = false;
  if (valid) return {true, code, n};
  // Starting at 1 lets callers that skip `length` bytes make progress. E2 82 41 spans 2, so the 41
  // is decoded next as a character of its own.
  std::size_t span = 1;
  while (span < text.size() && span < 4 && (byte(span) & 0xC0) == 0x80) ++span;
  return {false, 0, span};
}

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

std::size_t Utf8Length(char32_t ch) {
  // These limits must match the branches of AppendUtf8.
  return ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
}

bool IsValidUtf8(std::string_view text) {
  while (!text.empty()) {
    const Utf8Char c = DecodeUtf8(text);
    if (!c.valid) return false;
    text.remove_prefix(c.length);
  }
  return true;
}

std::size_t Utf8SafeCut(std::string_view text) {
  // A sequence is at most 4 bytes: only the last 3 can begin one that is cut short.
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto c = static_cast<unsigned char>(text[text.size() - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    // Text ending in E2 82 finds E2 at back 2 but needs 3 bytes, so the cut falls before E2; once
    // AC has arrived, back is 3 and the whole text passes.
    const std::size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return need > back ? text.size() - back : text.size();
  }
  // Reached for empty text, or when only continuation bytes were seen, as after a whole 4-byte
  // character.
  return text.size();
}

std::string_view CutUtf8(std::string_view text, std::size_t longest) {
  if (text.size() <= longest) return text;
  // text[cut] is the first byte left out, so a continuation byte there means the cut splits a
  // character. For 'a' E2 82 AC and a longest of 3, the cut moves back to 1.
  std::size_t cut = longest;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}

}  // namespace host
