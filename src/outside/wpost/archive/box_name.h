// A box named on the command line as the filing program names boxes: 1 to 8 digits, capital
// letters or ":;<=>?@" (small letters are taken as capitals), ".BOX" added; IN, OUT and SENT
// are the three fixed boxes.
#pragma once

#include <string>
#include <string_view>

namespace wpost {

// "archive" and "ARCHIVE.BOX" give "ARCHIVE.BOX"; empty (with the reason in `why`) for a
// name the filing program could not have given.
std::string BoxDirectoryOf(std::string_view typed, std::string& why);

}  // namespace wpost
