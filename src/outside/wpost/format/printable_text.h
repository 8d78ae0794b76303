// Text from a mail, a server or a setting made safe for one line of a log or of the screen.
#pragma once

#include <string>
#include <string_view>

namespace wpost {

// Control characters (which would break a record's line or its screen row) become blanks.
std::string PrintableText(std::string_view text);

}  // namespace wpost
