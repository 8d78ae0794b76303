#include "host/text/user_charset.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

#include "host/text/cp437.h"
#include "host/text/iconv_converter.h"
#include "host/text/utf8.h"

namespace host {

namespace {

bool IsUtf8Name(std::string_view charset) {
  std::string name;
  for (char c : charset)
    if (c != '-' && c != '_') name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return name == "UTF8";
}

std::string Cp437ToUtf8Text(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() + cp437.size() / 4);
  for (char c : cp437) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80)
      out += c;
    else
      AppendUtf8(out, Cp437ToUnicode(b));
  }
  return out;
}

CharsetText Utf8ToCp437Text(std::string_view text) {
  CharsetText out;
  out.text.reserve(text.size());
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark is no text
  while (!text.empty()) {
    const Utf8Char d = DecodeUtf8(text);
    text.remove_prefix(d.length);
    if (d.valid && d.code < 0x80) {
      out.text += static_cast<char>(d.code);
      continue;
    }
    // Only the upper half: the glyphs of the control codes must not become control bytes.
    auto byte = d.valid ? UnicodeToCp437(d.code) : std::nullopt;
    if (byte && *byte >= 0x80) {
      out.text += static_cast<char>(*byte);
    } else {
      out.text += kReplacement;
      ++out.replaced;
    }
  }
  return out;
}

}  // namespace

std::string UserCharset() {
  std::string charset = "UTF-8";
  locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (user == static_cast<locale_t>(0)) return charset;  // a locale that is not installed
  const char* codeset = nl_langinfo_l(CODESET, user);
  if (codeset && *codeset && std::strcmp(codeset, "ANSI_X3.4-1968") != 0) charset = codeset;
  freelocale(user);
  return charset;
}

CharsetText Cp437ToCharset(std::string_view cp437, std::string_view charset) {
  std::string utf8 = Cp437ToUtf8Text(cp437);
  if (IsUtf8Name(charset)) return {std::move(utf8), 0};
  IconvConverter converter(std::string(charset), "UTF-8");
  if (!converter.Ok()) return {std::move(utf8), 0};  // a charset iconv lacks: UTF-8 it is
  CharsetText out;
  std::string_view rest(utf8);
  while (!converter.Run(rest, out.text)) {
    out.text += kReplacement;
    ++out.replaced;
    rest.remove_prefix(DecodeUtf8(rest).length);
  }
  return out;
}

struct CharsetStream::Converters {
  Converters(std::string_view from, std::string_view to)
      : toUtf8("UTF-8", std::string(from)),
        toTarget(IsUtf8Name(to) ? "UTF-8" : std::string(to), "UTF-8"),
        targetIsUtf8(IsUtf8Name(to)) {}
  IconvConverter toUtf8;
  IconvConverter toTarget;  // not used when the target is UTF-8
  bool targetIsUtf8;
};

CharsetStream::CharsetStream(std::string_view from, std::string_view to)
    : converters_(std::make_unique<Converters>(from, to)) {}

CharsetStream::~CharsetStream() = default;

bool CharsetStream::Known() const {
  return converters_->toUtf8.Ok() && (converters_->targetIsUtf8 || converters_->toTarget.Ok());
}

std::string CharsetStream::Feed(std::string_view bytes) {
  pending_.append(bytes);
  std::string_view in(pending_);
  std::string utf8;
  utf8.reserve(in.size());
  while (!converters_->toUtf8.Run(in, utf8)) {
    // A sequence cut by the end of the piece waits for the rest; a bad one is replaced.
    if (in.size() < 8 && converters_->toUtf8.Incomplete()) break;
    utf8 += "\xEF\xBF\xBD";
    ++replaced_;
    in.remove_prefix(1);
  }
  pending_.erase(0, pending_.size() - in.size());
  return Onward(std::move(utf8));
}

std::string CharsetStream::Finish() {
  std::string utf8;
  for (std::size_t i = 0; i < pending_.size(); ++i) utf8 += "\xEF\xBF\xBD";
  replaced_ += pending_.size();
  pending_.clear();
  return Onward(std::move(utf8));
}

// UTF-8 text, every character of it complete, into the target charset.
std::string CharsetStream::Onward(std::string utf8) {
  if (converters_->targetIsUtf8) return utf8;
  std::string out;
  out.reserve(utf8.size());
  std::string_view rest(utf8);
  while (!converters_->toTarget.Run(rest, out)) {
    out += kReplacement;
    // A U+FFFD that stands for a bad sequence was counted already.
    if (!rest.starts_with("\xEF\xBF\xBD")) ++replaced_;
    rest.remove_prefix(DecodeUtf8(rest).length);
  }
  return out;
}

CharsetText CharsetToCp437(std::string_view text, std::string_view charset) {
  if (IsUtf8Name(charset)) return Utf8ToCp437Text(text);
  IconvConverter converter("UTF-8", std::string(charset));
  if (!converter.Ok()) return Utf8ToCp437Text(text);
  std::string utf8;
  while (!converter.Run(text, utf8)) {
    utf8 += "\xEF\xBF\xBD";  // U+FFFD, which CP437 lacks: counted as one replacement
    text.remove_prefix(1);
  }
  return Utf8ToCp437Text(utf8);
}

}  // namespace host
