#include "outside/wpost/format/mail_import.h"

#include <gmime/gmime.h>

#include <algorithm>
#include <cctype>

#include "mailstore/envelope.h"
#include "outside/wpost/format/box_text.h"
#include "outside/wpost/format/charset.h"
#include "outside/wpost/format/gobject_ptr.h"
#include "outside/wpost/format/html_text.h"
#include "outside/wpost/format/mime_library.h"
#include "outside/wpost/format/oversized_headers.h"

namespace wpost {

namespace {

constexpr size_t kLongestHeaderLine = 998;                                    // RFC 5322's limit
constexpr size_t kValueWidth = kBoxLineWidth - mailstore::kFromLabel.size();  // columns 9-79
constexpr size_t kLongestSubjectInText = kLongestHeaderLine;  // the full subject, in the text

void OnParserWarning(gint64, GMimeParserWarning code, const gchar*, gpointer data) {
  switch (code) {
    case GMIME_WARN_MALFORMED_MULTIPART:
    case GMIME_WARN_TRUNCATED_MESSAGE:
    case GMIME_CRIT_MULTIPART_WITHOUT_BOUNDARY:
    case GMIME_CRIT_PART_WITHOUT_HEADERS_OR_CONTENT:
    case GMIME_CRIT_NESTING_OVERFLOW:
      *static_cast<bool*>(data) = true;
      break;
    default:
      break;
  }
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Whether a line of the header block (up to the first empty line) is longer than mail allows.
bool HasLongHeaderLine(std::string_view raw) {
  size_t start = 0;
  while (start < raw.size()) {
    size_t end = raw.find('\n', start);
    if (end == std::string_view::npos) end = raw.size();
    size_t length = end - start;
    if (length > 0 && raw[end - 1] == '\r') --length;
    if (length == 0) return false;
    if (length > kLongestHeaderLine) return true;
    start = end + 1;
  }
  return false;
}

// A header value or address as one line of the PC character set.
std::string HeaderText(std::string_view utf8) {
  return VisibleLine(Utf8ToCp437(utf8));
}

class Importer {
 public:
  explicit Importer(ImportedMessage& out) : out_(out) {}

  void Note(ImportNote note) {
    if (std::find(out_.notes.begin(), out_.notes.end(), note) == out_.notes.end())
      out_.notes.push_back(note);
  }

  // Decoded text of a part in its charset, as UTF-8.
  std::string ToUtf8(std::string_view bytes, std::string_view charsetName) {
    std::string charset = Lower(charsetName);
    if (charset.empty() || charset == "us-ascii" || charset == "ascii") return Guess(bytes);
    if (auto text = CharsetToUtf8(bytes, charset)) return *text;
    Note(ImportNote::UnknownCharset);
    out_.charset = HeaderText(charsetName).substr(0, 40);
    return Guess(bytes);
  }

  // Text lines (UTF-8, "\n" or "\r\n" ends) into the box text, in CP437, wrapped.
  void AddText(std::string_view utf8) {
    std::string text = Utf8ToCp437(utf8);
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string_view line(text.data() + start, end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      bool nul = false;
      for (std::string& piece : WrapLine(VisibleLine(line, &nul))) text_.push_back(piece);
      if (nul) Note(ImportNote::NulBytes);
      start = end + 1;
    }
  }

  void AddTextLine(std::string line) { text_.push_back(std::move(line)); }

  std::vector<std::string>& Text() { return text_; }

 private:
  // Text without a charset (or wrongly labelled ASCII): UTF-8 when it is valid UTF-8, else
  // Windows-1252, which most such mail is written in.
  std::string Guess(std::string_view bytes) {
    if (IsValidUtf8(bytes)) return std::string(bytes);
    return CharsetToUtf8(bytes, "windows-1252").value_or(std::string(bytes));
  }

  ImportedMessage& out_;
  std::vector<std::string> text_;
};

// The decoded content of a leaf part (transfer encoding undone).
std::string DecodedContent(GMimePart* part) {
  GMimeDataWrapper* content = g_mime_part_get_content(part);
  if (!content) return "";
  GObjectPtr<GMimeStream> memory(g_mime_stream_mem_new());
  g_mime_data_wrapper_write_to_stream(content, memory.get());
  GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memory.get()));
  return std::string(reinterpret_cast<const char*>(bytes->data), bytes->len);
}

long long DecodedSize(GMimePart* part) {
  GMimeDataWrapper* content = g_mime_part_get_content(part);
  if (!content) return 0;
  GObjectPtr<GMimeStream> counter(g_mime_stream_null_new());
  g_mime_data_wrapper_write_to_stream(content, counter.get());
  return static_cast<long long>(GMIME_STREAM_NULL(counter.get())->written);
}

bool IsType(GMimeObject* object, const char* type, const char* subtype) {
  return g_mime_content_type_is_type(g_mime_object_get_content_type(object), type, subtype);
}

// The leaves of the MIME tree in order, each with the multipart/alternative it lies in (or
// null), and whether a multipart in it had no parts at all.
struct Leaf {
  GMimeObject* object;
  GMimeObject* alternative;
};

void CollectLeaves(GMimeObject* object, GMimeObject* alternative, std::vector<Leaf>& leaves,
                   GMimeMultipart*& emptyMultipart, int depth) {
  if (GMIME_IS_MULTIPART(object)) {
    GMimeMultipart* multipart = GMIME_MULTIPART(object);
    int count = g_mime_multipart_get_count(multipart);
    if (count == 0 && !emptyMultipart) emptyMultipart = multipart;
    if (!alternative && IsType(object, "multipart", "alternative")) alternative = object;
    if (depth > 64) return;  // GMime limits nesting too; this keeps the recursion bounded
    for (int i = 0; i < count; ++i)
      CollectLeaves(g_mime_multipart_get_part(multipart, i), alternative, leaves, emptyMultipart,
                    depth + 1);
    return;
  }
  leaves.push_back({object, alternative});
}

bool IsBodyCandidate(const Leaf& leaf, const char* subtype) {
  if (!GMIME_IS_PART(leaf.object) || !IsType(leaf.object, "text", subtype)) return false;
  return !g_mime_part_is_attachment(GMIME_PART(leaf.object));
}

std::string AttachmentLine(GMimeObject* object) {
  if (GMIME_IS_MESSAGE_PART(object)) {
    GMimeMessage* inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
    const char* subject = inner ? g_mime_message_get_subject(inner) : nullptr;
    return "[Attached mail: " + HeaderText(subject ? subject : "(no subject)") + "]";
  }
  GCharPtr type(g_mime_content_type_get_mime_type(g_mime_object_get_content_type(object)));
  std::string name = "(no name)";
  long long size = 0;
  if (GMIME_IS_PART(object)) {
    if (const char* filename = g_mime_part_get_filename(GMIME_PART(object))) name = filename;
    size = DecodedSize(GMIME_PART(object));
  }
  return "[Attachment: " + HeaderText(name) + ", " + HeaderText(type ? type.get() : "") + ", " +
         std::to_string(size) + " bytes]";
}

// Every address of a list, formatted for the envelope ("Name <user@host>", or the address
// alone when that is too long for a line).
std::vector<std::string> AddressTexts(InternetAddressList* list, size_t limit, size_t& total) {
  std::vector<std::string> texts;
  total = list ? static_cast<size_t>(internet_address_list_length(list)) : 0;
  for (size_t i = 0; i < total && i < limit; ++i) {
    InternetAddress* address = internet_address_list_get_address(list, static_cast<int>(i));
    GCharPtr full(internet_address_to_string(address, nullptr, FALSE));
    std::string text = HeaderText(full ? full.get() : "");
    if (text.size() > kValueWidth && INTERNET_ADDRESS_IS_MAILBOX(address)) {
      const char* addr = internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address));
      text = HeaderText(addr ? addr : "");
    }
    if (!text.empty()) texts.push_back(text.substr(0, kBoxLineWidth));
  }
  return texts;
}

