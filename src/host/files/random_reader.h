// Bytes that can be read at any offset, in pieces: a file on the disk, a spooled download, or
// text in memory. A mail is read this way, so that it never has to be held whole.
#pragma once

#include <cstddef>
#include <string_view>

namespace host {

class RandomReader {
 public:
  virtual ~RandomReader() = default;
  virtual long long Size() const = 0;
  // Up to n bytes from offset into buffer; fewer only at the end. Throws DosError.
  virtual size_t ReadAt(long long offset, char* buffer, size_t n) const = 0;
};

// Text in memory (not copied: it must outlive the reader).
class MemoryReader : public RandomReader {
 public:
  explicit MemoryReader(std::string_view text) : text_(text) {}
  long long Size() const override { return static_cast<long long>(text_.size()); }
  size_t ReadAt(long long offset, char* buffer, size_t n) const override;

 private:
  std::string_view text_;
};

}  // namespace host
