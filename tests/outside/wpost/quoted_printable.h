// Quoted-printable for the fixtures, made by GMime's own encoder (the import decodes with it).
#pragma once

#include <gmime/gmime.h>

#include <string>

namespace wpost_fixtures {

// The bytes in quoted-printable as a mail program writes them (GMime's encoder), LF line ends.
inline std::string QuotedPrintable(const std::string& bytes) {
  GMimeEncoding state;
  g_mime_encoding_init_encode(&state, GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
  std::string out(g_mime_encoding_outlen(&state, bytes.size()), '\0');
  out.resize(g_mime_encoding_flush(&state, bytes.data(), bytes.size(), out.data()));
  return out;
}

}  // namespace wpost_fixtures
