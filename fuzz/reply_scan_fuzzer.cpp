// The answer-author and answer-all envelope scans over a message as the mail service or
// another user delivered it: any lines. The values keep to their widths and the lists to their
// capacities, and the reply envelope is always From, To, ..., Subj, Text with no line break
// inside a line.
#include <string>
#include <vector>

#include "fuzz_host.h"
#include "mailstore/envelope.h"
#include "mailstore/reply_scan.h"

namespace {

// Lines as the file reader gives them: LF ends a line, a CR before it is dropped (a CR at
// the very end of the file, with no LF after it, stays).
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    const bool ended = end != std::string_view::npos;
    if (!ended) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (ended && line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// A lone carriage return is part of a line for the file reader; only a line feed would split
// one.
bool HasBreak(const std::string& line) {
  return line.find('\n') != std::string::npos;
}

void Check(std::string_view text, bool answerAll) {
  mailstore::ReplyScan scan(answerAll);
  for (std::string_view line : Lines(text))
    if (!scan.Feed(line)) break;
  FUZZ_CHECK(scan.Sender().size() <= 79);
  FUZZ_CHECK(scan.Subject().size() <= 54);
  FUZZ_CHECK(scan.FirstRecipient().size() <= 79);
  FUZZ_CHECK(scan.Recipients().size() <= mailstore::kMaxRecipientLines);
  FUZZ_CHECK(scan.Copies().size() <= mailstore::kMaxCopyLines);
  if (!answerAll) {
    FUZZ_CHECK(scan.Recipients().empty());
    FUZZ_CHECK(scan.Copies().empty());
  }
  if (scan.Sender().empty()) return;  // "CAN NOT FIND WHO THE MESSAGE IS FROM."

  const std::vector<std::string> envelope = mailstore::ReplyEnvelope(scan, "ME", answerAll);
  FUZZ_CHECK(envelope.size() >= 5);
  FUZZ_CHECK(envelope.front() == "From:   ME");
  FUZZ_CHECK(envelope[1].starts_with("To:     " + scan.Sender()));
  FUZZ_CHECK(envelope.back() == mailstore::kTextLine);
  FUZZ_CHECK(envelope[envelope.size() - 2] == "Subj:   " + scan.Subject());
  for (const std::string& line : envelope) FUZZ_CHECK(!HasBreak(line));
  if (!answerAll) FUZZ_CHECK(envelope.size() == 5);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzzing::AsText(data, size);
  Check(text, false);
  Check(text, true);
  return 0;
}
