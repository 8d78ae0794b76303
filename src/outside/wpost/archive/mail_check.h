// Whether bytes brought in from an archive are a mail at all, told from their header block
// alone: a mail begins with header fields ("Name: value") and has at least one of the fields
// every mail program writes. A picture, a program or a text without headers is refused
// instead of filling a box with noise.
#pragma once

#include <string>
#include <string_view>

namespace wpost {

// Why the bytes are no mail ("it is empty", "it has no header lines"); empty when they are.
// `header` is the header block (HeaderBlock), `size` the size of the whole.
std::string NotAMail(std::string_view header, long long size);

}  // namespace wpost
