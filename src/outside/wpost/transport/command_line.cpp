/*
 * Splits a command line into words in one pass from left to right, with no shell. Characters
 * gather in one word until a blank outside quotes or the end of the line closes it.
 */
#include "outside/wpost/transport/command_line.h"

namespace wpost {

SplitCommand SplitCommandLine(std::string_view line) {
  SplitCommand result;
  std::string word;
  // Kept apart from the word's text, because '' starts a word that has no characters and must
  // still be added.
  bool inWord = false;
  size_t i = 0;
  auto endWord = [&] {
    if (inWord) result.argv.push_back(word);
    word.clear();
    inWord = false;
  };
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t') {
      endWord();
      ++i;
    } else if (c == '\'' || c == '"') {
      inWord = true;
      size_t close = i + 1;
      for (; close < line.size() && line[close] != c; ++close) {
        if (c == '"' && line[close] == '\\' && close + 1 < line.size() &&
            (line[close + 1] == '"' || line[close + 1] == '\\'))
          ++close;
        word += line[close];
      }
      if (close >= line.size()) {
        // Words already split are dropped, so an error never comes with half a command.
        result.argv.clear();
        result.error =
            std::string("a ") + (c == '"' ? "double" : "single") + " quote is not closed";
        return result;
      }
      i = close + 1;
    } else if (c == '\\' && i + 1 < line.size()) {
      inWord = true;
      word += line[i + 1];
      i += 2;
    } else {
      inWord = true;
      word += c;
      ++i;
    }
  }
  endWord();
  return result;
}

}  // namespace wpost
