// Character set conversions between the PC character set (CP437) of the boxes, UTF-8 and the
// charsets mail arrives in. All of them go through iconv.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wpost {

// CP437 text to UTF-8; every byte has a character.
std::string Cp437ToUtf8(std::string_view text);

// UTF-8 text to CP437. A character CP437 lacks becomes iconv's transliteration when it has one
// ("EUR" for the euro sign, '"' for curly quotes), else "?"; so does every byte that is not
// valid UTF-8.
std::string Utf8ToCp437(std::string_view text);

// Text in the named charset (a MIME name such as "iso-8859-1" or "windows-1252") to UTF-8.
// Nothing when iconv does not know the charset. A byte sequence that is invalid in the charset
// becomes U+FFFD.
std::optional<std::string> CharsetToUtf8(std::string_view bytes, std::string_view charset);

bool IsValidUtf8(std::string_view text);

}  // namespace wpost
