// The lines a child writes into its output pipe, taken one at a time as they come, for a
// screen that shows a child's progress while it works.
#pragma once

#include <string>

namespace host {

class ChildLines {
 public:
  explicit ChildLines(int fd) : fd_(fd) {}
  // The next line without its end; false once the pipe is closed and nothing is left (a last
  // line without an end is given first). Waits for the child to write.
  bool Next(std::string& line);

 private:
  int fd_;
  std::string pending_;
  bool closed_ = false;
};

}  // namespace host
