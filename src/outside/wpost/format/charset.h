// Character set conversions between the PC character set (CP437) of the boxes, UTF-8 and the
// charsets mail arrives in, over the host's one iconv converter and UTF-8 decoder.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/text/utf8.h"

namespace host {
class CharsetStream;
}

namespace wpost {

// CP437 text to UTF-8; every byte has a character.
std::string Cp437ToUtf8(std::string_view text);

// UTF-8 text to CP437. A character CP437 lacks becomes iconv's transliteration when it has one
// ("EUR" for the euro sign, '"' for curly quotes), else "?"; so does every byte that is not
// valid UTF-8. `unshown`, when given, counts the characters not shown exactly: those that
// became "?" and those transliterated.
std::string Utf8ToCp437(std::string_view text, size_t* unshown = nullptr);

// Text in the named charset (a MIME name such as "iso-8859-1" or "windows-1252") to UTF-8.
// Nothing when iconv does not know the charset. A byte sequence that is invalid in the charset
// becomes U+FFFD.
std::optional<std::string> CharsetToUtf8(std::string_view bytes, std::string_view charset);

using host::IsValidUtf8;

// Text in a charset to UTF-8, fed in pieces of any size (a character cut between two pieces
// is joined again). A byte sequence invalid in the charset becomes U+FFFD.
class CharsetDecoder {
 public:
  explicit CharsetDecoder(std::string_view charset);
  ~CharsetDecoder();
  CharsetDecoder(const CharsetDecoder&) = delete;
  CharsetDecoder& operator=(const CharsetDecoder&) = delete;
  bool Known() const;  // whether iconv knows the charset
  std::string Feed(std::string_view bytes);
  std::string Finish();  // what is left at the end
  // How many byte sequences were invalid in the charset (each became one U+FFFD).
  size_t Replaced() const;

 private:
  std::unique_ptr<host::CharsetStream> stream_;
};

// Whether text fed in pieces is valid UTF-8 as a whole.
class Utf8Check {
 public:
  void Feed(std::string_view bytes);
  bool Valid() const { return valid_ && pending_.empty(); }

 private:
  bool valid_ = true;
  std::string pending_;  // the start of a sequence cut by the end of a piece
};

// Where text may be cut so that no UTF-8 sequence is split.
using host::Utf8SafeCut;

}  // namespace wpost
