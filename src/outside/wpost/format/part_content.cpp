#include "outside/wpost/format/part_content.h"

#include <gmime/gmime.h>

#include <algorithm>
#include <string>
#include <vector>

#include "outside/wpost/format/gobject_ptr.h"
#include "outside/wpost/format/mime_library.h"

namespace wpost {

namespace {

constexpr size_t kChunk = 64 * 1024;

}  // namespace

void CopyBytes(const host::RandomReader& mail, long long begin, long long end,
               const std::function<bool(std::string_view)>& piece) {
  std::vector<char> buffer(kChunk);
  for (long long at = begin; at < end;) {
    size_t want = static_cast<size_t>(std::min<long long>(kChunk, end - at));
    size_t got = mail.ReadAt(at, buffer.data(), want);
    if (got == 0) return;
    if (!piece(std::string_view(buffer.data(), got))) return;
    // A short read advances by what came, so the next one continues there.
    at += static_cast<long long>(got);
  }
}

namespace {

// Whether the part's line breaks are those of its encoding: text not in base64 or uuencode
// (nor declared binary, whose bytes are the file's own).
bool LineBreaksAreEncoded(const MailPart& part, GMimeContentEncoding encoding) {
  return part.type == "text" && encoding != GMIME_CONTENT_ENCODING_BASE64 &&
         encoding != GMIME_CONTENT_ENCODING_UUENCODE && encoding != GMIME_CONTENT_ENCODING_BINARY;
}

// GMime filters applied in order to the bytes as they come.
class FilterChain {
 public:
  void Add(GMimeFilter* filter) { filters_.emplace_back(filter); }
  bool Empty() const { return filters_.empty(); }

  // Passes the bytes through every filter; false when `piece` said stop.
  bool Feed(std::string_view in, const std::function<bool(std::string_view)>& piece) {
    return Step(0, in, false, piece);
  }
  // What the filters held back at the end.
  void Complete(const std::function<bool(std::string_view)>& piece) {
    Step(0, std::string_view(), true, piece);
  }

 private:
  bool Step(size_t i, std::string_view in, bool complete,
            const std::function<bool(std::string_view)>& piece) {
    char* out = nullptr;
    size_t outLength = 0, outPrespace = 0;
    char nothing = 0;
    char* data = in.empty() ? &nothing : const_cast<char*>(in.data());
    if (complete)
      g_mime_filter_complete(filters_[i].get(), data, in.size(), 0, &out, &outLength, &outPrespace);
    else
      g_mime_filter_filter(filters_[i].get(), data, in.size(), 0, &out, &outLength, &outPrespace);
    const std::string_view result(out, outLength);
    if (i + 1 == filters_.size()) return result.empty() || piece(result);
    // The next filter may reuse the buffer this one's output lies in, so it is copied first.
    const std::string passed(result);
    return Step(i + 1, passed, complete, piece);
  }

  std::vector<GObjectPtr<GMimeFilter>> filters_;
};

}  // namespace

struct UnixLineEnds::Filter {
  FilterChain chain;
};

UnixLineEnds::UnixLineEnds() : filter_(std::make_unique<Filter>()) {
  InitMimeLibraries();
  filter_->chain.Add(g_mime_filter_dos2unix_new(TRUE));
}

UnixLineEnds::~UnixLineEnds() = default;

std::string UnixLineEnds::Feed(std::string_view text) {
  std::string out;
  filter_->chain.Feed(text, [&](std::string_view piece) {
    out.append(piece);
    return true;
  });
  return out;
}

std::string UnixLineEnds::Finish() {
  std::string out;
  filter_->chain.Complete([&](std::string_view piece) {
    out.append(piece);
    return true;
  });
  return out;
}

void DecodePart(const host::RandomReader& mail, const MailPart& part,
                const std::function<bool(std::string_view)>& piece, LineEnds ends) {
  InitMimeLibraries();
  GMimeContentEncoding encoding = g_mime_content_encoding_from_string(part.encoding.c_str());
  FilterChain chain;
  // Before the decoding, so that a CR LF the quoted-printable spells out ("=0D=0A") stays.
  if (ends == LineEnds::Unix && LineBreaksAreEncoded(part, encoding))
    chain.Add(g_mime_filter_dos2unix_new(FALSE));
  if (encoding == GMIME_CONTENT_ENCODING_BASE64 ||
      encoding == GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE ||
      encoding == GMIME_CONTENT_ENCODING_UUENCODE)
    chain.Add(g_mime_filter_basic_new(encoding, FALSE));
  if (chain.Empty()) {
    CopyBytes(mail, part.begin, part.end, piece);
    return;
  }
  bool more = true;
  CopyBytes(mail, part.begin, part.end,
            [&](std::string_view in) { return more = chain.Feed(in, piece); });
  if (more) chain.Complete(piece);
}

}  // namespace wpost
