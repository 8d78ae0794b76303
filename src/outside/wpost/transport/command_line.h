// The outgoing mail command (WPOST.PAR line 4) as a program and its arguments. It is run
// without a shell, so it is split here by a few simple rules:
//   - words are separated by blanks and tabs;
//   - 'single quotes' keep everything up to the next single quote as it is;
//   - "double quotes" keep everything up to the next double quote, where \" and \\ stand for
//     " and \ (any other backslash is kept);
//   - outside quotes a backslash makes the next character ordinary (\  is a blank in a word);
//   - quoted and unquoted pieces next to each other form one word; '' is an empty word.
// Nothing else is special: $, |, ;, <, >, *, ~ and & are ordinary characters.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wpost {

struct SplitCommand {
  std::vector<std::string> argv;  // empty when the line holds no word
  std::string error;              // not empty when the line cannot be split (an open quote)
};

SplitCommand SplitCommandLine(std::string_view line);

}  // namespace wpost
