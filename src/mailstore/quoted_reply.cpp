/*
 * Turns a message file's lines into the quoted part of an answer. QuotedReply narrows the lines to
 * a range: it passes the envelope and wpost's opening lines, looks ahead for the parts list that
 * ends the text, and only then copies what lies between. SenderName supplies the name for the
 * attribution line, which is returned even when there is nothing to quote.
 */
#include "mailstore/quoted_reply.h"

namespace mailstore {

namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '"')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '"')) text.remove_suffix(1);
  return text;
}

// The lines wpost puts under "Text: " before the mail's own text, up to an empty line.
bool OpensPreamble(const std::string& line) {
  for (const char* start : {"Date:   ", "Subject: ", "[This mail went to ", "[This mail had "})
    if (line.starts_with(start)) return true;
  return false;
}

// How wpost lists the parts it kept, after an empty line at the end of the text: the list is
// no part of what the sender wrote.
bool OpensPartsList(const std::string& line) {
  for (const char* start :
       {"[The text above as it came: ", "[Attached mail: ", "[Attachment: ", "[Part: ",
        "[The text in full, in UTF-8: ", "[The whole mail as it came, ", "[... and "})
    if (line.starts_with(start)) return true;
  return false;
}

}  // namespace

std::string SenderName(std::string_view sender) {
  const size_t open = sender.find('<');
  if (open != std::string_view::npos) {
    // A sender such as "<alice>" leaves no name here, so the address is returned instead; if the
    // ">" is missing, everything after "<" is taken.
    std::string_view name = Trimmed(sender.substr(0, open));
    if (!name.empty()) return std::string(name);
    const size_t close = sender.find('>', open);
    return std::string(sender.substr(
        open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1));
  }
  return std::string(Trimmed(sender));
}

std::vector<std::string> QuotedReply(const std::vector<std::string>& message,
                                     std::string_view sender, std::string_view date, size_t width) {
  std::string attribution = "On " + std::string(date) + ", " + SenderName(sender) + " wrote:";
  std::vector<std::string> quoted{attribution.substr(0, width)};
  // Without a "Text:" line this runs to the end and only the attribution comes back.
  size_t at = 0;
  while (at < message.size() && message[at] != "Text: " && !message[at].starts_with("Text:")) ++at;
  if (at < message.size()) ++at;
  if (at < message.size() && OpensPreamble(message[at])) {
    while (at < message.size() && !message[at].empty()) ++at;
    if (at < message.size()) ++at;
  }
  size_t end = message.size();
  // Starting one past the first text line keeps the empty line tested below inside the text. That
  // line is cut too: a list found at index 8 sets end to 7.
  for (size_t i = at + 1; i < message.size(); ++i)
    if (message[i - 1].empty() && OpensPartsList(message[i])) {
      end = i - 1;
      break;
    }
  for (; at < end; ++at) {
    // The mark counts toward the width: at 79, a line keeps its first 77 characters.
    const std::string line = message[at].empty() ? ">" : "> " + message[at];
    quoted.push_back(line.substr(0, width));
  }
  while (quoted.size() > 1 && quoted.back() == ">") quoted.pop_back();
  return quoted;
}

}  // namespace mailstore
