/*
 * Reduces a mail to the few header values that replying and filing need. ReadHeaderText collects
 * the header block from the disk, ReadMailLinks has GMime parse such a block and fills a
 * MailLinks, and FileTimeOf turns its date into a usable file time. Both readers find the end of
 * the block with HeaderOf, so the body never reaches the parser. A value that is absent stays
 * empty in the result instead of raising an error.
 */
#include "outside/wpost/format/mail_links.h"

#include <gmime/gmime.h>

#include "outside/wpost/format/box_text.h"
#include "outside/wpost/format/charset.h"
#include "outside/wpost/format/gobject_ptr.h"
#include "outside/wpost/format/mime_library.h"

namespace wpost {

namespace {

constexpr std::time_t k1980 = 315532800;  // 1 January 1980, 00:00 UTC
constexpr std::size_t kLongestReferences = 4000;

// The header block with the empty line that ends it.
std::string_view HeaderOf(std::string_view raw) {
  for (std::size_t at = 0; at < raw.size();) {
    const std::size_t end = raw.find('\n', at);
    if (end == std::string_view::npos) return raw;
    // A CR before the LF is not counted, so "\r\n" has length 1 - 1 = 0 and ends the block just as
    // "\n" does. The test end > at keeps raw[end - 1] within the current line.
    const std::size_t length = end - at - (end > at && raw[end - 1] == '\r' ? 1 : 0);
    if (length == 0) return raw.substr(0, end + 1);
    at = end + 1;
  }
  return raw;
}

// The ids of a header value, "<...>" each, separated by one blank; anything else dropped.
std::string Ids(const char* value, std::size_t limit) {
  std::string ids;
  std::string_view text = value ? value : "";
  for (;;) {
    const std::size_t open = text.find('<');
    const std::size_t close = text.find('>', open);
    if (open == std::string_view::npos || close == std::string_view::npos) return ids;
    std::string_view id = text.substr(open, close - open + 1);
    // An id that does not fit is passed over and the scan goes on, so a shorter one after it may
    // still be taken.
    if (id.find_first_of(" \t\r\n") == std::string_view::npos && ids.size() + id.size() < limit)
      ids += (ids.empty() ? "" : " ") + std::string(id);
    text.remove_prefix(close + 1);
  }
}

}  // namespace

MailLinks ReadMailLinks(std::string_view raw) {
  InitMimeLibraries();
  MailLinks links;
  std::string header(HeaderOf(raw));
  // A NUL in the header block leaves all links empty, and FileTimeOf then gives the arrival time.
  if (header.find('\0') != std::string::npos) return links;
  header += "\n";  // a body, however empty, after the header block
  GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(header.data(), header.size()));
  GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
  ParserOptionsPtr options = LenientParserOptions();
  GObjectPtr<GMimeMessage> mail(g_mime_parser_construct_message(parser.get(), options.get()));
  if (!mail) return links;
  GMimeObject* object = GMIME_OBJECT(mail.get());
  links.messageId = Ids(g_mime_object_get_header(object, "Message-ID"), 1000);
  links.messageId = links.messageId.substr(0, links.messageId.find(' '));
  links.references = Ids(g_mime_object_get_header(object, "References"), kLongestReferences);
  if (links.references.empty()) {
    std::string parent = Ids(g_mime_object_get_header(object, "In-Reply-To"), 1000);
    // Two or more ids name no single parent, so references stays empty then.
    if (parent.find(' ') == std::string::npos) links.references = parent;
  }
  InternetAddressList* replyTo = g_mime_message_get_reply_to(mail.get());
  if (replyTo && internet_address_list_length(replyTo) > 0) {
    GCharPtr text(internet_address_list_to_string(replyTo, nullptr, FALSE));
    links.replyTo = VisibleLine(Utf8ToCp437(text ? text.get() : ""));
  }
  if (GDateTime* date = g_mime_message_get_date(mail.get()))
    links.date = static_cast<std::time_t>(g_date_time_to_unix(date));
  return links;
}

std::string ReadHeaderText(const host::RandomReader& mail, size_t limit) {
  std::string header;
  char buffer[8192];
  for (long long at = 0; at < mail.Size() && header.size() < limit;) {
    const size_t got = mail.ReadAt(at, buffer, sizeof buffer);
    if (got == 0) break;
    header.append(buffer, got);
    at += static_cast<long long>(got);
    const std::string_view block = HeaderOf(header);
    // Only bytes beyond the block prove that its empty line was found; if the two sizes are equal,
    // reading goes on.
    if (block.size() < header.size()) return std::string(block);
  }
  return std::string(HeaderOf(header.substr(0, limit)));
}

std::time_t FileTimeOf(const MailLinks& links, std::time_t arrival) {
  // The empty date is tested first because the other two tests dereference it.
  if (!links.date || *links.date > arrival || *links.date < k1980) return arrival;
  return *links.date;
}

}  // namespace wpost
