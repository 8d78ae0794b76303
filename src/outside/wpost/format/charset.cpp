#include "outside/wpost/format/charset.h"

#include <gmime/gmime.h>
#include <iconv.h>

#include <algorithm>
#include <cerrno>

#include "outside/wpost/format/mime_library.h"

namespace wpost {

// One iconv conversion descriptor, closed when it goes.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much of `in` as it can, appending to `out`. Returns false at a byte sequence
  // it cannot convert (EILSEQ) or that is cut short at the end (EINVAL); `in` then starts at
  // that sequence.
  // Whether the last Run stopped at a sequence cut short by the end (not at a bad one).
  bool Incomplete() const { return lastError_ == EINVAL; }

  bool Run(std::string_view& in, std::string& out) {
    char buffer[4096];
    while (!in.empty()) {
      char* src = const_cast<char*>(in.data());
      size_t srcLeft = in.size();
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      int error = errno;
      out.append(buffer, dst - buffer);
      in.remove_prefix(in.size() - srcLeft);
      if (r == static_cast<size_t>(-1) && error != E2BIG) {
        lastError_ = error;
        return false;
      }
    }
    return true;
  }

 private:
  iconv_t cd_;
  int lastError_ = 0;
};

namespace {

// Length of the UTF-8 sequence at the start of text, or 0 when it is not a valid one.
size_t Utf8SequenceLength(std::string_view text) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(0);
  size_t n = 0;
  if (lead < 0x80)
    n = 1;
  else if (lead >= 0xC2 && lead <= 0xDF)
    n = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    n = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    n = 4;
  if (n == 0 || n > text.size()) return 0;
  for (size_t i = 1; i < n; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  if (n == 3 && lead == 0xE0 && byte(1) < 0xA0) return 0;   // overlong
  if (n == 3 && lead == 0xED && byte(1) >= 0xA0) return 0;  // surrogate
  if (n == 4 && lead == 0xF0 && byte(1) < 0x90) return 0;   // overlong
  if (n == 4 && lead == 0xF4 && byte(1) >= 0x90) return 0;  // beyond U+10FFFF
  return n;
}

// How many bytes an invalid sequence at the start of text spans: its lead byte and the
// continuation bytes after it, so that one bad character gives one replacement.
size_t InvalidSpan(std::string_view text) {
  size_t n = 1;
  while (n < text.size() && n < 4 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
  return n;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  while (!text.empty()) {
    size_t n = Utf8SequenceLength(text);
    if (n == 0) return false;
    text.remove_prefix(n);
  }
  return true;
}

std::string Cp437ToUtf8(std::string_view text) {
  Converter converter("UTF-8", "CP437");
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
  Converter exact("CP437", "UTF-8");
  Converter translit("CP437//TRANSLIT", "UTF-8");
  std::string out;
  out.reserve(text.size());
  while (!exact.Run(text, out)) {
    size_t n = Utf8SequenceLength(text);
    if (n == 0) {
      out += '?';
      if (unshown) ++*unshown;
      text.remove_prefix(InvalidSpan(text));
      continue;
    }
    std::string_view one = text.substr(0, n);
    std::string replacement;
    if (translit.ok() && translit.Run(one, replacement) && !replacement.empty())
      out += replacement;
    else
      out += '?';
    if (unshown) ++*unshown;
    text.remove_prefix(n);
  }
  return out;
}

std::optional<std::string> CharsetToUtf8(std::string_view bytes, std::string_view charset) {
  InitMimeLibraries();
  std::string name(charset);
  // GMime knows the names mail uses and gives the name iconv knows them by.
  const char* iconvName = g_mime_charset_iconv_name(name.c_str());
  Converter converter("UTF-8", iconvName ? iconvName : name.c_str());
  if (!converter.ok()) return std::nullopt;
  std::string out;
  out.reserve(bytes.size());
  while (!converter.Run(bytes, out)) {
    out += "\xEF\xBF\xBD";
    bytes.remove_prefix(1);
  }
  return out;
}

CharsetDecoder::CharsetDecoder(std::string_view charset) {
  InitMimeLibraries();
  std::string name(charset);
  const char* iconvName = g_mime_charset_iconv_name(name.c_str());
  converter_ = std::make_unique<Converter>("UTF-8", iconvName ? iconvName : name.c_str());
}

CharsetDecoder::~CharsetDecoder() = default;

bool CharsetDecoder::Known() const {
  return converter_->ok();
}

std::string CharsetDecoder::Feed(std::string_view bytes) {
  Converter& converter = *converter_;
  pending_.append(bytes);
  std::string_view in(pending_);
  std::string out;
  out.reserve(in.size());
  while (!converter.Run(in, out)) {
    // A sequence cut by the end of the piece waits for the rest; a bad one is replaced.
    if (in.size() < 8 && converter.Incomplete()) break;
    out += "\xEF\xBF\xBD";
    ++replaced_;
    in.remove_prefix(1);
  }
  pending_.erase(0, pending_.size() - in.size());
  return out;
}

std::string CharsetDecoder::Finish() {
  std::string out;
  for (size_t i = 0; i < pending_.size(); ++i) out += "\xEF\xBF\xBD";
  replaced_ += pending_.size();
  pending_.clear();
  return out;
}

size_t Utf8SafeCut(std::string_view text) {
  // A sequence is at most 4 bytes: only the last 3 can begin one that is cut short.
  for (size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    unsigned char c = static_cast<unsigned char>(text[text.size() - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return need > back ? text.size() - back : text.size();
  }
  return text.size();
}

void Utf8Check::Feed(std::string_view bytes) {
  if (!valid_) return;
  pending_.append(bytes);
  size_t cut = Utf8SafeCut(pending_);
  valid_ = IsValidUtf8(std::string_view(pending_).substr(0, cut));
  pending_.erase(0, cut);
}

}  // namespace wpost
