#include "outside/wpost/format/rfc5322_builder.h"

#include <gmime/gmime.h>

#include <optional>

#include "outside/wpost/format/address.h"
#include "outside/wpost/format/charset.h"
#include "outside/wpost/format/gobject_ptr.h"
#include "outside/wpost/format/mime_library.h"

namespace wpost {

namespace {

// Adds every address of the lines to the list; false (with the piece in bad) at the first
// that is not one mailbox.
bool AddAddresses(GMimeMessage* mail, GMimeAddressType type, const std::vector<std::string>& lines,
                  std::vector<std::string>& recipients, std::string& bad) {
  for (const std::string& line : lines) {
    for (const std::string& piece : SplitAddressText(Cp437ToUtf8(line))) {
      auto mailbox = ParseMailbox(piece);
      if (!mailbox) {
        bad = piece;
        return false;
      }
      g_mime_message_add_mailbox(mail, type, mailbox->name.c_str(), mailbox->address.c_str());
      recipients.push_back(mailbox->address);
    }
  }
  return true;
}

// The "<...>" ids of a text, separated by blanks; what is not an id of printable ASCII goes.
std::string HeaderIds(std::string_view text) {
  std::string ids;
  for (;;) {
    const size_t open = text.find('<'), close = text.find('>', open);
    if (open == std::string_view::npos || close == std::string_view::npos) return ids;
    std::string_view id = text.substr(open, close - open + 1);
    bool printable = true;
    for (char c : id) printable = printable && c > ' ' && c < 127;
    if (printable) ids += (ids.empty() ? "" : " ") + std::string(id);
    text.remove_prefix(close + 1);
  }
}

std::string BodyText(std::vector<std::string> lines) {
  // DOS editors may end a file with Ctrl-Z; it is not part of the text.
  if (!lines.empty() && !lines.back().empty() && lines.back().back() == '\x1A') {
    std::string& last = lines.back();
    while (!last.empty() && last.back() == '\x1A') last.pop_back();
    if (last.empty()) lines.pop_back();
  }
  // A CR inside a line (the file reader ends lines only at LF) is a line end too: a bare CR
  // is not allowed in mail, and "\r.\r\n" would end an SMTP submission early.
  std::string text;
  for (const std::string& line : lines) {
    for (char c : line) text += c == '\r' ? '\n' : c;
    text += '\n';
  }
  return Cp437ToUtf8(text);
}

// A header value on one line: a CR or LF in it would start a header of its own.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

// A mail's lines ended by LF alone, as the rest of the built mail: the sinks end every line
// with CR LF on the wire, so a mail kept with CR LF (as servers give it) would otherwise
// carry a CR of its own at each line's end. A lone CR is a line end too (none may go out).
std::string WithLineFeeds(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r') {
      text += bytes[i];
    } else if (i + 1 == bytes.size() || bytes[i + 1] != '\n') {
      text += '\n';
    }
  }
  return text;
}

GObjectPtr<GMimePart> PartOf(std::string_view type, std::string_view subtype,
                             std::string_view bytes) {
  GObjectPtr<GMimePart> part(
      g_mime_part_new_with_type(std::string(type).c_str(), std::string(subtype).c_str()));
  GObjectPtr<GMimeStream> content(g_mime_stream_mem_new());
  g_mime_stream_write(content.get(), bytes.data(), bytes.size());
  g_mime_stream_reset(content.get());
  GObjectPtr<GMimeDataWrapper> wrapper(
      g_mime_data_wrapper_new_with_stream(content.get(), GMIME_CONTENT_ENCODING_DEFAULT));
  g_mime_part_set_content(part.get(), wrapper.get());
  return part;
}

// How LF-ended text can go without a transfer encoding: 7bit (ASCII), 8bit, or not at all
// (a NUL byte, or a line longer than the 998 octets mail allows). GMime's judgement of the
// best encoding cannot be used here: it asks for quoted-printable where a line begins with
// "From ", which a mail's text may do.
std::optional<GMimeContentEncoding> UnencodedAs(std::string_view text) {
  constexpr size_t kLongestLine = 998;
  bool eightBit = false;
  size_t line = 0;
  for (char c : text) {
    if (c == '\0') return std::nullopt;
    eightBit = eightBit || static_cast<unsigned char>(c) >= 128;
    line = c == '\n' ? 0 : line + 1;
    if (line > kLongestLine) return std::nullopt;
  }
  return eightBit ? GMIME_CONTENT_ENCODING_8BIT : GMIME_CONTENT_ENCODING_7BIT;
}

// A mail attached (message/rfc822) goes as it is, which MIME allows only in 7bit or 8bit:
// nothing when it cannot, to go as a file.
GObjectPtr<GMimePart> AttachedMailPart(const MailFile& file) {
  const std::string text = WithLineFeeds(file.bytes);
  const auto encoding = UnencodedAs(text);
  if (!encoding) return nullptr;
  GObjectPtr<GMimePart> part = PartOf("message", "rfc822", text);
  g_mime_part_set_content_encoding(part.get(), *encoding);
  return part;
}

