// The mail servers' own password as WPOST.PAR keeps it. Unlike the sign-on password it keeps
// its case and may be long (a generated one), so it is stored in a form of its own: each byte
// mixed with a stream drawn from the password offset and written as two hexadecimal digits.
// That keeps the line plain text and the password from a glance at the file; it is no
// encryption: the file's mode 0600 is what protects it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kit {

inline constexpr std::size_t kMaxServerPasswordLength = 255;

std::string ScrambleServerPassword(std::string_view password, int offset);

// Nothing when the line is not such a scrambled password (odd length, not hexadecimal).
std::optional<std::string> UnscrambleServerPassword(std::string_view stored, int offset);

}  // namespace kit
