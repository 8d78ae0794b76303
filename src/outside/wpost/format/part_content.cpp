/*
 * Reads a byte range of a mail in chunks of at most 64 KB and hands it to a callback, decoded
 * where needed. DecodePart drives CopyBytes and passes each raw chunk through one filter, whose
 * state carries over input units split between chunks. A false from the callback ends the reading
 * in both.
 */
#include "outside/wpost/format/part_content.h"

#include <gmime/gmime.h>

#include <algorithm>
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

void DecodePart(const host::RandomReader& mail, const MailPart& part,
                const std::function<bool(std::string_view)>& piece) {
  InitMimeLibraries();
  GMimeContentEncoding encoding = g_mime_content_encoding_from_string(part.encoding.c_str());
  // Any other encoding, 7bit or an unknown one included, is passed on as raw bytes.
  if (encoding != GMIME_CONTENT_ENCODING_BASE64 &&
      encoding != GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE &&
      encoding != GMIME_CONTENT_ENCODING_UUENCODE) {
    CopyBytes(mail, part.begin, part.end, piece);
    return;
  }
  GObjectPtr<GMimeFilter> filter(g_mime_filter_basic_new(encoding, FALSE));
  bool more = true;
  CopyBytes(mail, part.begin, part.end, [&](std::string_view in) {
    char* out = nullptr;
    size_t outLength = 0, outPrespace = 0;
    g_mime_filter_filter(filter.get(), const_cast<char*>(in.data()), in.size(), 0, &out, &outLength,
                         &outPrespace);
    // A chunk that yields no output is not passed on, and reading continues.
    more = outLength == 0 || piece(std::string_view(out, outLength));
    return more;
  });
  if (!more) return;
  char* out = nullptr;
  size_t outLength = 0, outPrespace = 0;
  char nothing = 0;
  // Gives out what the filter still held back at the end of the input.
  g_mime_filter_complete(filter.get(), &nothing, 0, 0, &out, &outLength, &outPrespace);
  if (outLength > 0) piece(std::string_view(out, outLength));
}

}  // namespace wpost
