// Text on its way into a box file: UTF-8 in pieces of any size, out as lines of the PC
// character set no wider than the screen (tabs to every eighth column, control characters as
// "?"), each handed on as soon as it is complete, so that no text is ever held whole. Past
// `limit` bytes of lines the rest is no longer shown.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace wpost {

class TextFlow {
 public:
  using LineOut = std::function<void(std::string_view line)>;
  TextFlow(LineOut out, long long limit);

  // False once the limit is reached: nothing more would be shown.
  bool Feed(std::string_view utf8);
  // Ends the last line. Call once, at the end.
  void Finish();

  bool Cut() const { return cut_; }
  size_t Unshown() const { return unshown_; }  // characters the PC character set lacks
  bool HadNul() const { return nul_; }

 private:
  void Convert(std::string_view utf8);
  void EndLine();
  void Emit(std::string_view line);

  LineOut out_;
  long long limit_, written_ = 0;
  std::string pending_;  // UTF-8 of the line not converted yet
  std::string line_;     // the screen line being filled
  size_t column_ = 0;    // in the whole line, for the tabs
  bool lineOpen_ = false;
  bool cut_ = false, nul_ = false;
  size_t unshown_ = 0;
};

}  // namespace wpost