InternetAddressList* Sender(GMimeMessage* mail) {
  for (GMimeAddressType type :
       {GMIME_ADDRESS_TYPE_FROM, GMIME_ADDRESS_TYPE_SENDER, GMIME_ADDRESS_TYPE_REPLY_TO}) {
    InternetAddressList* list = g_mime_message_get_addresses(mail, type);
    if (list && internet_address_list_length(list) > 0) return list;
  }
  return nullptr;
}

void WriteEnvelope(ImportedMessage& out, const std::string& from,
                   const std::vector<std::string>& to, const std::vector<std::string>& cc,
                   const std::string& subject) {
  out.lines.push_back(mailstore::EnvelopeLine(mailstore::kFromLabel, from.substr(0, kValueWidth)));
  for (std::string& line : mailstore::FieldLines(mailstore::kToLabel, to, kBoxLineWidth))
    out.lines.push_back(line);
  for (std::string& line : mailstore::FieldLines(mailstore::kCcLabel, cc, kBoxLineWidth))
    out.lines.push_back(line);
  out.lines.push_back(
      mailstore::EnvelopeLine(mailstore::kSubjLabel, subject.substr(0, kValueWidth)));
  out.lines.emplace_back(mailstore::kTextLine);
}

}  // namespace

ImportedMessage ImportMail(std::string_view rawMail) {
  InitMimeLibraries();
  ImportedMessage out;
  Importer importer(out);

  // NUL bytes would cut GMime's header strings short: they are shown as "?" everywhere.
  std::string raw(rawMail);
  if (raw.find('\0') != std::string::npos) {
    importer.Note(ImportNote::NulBytes);
    std::replace(raw.begin(), raw.end(), '\0', '?');
  }
  if (HasLongHeaderLine(raw)) importer.Note(ImportNote::LongHeader);
  HeaderCuts cuts = CutOversizedHeaders(raw);

  bool brokenMime = false;
  GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(raw.data(), raw.size()));
  GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
  ParserOptionsPtr options = LenientParserOptions();
  g_mime_parser_options_set_warning_callback(options.get(), OnParserWarning, &brokenMime);
  GObjectPtr<GMimeMessage> mail(g_mime_parser_construct_message(parser.get(), options.get()));

  GMimeHeaderList* headers =
      mail ? g_mime_object_get_header_list(GMIME_OBJECT(mail.get())) : nullptr;
  if (!mail || !headers || g_mime_header_list_get_count(headers) == 0) {
    importer.Note(ImportNote::NoHeaders);
    std::string_view text(raw);
    if (mail && !text.empty() && (text[0] == '\n' || text.substr(0, 2) == "\r\n"))
      text.remove_prefix(text[0] == '\n' ? 1 : 2);  // the empty header block
    importer.AddText(importer.ToUtf8(text, ""));
    WriteEnvelope(out, "", {}, {}, "");
    for (std::string& line : importer.Text()) out.lines.push_back(std::move(line));
    return out;
  }

  size_t totalTo = 0, totalCc = 0, totalFrom = 0;
  std::vector<std::string> from = AddressTexts(Sender(mail.get()), 1, totalFrom);
  std::vector<std::string> to = AddressTexts(g_mime_message_get_to(mail.get()), kMaxTo, totalTo);
  std::vector<std::string> cc = AddressTexts(g_mime_message_get_cc(mail.get()), kMaxCc, totalCc);
  // A header that was cut down still tells how many addresses it had.
  if (cuts.toAddresses > static_cast<long>(totalTo))
    totalTo = static_cast<size_t>(cuts.toAddresses);
  if (cuts.ccAddresses > static_cast<long>(totalCc))
    totalCc = static_cast<size_t>(cuts.ccAddresses);
  const char* subjectUtf8 = g_mime_message_get_subject(mail.get());
  out.subject = HeaderText(subjectUtf8 ? subjectUtf8 : "");

  if (const char* date = g_mime_object_get_header(GMIME_OBJECT(mail.get()), "Date"))
    importer.AddTextLine("Date:   " + HeaderText(date).substr(0, kValueWidth));
  if (out.subject.size() > kValueWidth) {
    std::string full = "Subject: " + out.subject.substr(0, kLongestSubjectInText);
    for (std::string& piece : WrapLine(full)) importer.AddTextLine(piece);
  }
  if (totalTo > to.size() || totalCc > cc.size()) {
    importer.Note(ImportNote::ManyRecipients);
    if (totalTo > to.size())
      importer.AddTextLine("[This mail went to " + std::to_string(totalTo) +
                           " recipients; the first " + std::to_string(to.size()) +
                           " are listed above.]");
    if (totalCc > cc.size())
      importer.AddTextLine("[This mail had " + std::to_string(totalCc) +
                           " copy recipients; the first " + std::to_string(cc.size()) +
                           " are listed above.]");
  }
  if (!importer.Text().empty()) importer.AddTextLine("");

  std::vector<Leaf> leaves;
  GMimeMultipart* emptyMultipart = nullptr;
  if (GMimeObject* top = g_mime_message_get_mime_part(mail.get()))
    CollectLeaves(top, nullptr, leaves, emptyMultipart, 0);
  const Leaf* body = nullptr;
  for (const char* subtype : {"plain", "html"}) {
    for (const Leaf& leaf : leaves)
      if (!body && IsBodyCandidate(leaf, subtype)) body = &leaf;
  }
  if (body) {
    GMimePart* part = GMIME_PART(body->object);
    const char* charset = g_mime_object_get_content_type_parameter(body->object, "charset");
    std::string text = importer.ToUtf8(DecodedContent(part), charset ? charset : "");
    if (IsType(body->object, "text", "html")) text = HtmlToText(text);
    importer.AddText(text);
  } else if (emptyMultipart) {
    // Its boundaries did not fit: the text GMime could not split is all there is.
    brokenMime = true;
    const char* prologue = g_mime_multipart_get_prologue(emptyMultipart);
    const char* epilogue = g_mime_multipart_get_epilogue(emptyMultipart);
    importer.AddText(importer.ToUtf8(prologue ? prologue : "", ""));
    if (epilogue) importer.AddText(importer.ToUtf8(epilogue, ""));
  }
  if (brokenMime) importer.Note(ImportNote::BrokenMime);

  bool first = true;
  for (const Leaf& leaf : leaves) {
    if (body && (&leaf == body || (body->alternative && leaf.alternative == body->alternative)))
      continue;
    if (first) importer.AddTextLine("");
    first = false;
    importer.AddTextLine(AttachmentLine(leaf.object).substr(0, kBoxLineWidth));
  }

  WriteEnvelope(out, from.empty() ? "" : from[0], to, cc, out.subject);
  for (std::string& line : importer.Text()) out.lines.push_back(std::move(line));
  return out;
}

