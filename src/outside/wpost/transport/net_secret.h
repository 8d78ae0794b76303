// The mail-service password while a connection needs it. It is never printed, logged or
// copied anywhere but into the library that speaks to the server, and its memory is wiped
// when it goes.
#pragma once

#include <string.h>

#include <string>
#include <utility>

namespace wpost {

class Secret {
 public:
  Secret() = default;
  explicit Secret(std::string value) : value_(std::move(value)) {}
  ~Secret() { Wipe(); }
  Secret(const Secret&) = delete;
  Secret& operator=(const Secret&) = delete;
  // The value is copied and the old one wiped at once: a moved string may leave its characters
  // behind in the buffer it came from.
  Secret(Secret&& other) : value_(other.value_) {
    other.Wipe();
    other.value_.clear();
  }
  Secret& operator=(Secret&&) = delete;

  // For the one call that hands it to the library (CURLOPT_PASSWORD copies it).
  const char* Reveal() const { return value_.c_str(); }
  bool Empty() const { return value_.empty(); }

 private:
  void Wipe() {
    if (!value_.empty()) explicit_bzero(value_.data(), value_.size());
  }
  std::string value_;
};

}  // namespace wpost