// A file as a part of its own: its type, "attachment" with its name, the bytes in base64
// (an attached mail as it is, when it can be).
GObjectPtr<GMimePart> FilePart(const MailFile& file) {
  const size_t slash = file.type.find('/');
  std::string type = slash == std::string::npos ? "application" : file.type.substr(0, slash);
  std::string subtype = slash == std::string::npos ? "octet-stream" : file.type.substr(slash + 1);
  GObjectPtr<GMimePart> part(nullptr);
  if (g_ascii_strcasecmp(type.c_str(), "message") == 0 &&
      g_ascii_strcasecmp(subtype.c_str(), "rfc822") == 0) {
    part = AttachedMailPart(file);
    type = "application";  // a mail that cannot go as it is goes as a file
    subtype = "octet-stream";
  }
  if (!part) {
    part = PartOf(type, subtype, file.bytes);
    g_mime_part_set_content_encoding(part.get(), GMIME_CONTENT_ENCODING_BASE64);
  }
  g_mime_object_set_disposition(GMIME_OBJECT(part.get()), GMIME_DISPOSITION_ATTACHMENT);
  if (!file.name.empty()) g_mime_part_set_filename(part.get(), file.name.c_str());
  // A text is read right only in its own charset (the record keeps only a MIME token).
  if (!file.charset.empty() && g_ascii_strcasecmp(type.c_str(), "text") == 0)
    g_mime_object_set_content_type_parameter(GMIME_OBJECT(part.get()), "charset",
                                             file.charset.c_str());
  return part;
}

}  // namespace

BuiltMail BuildRfc5322(const mailstore::MessageParts& message, std::string_view ownAddress,
                       std::time_t date, std::string_view messageId, const MailThread& thread,
                       const std::vector<MailFile>& files) {
  InitMimeLibraries();
  BuiltMail built;
  auto own = ParseMailbox(Cp437ToUtf8(ownAddress));
  if (!own) {
    built.error = "own address is not a mail address";
    return built;
  }
  built.sender = own->address;
  GObjectPtr<GMimeMessage> mail(g_mime_message_new(TRUE));
  g_mime_message_add_mailbox(mail.get(), GMIME_ADDRESS_TYPE_FROM, own->name.c_str(),
                             own->address.c_str());
  std::string bad;
  if (!AddAddresses(mail.get(), GMIME_ADDRESS_TYPE_TO, message.to, built.recipients, bad) ||
      !AddAddresses(mail.get(), GMIME_ADDRESS_TYPE_CC, message.cc, built.recipients, bad)) {
    built.recipients.clear();
    built.error = "bad address " + Utf8ToCp437(bad);
    return built;
  }
  if (built.recipients.empty()) {
    built.error = "no recipient";
    return built;
  }
  g_mime_message_set_subject(mail.get(), Cp437ToUtf8(OneLine(message.subject)).c_str(), "utf-8");
  GDateTime* when = g_date_time_new_from_unix_local(static_cast<gint64>(date));
  g_mime_message_set_date(mail.get(), when);
  g_date_time_unref(when);
  g_mime_message_set_message_id(mail.get(), std::string(messageId).c_str());
  // Ids only: a record written by hand must not carry anything else into the header.
  if (const std::string parent = HeaderIds(thread.inReplyTo); !parent.empty()) {
    g_mime_object_set_header(GMIME_OBJECT(mail.get()), "In-Reply-To", parent.c_str(), nullptr);
    const std::string references = HeaderIds(thread.references);
    if (!references.empty())
      g_mime_object_set_header(GMIME_OBJECT(mail.get()), "References", references.c_str(), nullptr);
  }
  g_mime_object_set_header(GMIME_OBJECT(mail.get()), "X-Mailer", "Wirepost wpost", nullptr);

  // The UTF-8 bytes are the content as they are (g_mime_text_part_set_text would re-encode
  // them into whichever charset it finds smallest).
  GObjectPtr<GMimeTextPart> body(g_mime_text_part_new_with_subtype("plain"));
  std::string utf8 = BodyText(message.text);
  GObjectPtr<GMimeStream> content(g_mime_stream_mem_new_with_buffer(utf8.data(), utf8.size()));
  GObjectPtr<GMimeDataWrapper> wrapper(
      g_mime_data_wrapper_new_with_stream(content.get(), GMIME_CONTENT_ENCODING_DEFAULT));
  GMimePart* part = GMIME_PART(body.get());
  g_mime_part_set_content(part, wrapper.get());
  g_mime_object_set_content_type_parameter(GMIME_OBJECT(part), "charset", "utf-8");
  g_mime_part_set_content_encoding(
      part, g_mime_part_get_best_content_encoding(part, GMIME_ENCODING_CONSTRAINT_7BIT));
  if (files.empty()) {
    g_mime_message_set_mime_part(mail.get(), GMIME_OBJECT(body.get()));
  } else {
    GObjectPtr<GMimeMultipart> mixed(g_mime_multipart_new_with_subtype("mixed"));
    g_mime_multipart_add(mixed.get(), GMIME_OBJECT(body.get()));
    for (const MailFile& file : files)
      g_mime_multipart_add(mixed.get(), GMIME_OBJECT(FilePart(file).get()));
    g_mime_message_set_mime_part(mail.get(), GMIME_OBJECT(mixed.get()));
  }

  GMimeFormatOptions* format = g_mime_format_options_new();
  g_mime_format_options_set_newline_format(format, GMIME_NEWLINE_FORMAT_UNIX);
  GCharPtr text(g_mime_object_to_string(GMIME_OBJECT(mail.get()), format));
  g_mime_format_options_free(format);
  built.bytes = text.get();
  return built;
}

std::string NewMessageId(std::string_view ownAddress) {
  InitMimeLibraries();
  std::string domain = "wirepost.invalid";
  if (auto own = ParseMailbox(Cp437ToUtf8(ownAddress))) {
    size_t at = own->address.rfind('@');
    if (at != std::string::npos && at + 1 < own->address.size())
      domain = own->address.substr(at + 1);
  }
  GCharPtr id(g_mime_utils_generate_message_id(domain.c_str()));
  return id.get();
}

}  // namespace wpost
