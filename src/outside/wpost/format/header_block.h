// One header block, of a mail or of one of its parts: its fields read line by line and
// unfolded. However large the block, what is kept is bounded: each field is cut to
// kLargestField bytes and at most kFieldsKept fields are kept (those that say how to read
// the mail always are); the addresses of To and Cc are counted to the end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "outside/wpost/format/mail_lines.h"

namespace wpost {

inline constexpr size_t kLargestField = 16 * 1024;
inline constexpr size_t kFieldsKept = 500;
inline constexpr size_t kAddressesKept = 100;      // of a To or Cc that is cut
inline constexpr size_t kLongestHeaderLine = 998;  // what mail allows

struct HeaderField {
  std::string name;   // as it came
  std::string value;  // unfolded, blanks trimmed, NUL bytes as "?"
};

struct HeaderBlock {
  std::vector<HeaderField> fields;
  bool none = false;                // there was no header field: the content begins at once
  long long bodyStart = 0;          // offset where the content begins
  long dropped = 0;                 // fields left out past kFieldsKept
  bool cut = false;                 // a field was cut to kLargestField
  bool longLine = false;            // a line was longer than kLongestHeaderLine
  bool nul = false;                 // a NUL byte was in it
  size_t toCount = 0, ccCount = 0;  // the addresses of To and Cc, all of them

  // The value of the first field of that name (any case); null when there is none.
  const std::string* Find(std::string_view name) const;
};

// Reads the block whose first line `lines` gives next and leaves `lines` at the content.
// `top`: the mail's own block, before which a mailbox's "From " line is passed over.
HeaderBlock ReadHeaderBlock(MailLines& lines, bool top);

}  // namespace wpost
