// The content of one part of a mail, its transfer encoding (base64, quoted-printable,
// uuencode) undone by GMime's filters, read a piece at a time from where it lies.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/files/random_reader.h"
#include "outside/wpost/format/mime_walk.h"

namespace wpost {

// How the line ends of a part's text come out of DecodePart.
enum class LineEnds {
  AsTheyCame,
  // The canonical CR LF of a text part in 7bit, 8bit or quoted-printable becomes LF, as a Unix
  // mail program saves the sender's file (the line breaks of the encoding, not "=0D=0A"); a
  // part in base64 (or of any other type) stays byte for byte.
  Unix,
};

// Calls `piece` with the decoded bytes in order; stops early when it returns false.
void DecodePart(const host::RandomReader& mail, const MailPart& part,
                const std::function<bool(std::string_view)>& piece,
                LineEnds ends = LineEnds::AsTheyCame);

// CR LF to LF in text fed in pieces (a CR at the end of a piece waits for the next); text
// that does not end with a line break gets one, as a text file has.
class UnixLineEnds {
 public:
  UnixLineEnds();
  ~UnixLineEnds();
  UnixLineEnds(const UnixLineEnds&) = delete;
  UnixLineEnds& operator=(const UnixLineEnds&) = delete;
  std::string Feed(std::string_view text);
  std::string Finish();

 private:
  struct Filter;
  std::unique_ptr<Filter> filter_;
};

// The raw bytes from `begin` to `end`, in pieces.
void CopyBytes(const host::RandomReader& mail, long long begin, long long end,
               const std::function<bool(std::string_view)>& piece);

}  // namespace wpost
