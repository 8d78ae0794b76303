// One iconv conversion between two charsets, by the names iconv knows them by ("UTF-8",
// "CP437", "ISO-8859-1", "CP437//TRANSLIT"): the one place the suite calls iconv.
#pragma once

#include <string>
#include <string_view>

namespace host {

class IconvConverter {
 public:
  IconvConverter(const std::string& to, const std::string& from);
  ~IconvConverter();
  IconvConverter(const IconvConverter&) = delete;
  IconvConverter& operator=(const IconvConverter&) = delete;

  bool Ok() const;  // whether iconv knows both charsets

  // Converts all of `in`, appending to `out`, or stops at a sequence it cannot convert or that
  // is cut short by the end; `in` then starts there. Whether all of it went.
  bool Run(std::string_view& in, std::string& out);

  // Whether the last Run stopped at a sequence cut short by the end of its text (not at a bad
  // one).
  bool Incomplete() const { return incomplete_; }

 private:
  void* cd_;  // the iconv_t
  bool incomplete_ = false;
};

}  // namespace host
