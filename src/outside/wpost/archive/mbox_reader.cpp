/*
 * Splits an mbox into its messages while reading it in chunks. Next hands one message to `write`
 * in pieces and stops at the following "From " line, which it has then already read and keeps in
 * `nextFromLine_` and `nextStart_` for the next call. Piece fetches the bytes, Head gathers enough
 * of a line to judge it, and SkipRestOfLine drops what is left of a long one.
 */
#include "outside/wpost/archive/mbox_reader.h"

#include <cstring>

namespace wpost {

namespace {

constexpr size_t kChunk = 64 * 1024;
constexpr size_t kHeld = 1024;  // of a line's beginning, enough to tell what the line is
constexpr size_t kFromLineKept = 200;

bool IsEmptyLine(std::string_view line) {
  return line == "\n" || line == "\r\n";
}

std::string WithoutLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return std::string(line.substr(0, kFromLineKept));
}

// ">From ", ">>From ": a quoted "From " line, which loses one ">".
bool IsQuotedFrom(std::string_view line) {
  const size_t quotes = line.find_first_not_of('>');
  return quotes > 0 && quotes != std::string_view::npos && line.substr(quotes).starts_with("From ");
}

}  // namespace

bool MboxReader::IsMbox(const host::RandomReader& file) {
  char start[5] = {};
  return file.Size() >= 5 && file.ReadAt(0, start, 5) == 5 && std::memcmp(start, "From ", 5) == 0;
}

// Gives the bytes up to and including the next line feed, or to the buffer's end with `complete`
// false. The view points into the buffer and holds only until the next call.
bool MboxReader::Piece(std::string_view& piece, bool& complete) {
  if (pos_ == buffer_.size()) {
    buffer_.resize(kChunk);
    const size_t got = file_.ReadAt(offset_, buffer_.data(), kChunk);
    buffer_.resize(got);
    pos_ = 0;
    offset_ += static_cast<long long>(got);
    if (got == 0) return false;
  }
  const char* begin = buffer_.data() + pos_;
  const void* nl = std::memchr(begin, '\n', buffer_.size() - pos_);
  const size_t length = nl ? static_cast<const char*>(nl) - begin + 1 : buffer_.size() - pos_;
  complete = nl != nullptr;
  piece = std::string_view(begin, length);
  pos_ += length;
  return true;
}

// Joins pieces, since a chunk may end in the middle of "From " and the line would not be
// recognised.
bool MboxReader::Head(std::string& head, bool& complete) {
  head.clear();
  complete = false;
  std::string_view piece;
  while (!complete && head.size() < kHeld && Piece(piece, complete)) head.append(piece);
  return !head.empty();
}

void MboxReader::SkipRestOfLine(bool complete) {
  std::string_view piece;
  while (!complete && Piece(piece, complete)) {
  }
}

bool MboxReader::Next(const Write& write, MboxMessage& message) {
  std::string head;
  bool complete = false;
  // The first line is taken as a "From " line without a test; IsMbox is the check for that.
  if (!started_) {
    started_ = true;
    if (!Head(head, complete)) return false;
    nextFromLine_ = WithoutLineEnd(head);
    nextStart_ = 0;
    SkipRestOfLine(complete);
  } else if (atEnd_) {
    return false;
  }
  message = MboxMessage{nextStart_, nextFromLine_, false};
  std::string held;  // an empty line, which belongs to the next "From " line if one follows
  for (;;) {
    const long long lineStart = Offset();
    if (!Head(head, complete)) {
      atEnd_ = true;  // the empty line before the file's end is the writer's, too
      return true;
    }
    // "From " starts a message only after an empty line, and that line is dropped as the
    // separator. Elsewhere it is text.
    if (!held.empty() && head.starts_with("From ")) {
      nextFromLine_ = WithoutLineEnd(head);
      nextStart_ = lineStart;
      SkipRestOfLine(complete);
      return true;
    }
    // The empty line held back was the message's own. Of two in a row the first is written here
    // and the second held.
    if (!held.empty()) {
      write(held);
      held.clear();
    }
    if (complete && IsEmptyLine(head)) {
      held = head;
      continue;
    }
    write(IsQuotedFrom(head) ? std::string_view(head).substr(1) : std::string_view(head));
    std::string_view piece;
    // The rest of a long line is passed on unjudged, so "From " further along in it neither splits
    // the message nor loses a ">".
    while (!complete) {
      if (!Piece(piece, complete)) {
        message.endsMidLine = true;
        atEnd_ = true;
        return true;
      }
      write(piece);
    }
  }
}

}  // namespace wpost
