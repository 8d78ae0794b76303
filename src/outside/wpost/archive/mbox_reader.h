// An mbox file read one message at a time, as mail programs write it: each message begins with
// a "From " line after an empty line (or at the file's start), and a text line that began with
// "From " was written as ">From " (mboxo), or with one more ">" whatever number it had (mboxrd).
// One ">" is taken off every such line, which undoes both. Content-Length is not looked at: a
// writer that set it wrongly misleads no one. Nothing more than a line's beginning is held.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "host/files/random_reader.h"

namespace wpost {

struct MboxMessage {
  long long start = 0;       // the offset of its "From " line
  std::string fromLine;      // that line, without its end, at most 200 bytes
  bool endsMidLine = false;  // the file ends inside its last line: it may have been cut short
};

class MboxReader {
 public:
  using Write = std::function<void(std::string_view)>;

  explicit MboxReader(const host::RandomReader& file) : file_(file) {}

  // Whether the file begins as an mbox does, with "From ".
  static bool IsMbox(const host::RandomReader& file);

  // Writes the next message's bytes, its line ends as they are, and says where it began;
  // false when there is none left. Throws DosError.
  bool Next(const Write& write, MboxMessage& message);

  // How far the file has been read.
  long long Offset() const { return offset_ - static_cast<long long>(buffer_.size() - pos_); }

 private:
  // The next piece of the current line, up to its end (included) or the end of what was read.
  bool Piece(std::string_view& piece, bool& complete);
  // The beginning of the next line: all of it when it is short.
  bool Head(std::string& head, bool& complete);
  void SkipRestOfLine(bool complete);

  const host::RandomReader& file_;
  std::string buffer_;
  size_t pos_ = 0;
  long long offset_ = 0;  // of the end of buffer_
  bool started_ = false;
  bool atEnd_ = false;
  std::string nextFromLine_;  // the separator that begins the next message
  long long nextStart_ = 0;
};

}  // namespace wpost
