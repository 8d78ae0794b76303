// The message answered, quoted under the text of an answer: an attribution line ("On
// 12/21/26, Alice Green wrote:") and every line of its text after "> ", cut to the screen's
// width, in the PC character set as the box keeps it. The lines wpost puts first under
// "Text: " (the mail's Date, a long subject) and its list of the parts it kept at the end are
// left out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mailstore {

inline constexpr size_t kQuotedWidth = 79;  // a line of the screen, less its last column

// `message`: the file's lines; `sender`: the answer's "From: " value ("Alice Green
// <alice@example.com>"); `date`: "MM/DD/YY".
std::vector<std::string> QuotedReply(const std::vector<std::string>& message,
                                     std::string_view sender, std::string_view date,
                                     size_t width = kQuotedWidth);

// The name a sender is called by: the display name before "<address>", else the address.
std::string SenderName(std::string_view sender);

}  // namespace mailstore
