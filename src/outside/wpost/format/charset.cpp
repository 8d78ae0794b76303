/*
 * Converts text whole or in pieces. The whole-text functions share one loop: Run converts until it
 * meets something it cannot, leaving the view at that place; the loop adds a replacement, steps
 * past the obstacle and calls Run again. The piecewise decoder hands its work to a stream that
 * keeps state between calls, so Finish must follow the last Feed.
 */
#include "outside/wpost/format/charset.h"

#include <gmime/gmime.h>

#include <algorithm>

#include "host/text/iconv_converter.h"
#include "host/text/user_charset.h"
#include "outside/wpost/format/mime_library.h"

namespace wpost {

namespace {

// The name iconv knows a charset of mail by: GMime knows the names mail uses.
std::string IconvName(std::string_view charset) {
  InitMimeLibraries();
  const std::string name(charset);
  const char* iconvName = g_mime_charset_iconv_name(name.c_str());
  return iconvName ? iconvName : name;
}

}  // namespace

std::string Cp437ToUtf8(std::string_view text) {
  host::IconvConverter converter("UTF-8", "CP437");
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  while (!converter.Run(text, out)) {
    out += '?';  // CP437 gives every byte a character, so this is not expected
    text.remove_prefix(1);
  }
  return out;
}

std::string Utf8ToCp437(std::string_view text, size_t* unshown) {
  // ASCII is the same in both: most text needs no conversion at all.
  if (std::all_of(text.begin(), text.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return std::string(text);
  host::IconvConverter exact("CP437", "UTF-8");
  // Used only on single characters the exact converter refused, which is how transliterated ones
  // come to be counted.
  host::IconvConverter translit("CP437//TRANSLIT", "UTF-8");
  std::string out;
  out.reserve(text.size());
  while (!exact.Run(text, out)) {
    const host::Utf8Char c = host::DecodeUtf8(text);
    std::string replacement;
    std::string_view one = text.substr(0, c.length);
    // For a euro sign, exact stops at its three bytes, this yields "EUR", unshown grows by one and
    // all three bytes are skipped.
    if (c.valid && translit.Ok() && translit.Run(one, replacement) && !replacement.empty())
      out += replacement;
    else
      out += '?';
    if (unshown) ++*unshown;
    text.remove_prefix(c.length);
  }
  return out;
}

std::optional<std::string> CharsetToUtf8(std::string_view bytes, std::string_view charset) {
  host::IconvConverter converter("UTF-8", IconvName(charset));
  if (!converter.Ok()) return std::nullopt;
  std::string out;
  out.reserve(bytes.size());
  while (!converter.Run(bytes, out)) {
    out += "\xEF\xBF\xBD";
    bytes.remove_prefix(1);
  }
  return out;
}

CharsetDecoder::CharsetDecoder(std::string_view charset)
    : stream_(std::make_unique<host::CharsetStream>(IconvName(charset), "UTF-8")) {}

// Defined here because the header only declares CharsetStream, and unique_ptr needs the complete
// type to delete it.
CharsetDecoder::~CharsetDecoder() = default;

bool CharsetDecoder::Known() const {
  return stream_->Known();
}

std::string CharsetDecoder::Feed(std::string_view bytes) {
  return stream_->Feed(bytes);
}

std::string CharsetDecoder::Finish() {
  return stream_->Finish();
}

size_t CharsetDecoder::Replaced() const {
  return stream_->Replaced();
}

void Utf8Check::Feed(std::string_view bytes) {
  // Once invalid, the verdict stands and later pieces are not stored.
  if (!valid_) return;
  pending_.append(bytes);
  // If a piece ends after C3, that byte waits in pending_; when A9 follows, the two are checked
  // together.
  size_t cut = Utf8SafeCut(pending_);
  valid_ = IsValidUtf8(std::string_view(pending_).substr(0, cut));
  pending_.erase(0, cut);
}

}  // namespace wpost
