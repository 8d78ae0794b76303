/*
 * Cuts what a child writes into lines, keeping bytes read past a line's end in pending_ for the
 * next call.
 */
#include "host/process/child_lines.h"

#include <unistd.h>

#include <cerrno>

namespace host {

bool ChildLines::Next(std::string& line) {
  for (;;) {
    if (const size_t end = pending_.find('\n'); end != std::string::npos) {
      line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return true;
    }
    if (closed_ || fd_ < 0) {
      if (pending_.empty()) return false;
      line = std::move(pending_);
      pending_.clear();
      return true;
    }
    char buffer[4096];
    const ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // A read error counts as the end too; the next pass hands out any unfinished line.
    if (got <= 0) {
      closed_ = true;
      continue;
    }
    pending_.append(buffer, static_cast<size_t>(got));
  }
}

}  // namespace host
