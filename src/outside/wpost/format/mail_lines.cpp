/*
 * Cuts a byte range of a mail into lines through a buffer of fixed size. Next looks for a line
 * feed among the unread bytes, has Fill fetch more when there is none, and gives out a view into
 * the buffer. A line beyond kLineHead is read past straight from the source instead. Throughout,
 * bufferStart_ plus pos_ is the offset of the next unread byte.
 */
#include "outside/wpost/format/mail_lines.h"

#include <algorithm>
#include <cstring>

namespace wpost {

namespace {

// Twice the head, so that Fill still has room when up to kLineHead bytes are unread and Next can
// tell a long line from one not yet read to its end.
constexpr size_t kBufferSize = 2 * kLineHead;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

}  // namespace

MailLines::MailLines(const host::RandomReader& source, long long begin, long long end)
    : source_(source),
      end_(std::min(end, source.Size())),
      buffer_(kBufferSize),
      bufferStart_(begin) {}

// Whatever is buffered is dropped, even if it holds `offset`; the next Fill reads from there.
void MailLines::Seek(long long offset) {
  bufferStart_ = offset;
  pos_ = len_ = 0;
}

bool MailLines::Fill() {
  // Moving the unread bytes to the front overwrites the line given out last, which is why its text
  // lasts only until the next call.
  if (pos_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + pos_, len_ - pos_);
    bufferStart_ += static_cast<long long>(pos_);
    len_ -= pos_;
    pos_ = 0;
  }
  long long at = bufferStart_ + static_cast<long long>(len_);
  if (at >= end_ || len_ == buffer_.size()) return false;
  size_t want = static_cast<size_t>(
      std::min<long long>(static_cast<long long>(buffer_.size() - len_), end_ - at));
  size_t got = source_.ReadAt(at, buffer_.data() + len_, want);
  len_ += got;
  return got > 0;
}

bool MailLines::Next(MailLine& line) {
  const char* newline = nullptr;
  for (;;) {
    newline = static_cast<const char*>(std::memchr(buffer_.data() + pos_, '\n', len_ - pos_));
    if (newline || len_ - pos_ > kLineHead || !Fill()) break;
  }
  if (pos_ == len_) return false;
  const char* begin = buffer_.data() + pos_;
  line.start = bufferStart_ + static_cast<long long>(pos_);
  line.whole = true;
  line.restBlank = true;
  // The buffer may hold a line feed further off than kLineHead; such a line takes the long way
  // below.
  if (newline && static_cast<size_t>(newline - begin) <= kLineHead) {
    size_t length = static_cast<size_t>(newline - begin);
    line.end = line.start + static_cast<long long>(length);
    // "ab\r\n" at offset 10 gives start 10, end 12 and next 14.
    if (length > 0 && begin[length - 1] == '\r') {
      --length;
      --line.end;
    }
    line.text = std::string_view(begin, length);
    pos_ += static_cast<size_t>(newline - begin) + 1;
    line.next = bufferStart_ + static_cast<long long>(pos_);
    return true;
  }
  if (!newline && len_ - pos_ <= kLineHead) {  // the last line, with no line break
    line.text = std::string_view(begin, len_ - pos_);
    line.end = line.next = line.start + static_cast<long long>(line.text.size());
    pos_ = len_;
    return true;
  }
  // A line longer than kLineHead: its head is kept aside while the rest is read past, looked
  // at for blanks only.
  head_.assign(begin, kLineHead);
  line.text = head_;
  line.whole = false;
  long long at = line.start + static_cast<long long>(kLineHead);
  line.end = at;
  line.next = end_;
  char chunk[16384];
  while (at < end_) {
    size_t got = source_.ReadAt(at, chunk,
                                static_cast<size_t>(std::min<long long>(sizeof chunk, end_ - at)));
    // The source ended before end_: the next line is put where the data stopped, so the following
    // call finds nothing and returns false.
    if (got == 0) {
      line.next = at;
      break;
    }
    const char* nl = static_cast<const char*>(std::memchr(chunk, '\n', got));
    size_t stop = nl ? static_cast<size_t>(nl - chunk) : got;
    for (size_t i = 0; i < stop; ++i) {
      if (!IsBlank(chunk[i])) line.restBlank = false;
      // A CR right before the line break is part of the break.
      if (!(nl && chunk[i] == '\r' && i + 1 == stop)) line.end = at + static_cast<long long>(i) + 1;
    }
    if (nl) {
      line.next = at + static_cast<long long>(stop) + 1;
      break;
    }
    at += static_cast<long long>(got);
  }
  // The rest of the line went through chunk, not the buffer, so the buffer has to start afresh
  // behind it.
  Seek(line.next);
  return true;
}

}  // namespace wpost
