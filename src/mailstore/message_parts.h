// A message file read back into its parts, for sending it: the recipient and copy lines of
// its envelope, the subject and the text, all in the PC character set.
#pragma once

#include <string>
#include <vector>

namespace mailstore {

struct MessageParts {
  std::vector<std::string> to;  // the "To:" value and its continuation lines, trimmed
  std::vector<std::string> cc;  // likewise for "CC:"
  std::string subject;
  std::vector<std::string> text;  // the lines after "Text: "
};

// Reads the envelope as the filing program writes it ("From:   ", "To:     ", continuation
// lines, "CC:     ", continuation lines, "Subj:   ", "Text: "). Labels are found at the start of
// a line, in any case; a line without a label after "To:" or "CC:" continues that field
// (blank ones are skipped). The envelope ends at the "Text:" line; an envelope without one
// ends after its "Subj:" line.
MessageParts ReadMessageParts(const std::vector<std::string>& lines);

}  // namespace mailstore
