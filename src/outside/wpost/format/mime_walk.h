// The MIME structure of a mail, found in one pass over its lines without holding any part:
// where each leaf part's content lies, what kind it is and what it is called. The walk keeps
// at most kPartsKept parts and counts the rest; multiparts nested deeper than kDeepestNesting
// are kept whole as one part.
#pragma once

#include <string>
#include <vector>

#include "host/files/random_reader.h"
#include "outside/wpost/format/header_block.h"

namespace wpost {

inline constexpr size_t kPartsKept = 200;
inline constexpr int kDeepestNesting = 32;

struct MailPart {
  long long begin = 0, end = 0;  // the content, transfer-encoded, as it lies in the mail
  std::string type = "text", subtype = "plain";  // lower case
  std::string charset;                           // the content type's charset parameter, as it came
  std::string fileName;       // the name it came with (UTF-8, decoded); may be empty
  std::string encoding;       // the transfer encoding, lower case ("base64", ...)
  bool attachment = false;    // its disposition says "attachment"
  int alternative = -1;       // the multipart/alternative it lies in (a number), else -1
  bool outsideParts = false;  // text that stood outside every part of a broken multipart

  bool Is(std::string_view t, std::string_view s) const { return type == t && subtype == s; }
  std::string MimeType() const { return type + "/" + subtype; }
};

struct MailStructure {
  HeaderBlock top;
  std::vector<MailPart> parts;  // the leaves in their order, at most kPartsKept
  long partsLeftOut = 0;        // further parts, counted but not kept
  bool broken = false;          // boundaries that do not fit, or a multipart cut short
  long dropped = 0;             // header fields left out, in all the blocks
  bool cut = false;             // a header field was cut
};

MailStructure WalkMail(const host::RandomReader& mail);

}  // namespace wpost
