// The lines of a mail, read from the disk (or memory) a piece at a time: each with the offsets
// of its start, of the end of its text and of the next line. Of a line longer than kLineHead
// only the beginning is given; that is all a header or a boundary needs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/files/random_reader.h"

namespace wpost {

inline constexpr size_t kLineHead = 64 * 1024;

struct MailLine {
  std::string_view text;  // the line without its line break (at most kLineHead bytes)
  long long start = 0;    // offset of its first byte
  long long end = 0;      // offset just past its text (where its line break begins)
  long long next = 0;     // offset of the next line
  bool whole = true;      // text is all of the line
  bool restBlank = true;  // what was left out holds only blanks (a boundary may end in blanks)
};

class MailLines {
 public:
  MailLines(const host::RandomReader& source, long long begin, long long end);
  // The next line; false at the end. The text stays valid until the next call.
  bool Next(MailLine& line);
  // Goes back to the line that starts at `offset` (one returned before).
  void Seek(long long offset);
  long long Offset() const { return bufferStart_ + static_cast<long long>(pos_); }

 private:
  bool Fill();  // keeps what is left of the buffer and reads more; false when nothing came

  const host::RandomReader& source_;
  long long end_;
  std::vector<char> buffer_;
  std::string head_;       // the beginning of the last line when it was too long for the buffer
  long long bufferStart_;  // offset of buffer_[0]
  size_t pos_ = 0, len_ = 0;
};

}  // namespace wpost
