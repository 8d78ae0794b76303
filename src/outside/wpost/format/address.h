// Mail addresses as the user types them into an envelope: "jane@example.com",
// "Jane Doe <jane@example.com>", or a local user's name "jane".
#pragma once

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

// One mailbox from UTF-8 text, parsed by GMime; nothing when the text is not exactly one
// mailbox.
std::optional<Mailbox> ParseMailbox(std::string_view text);

}  // namespace wpost
