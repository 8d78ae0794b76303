// The user's character set, as the locale names it, and text moved between it and the PC
// character set (CP437) that the boxes and documents keep. Used wherever the user's own
// programs (the editor) read or write a file of the suite.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace host {

// The character set of the user's locale (nl_langinfo(CODESET) of the locale the environment
// names, whatever the running program switched to). A locale of plain ASCII (C, POSIX) counts
// as UTF-8, as terminals are: its editors keep the bytes they do not know.
std::string UserCharset();

// Text with how many characters had no place in the target set; each of those became one
// kReplacement.
struct CharsetText {
  std::string text;
  std::size_t replaced = 0;
};

inline constexpr char kReplacement = '?';

// CP437 bytes to the charset ("UTF-8", "ISO-8859-15", ...). Bytes below 128 are ASCII as they
// are (tab, CR and LF included); the upper half are the PC's letters, symbols and lines.
CharsetText Cp437ToCharset(std::string_view cp437, std::string_view charset);

// Text moved from one charset to another a piece at a time (a character cut between two pieces
// is joined again): a byte sequence that is not valid in `from` becomes U+FFFD, and a
// character `to` lacks becomes U+FFFD in UTF-8, else one kReplacement. Charsets by the names
// iconv knows them by ("UTF-8", "ISO-8859-1", "KOI8-R", "SHIFT_JIS").
class CharsetStream {
 public:
  CharsetStream(std::string_view from, std::string_view to);
  ~CharsetStream();
  CharsetStream(const CharsetStream&) = delete;
  CharsetStream& operator=(const CharsetStream&) = delete;
  bool Known() const;  // whether iconv knows both charsets
  std::string Feed(std::string_view bytes);
  std::string Finish();  // what is left at the end (a sequence cut short is replaced)
  std::size_t Replaced() const { return replaced_; }

 private:
  std::string Onward(std::string utf8);
  struct Converters;
  std::unique_ptr<Converters> converters_;
  std::string pending_;
  std::size_t replaced_ = 0;
};

// Text in the charset to CP437: a character CP437 lacks, or a byte sequence that is not valid
// in the charset, becomes one kReplacement. Control characters stay as they are.
CharsetText CharsetToCp437(std::string_view text, std::string_view charset);

}  // namespace host
