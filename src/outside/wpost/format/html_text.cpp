/*
 * Parses an HTML body into a libxml2 tree, walks it in document order and passes its text and line
 * structure to a TextWriter. The writer holds blanks and empty lines back until more text comes,
 * so neighbouring elements can each ask for space without it piling up. Walk decides only what an
 * element means for the layout; the writer keeps the state that turns those requests into lines.
 * The tree must stay alive until the walk is done.
 */
#include "outside/wpost/format/html_text.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <cstring>
#include <string>

#include "outside/wpost/format/mime_library.h"

namespace wpost {

namespace {

bool NameIs(const xmlNode* node, const char* name) {
  return node->name && xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

bool NameIn(const xmlNode* node, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (NameIs(node, name)) return true;
  return false;
}

std::string Attribute(const xmlNode* node, const char* name) {
  // xmlGetProp returns an allocated copy, or null when the attribute is missing; a missing and an
  // empty attribute look the same to the caller.
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (!value) return "";
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

// The text inside an element, blanks trimmed (to leave out a link's address when the link
// shows it already).
std::string NodeText(const xmlNode* node) {
  xmlChar* content = xmlNodeGetContent(node);
  if (!content) return "";
  std::string text(reinterpret_cast<const char*>(content));
  xmlFree(content);
  size_t b = text.find_first_not_of(" \t\r\n"), e = text.find_last_not_of(" \t\r\n");
  return b == std::string::npos ? "" : text.substr(b, e - b + 1);
}

class TextWriter {
 public:
  // Text as HTML shows it: runs of white space are one blank, none at the start of a line.
  void Words(std::string_view text) {
    for (char c : text) {
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
        // The blank is only remembered here and written by Put before the next character, so it
        // also separates words from different text nodes and never ends a line.
        space_ = true;
        continue;
      }
      Put(c);
    }
  }
  // Preformatted text keeps its blanks and line breaks.
  void Verbatim(std::string_view text) {
    for (char c : text) {
      if (c == '\r') continue;
      if (c == '\n') {
        LineBreak();
      } else {
        FlushBreaks();
        out_ += c;
        lineEmpty_ = false;
      }
    }
  }
  void LineBreak() {
    FlushBreaks();
    out_ += '\n';
    lineEmpty_ = true;
    space_ = false;
  }
  // Ends the current line, and leaves `blank` empty lines before what comes next (at most).
  void Block(int blank) {
    if (!lineEmpty_) {
      out_ += '\n';
      lineEmpty_ = true;
    }
    // The larger request wins and they are not summed: the end of one paragraph and the start of
    // the next give one empty line, not two. Nothing is asked for before the first text.
    if (!out_.empty() && pendingBlank_ < blank) pendingBlank_ = blank;
    space_ = false;
  }
  std::string Take() {
    // Pending empty lines are left unwritten, so the text does not end with them.
    if (!lineEmpty_) out_ += '\n';
    return out_;
  }

 private:
  void Put(char c) {
    FlushBreaks();
    if (space_ && !lineEmpty_) out_ += ' ';
    space_ = false;
    out_ += c;
    lineEmpty_ = false;
  }
  void FlushBreaks() {
    for (; pendingBlank_ > 0; --pendingBlank_) out_ += '\n';
  }
  std::string out_;
  bool lineEmpty_ = true;
  bool space_ = false;
  int pendingBlank_ = 0;
};

// Siblings are handled by the loop and children by recursion, so the stack grows with nesting
// depth, not with length.
void Walk(const xmlNode* node, TextWriter& w, bool pre) {
  for (; node; node = node->next) {
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
      const char* text = reinterpret_cast<const char*>(node->content);
      if (!text) continue;
      if (pre) {
        w.Verbatim(text);
      } else {
        w.Words(text);
      }
      continue;
    }
    if (node->type != XML_ELEMENT_NODE) continue;
    if (NameIn(node, {"head", "script", "style", "title", "noscript", "template"})) continue;
    if (NameIs(node, "br")) {
      w.LineBreak();
      continue;
    }
    if (NameIs(node, "hr")) {
      w.Block(0);
      w.Words(std::string(40, '-'));
      w.Block(0);
      continue;
    }
    if (NameIs(node, "img")) {
      std::string alt = Attribute(node, "alt");
      if (!alt.empty()) w.Words("[" + alt + "]");
      continue;
    }
    bool paragraph = NameIn(node, {"p", "h1", "h2", "h3", "h4", "h5", "h6", "blockquote", "pre",
                                   "table", "ul", "ol", "dl"});
    bool block = paragraph || NameIn(node, {"div", "tr", "li", "dt", "dd", "section", "article",
                                            "header", "footer", "form", "address", "main", "nav",
                                            "aside", "center", "caption"});
    if (block) w.Block(paragraph ? 1 : 0);
    if (NameIs(node, "li")) w.Words("* ");
    // Only marks a pending blank: cells "a" and "b" come out as "a b", and the first cell in a row
    // starts without one.
    if (NameIn(node, {"td", "th"})) w.Words(" ");
    Walk(node->children, w, pre || NameIs(node, "pre"));
    if (NameIs(node, "a")) {
      std::string href = Attribute(node, "href");
      if (!href.empty() && href[0] != '#' && href != NodeText(node)) w.Words(" <" + href + ">");
    }
    if (block) w.Block(paragraph ? 1 : 0);
  }
}

}  // namespace

std::string HtmlToText(std::string_view html) {
  InitMimeLibraries();
  if (html.empty()) return "";
  // UTF-8 is named outright because ToUtf8 has already converted the body, whatever charset its
  // own meta tag declares.
  htmlDocPtr doc = htmlReadMemory(
      html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
      HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  if (!doc) return std::string(html);
  TextWriter writer;
  Walk(xmlDocGetRootElement(doc), writer, false);
  xmlFreeDoc(doc);
  return writer.Take();
}

}  // namespace wpost
