// Readable plain text from an HTML mail body, for mail that has no text/plain part.
#pragma once

#include <string>
#include <string_view>

namespace wpost {

// Parses the HTML (UTF-8) with libxml2's forgiving HTML parser and writes its text: blocks
// and <br> become line breaks, paragraphs and headings are set off by a blank line, list items
// start with "* ", a link's address follows its text in angle brackets, an image shows its alt
// text in brackets; scripts, styles and the head are left out. Lines end with "\n".
std::string HtmlToText(std::string_view html);

}  // namespace wpost
