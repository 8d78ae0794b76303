// A command line of the settings (WPOST.PAR lines 4 and 7) split into a program and its
// arguments, to be run without a shell. The rules are the ones the communications program
// uses for line 4:
//   - words are separated by blanks and tabs;
//   - 'single quotes' keep everything up to the next single quote as it is;
//   - "double quotes" keep everything up to the next double quote, where \" and \\ stand for
//     " and \ (any other backslash is kept);
//   - outside quotes a backslash makes the next character ordinary;
//   - quoted and unquoted pieces next to each other form one word; '' is an empty word.
// Nothing else is special, so no text of a setting can become shell syntax.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace outside {

// The words; nothing when a quote is left open.
std::optional<std::vector<std::string>> SplitCommandWords(std::string_view line);

}  // namespace outside