std::string NoteWords(ImportNote note) {
  switch (note) {
    case ImportNote::NoHeaders:
      return "no headers";
    case ImportNote::BrokenMime:
      return "broken MIME";
    case ImportNote::UnknownCharset:
      return "bad charset";
    case ImportNote::NulBytes:
      return "NUL bytes";
    case ImportNote::ManyRecipients:
      return "many rcpts";
    case ImportNote::LongHeader:
      return "long header";
  }
  return "";
}

std::string NoteSentence(ImportNote note, const ImportedMessage& message) {
  switch (note) {
    case ImportNote::NoHeaders:
      return "it had no headers; all of it is shown as text";
    case ImportNote::BrokenMime:
      return "its MIME parts are broken; its text is shown as it came";
    case ImportNote::UnknownCharset:
      return "charset \"" + message.charset + "\" is unknown; read as UTF-8 or Windows-1252";
    case ImportNote::NulBytes:
      return "it held NUL bytes, shown as \"?\"";
    case ImportNote::ManyRecipients:
      return "it had too many recipients; the first are listed";
    case ImportNote::LongHeader:
      return "a header line was over 998 characters; it is cut";
  }
  return "";
}

std::string SenderText(const ImportedMessage& m) {
  std::string from = m.lines.empty() ? "" : mailstore::LabelValue(m.lines[0], std::string::npos);
  return from.empty() ? "an unknown sender" : from;
}

}  // namespace wpost
