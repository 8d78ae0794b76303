// Mail addresses as the user types them into an envelope: "jane@example.com",
// "Jane Doe <jane@example.com>", or a local user's name "jane".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wpost {

struct Mailbox {
  std::string name;     // display name, UTF-8, may be empty
  std::string address;  // addr-spec, "user@domain" or a bare local name
};

// Splits at "," and ";" that are not inside double quotes, angle brackets or parentheses;
// pieces are trimmed and empty ones dropped.
std::vector<std::string> SplitAddressText(std::string_view text);

// The same, fed in pieces of any size: it counts every address and keeps the first ones.
class AddressSplitter {
 public:
  explicit AddressSplitter(size_t keep = SIZE_MAX) : keep_(keep) {}
  void Feed(std::string_view text);
  void Finish();  // ends the address being read
  const std::vector<std::string>& Kept() const { return kept_; }
  size_t Count() const { return count_; }

 private:
  size_t keep_;
  std::vector<std::string> kept_;
  size_t count_ = 0;
  std::string current_;
  bool quoted_ = false, escaped_ = false;
  int angle_ = 0, comment_ = 0;
};

// One mailbox from UTF-8 text, parsed by GMime; nothing when the text is not exactly one
// mailbox.
std::optional<Mailbox> ParseMailbox(std::string_view text);

}  // namespace wpost
