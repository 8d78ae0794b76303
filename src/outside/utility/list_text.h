// How the disk utilities' lists and notices put their values into words and columns.
#pragma once

#include <string>
#include <string_view>

namespace utility {

// The text cut or filled with blanks to `width`, on the left with `right`.
std::string Fit(std::string_view text, size_t width, bool right = false);
// A path of at most `width` characters: a longer one keeps its end, after "...".
std::string ShortPath(std::string_view path, size_t width);
// "1 MESSAGE", "12 MESSAGES".
std::string Count(long n, std::string_view one, std::string_view many);
// The name of a DOS error as the suite's messages give it ("DISK FULL"), or "ERROR n".
std::string DosErrorName(int code);

}  // namespace utility
