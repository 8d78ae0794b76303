/*
 * Rebuilds a mail from what a box keeps of it and wraps a mail as an mbox entry. ExportedMail
 * returns a wholly kept mail at once; otherwise ReadStoredText yields the sender's text, the date
 * and the long subject, ReadMessageParts the envelope, and both fill a GMime message. From, To,
 * CC, Subject and Date are looked up in the kept UTF-8 text first, and the box's own value is
 * converted from the PC character set only where that has none. MboxrdEntry needs nothing but the
 * finished mail text, from whose header block it reads sender and date.
 */
#include "outside/wpost/archive/export_mail.h"

#include <gmime/gmime.h>

#include <algorithm>
#include <string_view>

#include "mailstore/message_parts.h"
#include "outside/wpost/format/charset.h"
#include "outside/wpost/format/gobject_ptr.h"
#include "outside/wpost/format/mime_library.h"

namespace wpost {

namespace {

// How the box file's text introduces the parts wpost kept, after an empty line.
constexpr const char* kListingStarts[] = {"[The text above as it came: ",
                                          "[Attached mail: ",
                                          "[Attachment: ",
                                          "[Part: ",
                                          "[The text in full, in UTF-8: ",
                                          "[The whole mail as it came, ",
                                          "[... and "};
// The lines wpost puts first under "Text: ", before an empty line.
constexpr const char* kPreambleStarts[] = {"Date:   ", "Subject: ", "[This mail went to ",
                                           "[This mail had "};
constexpr std::string_view kSavedAs = "  saved as ";

bool StartsWithAny(const std::string& line, const auto& starts) {
  for (const char* start : starts)
    if (line.starts_with(start)) return true;
  return false;
}

// The value of "Label: value" in the kept UTF-8 copy of the envelope.
std::optional<std::string> KeptHeader(const std::string& kept, std::string_view label) {
  for (size_t at = 0; at < kept.size();) {
    size_t end = kept.find('\n', at);
    if (end == std::string::npos) end = kept.size();
    std::string_view line(kept.data() + at, end - at);
    // Stopping at the first empty line keeps a body line such as "To: the editor" from being taken
    // for a header.
    if (line.empty()) return std::nullopt;  // the text begins
    if (line.starts_with(label)) return std::string(line.substr(label.size()));
    at = end + 1;
  }
  return std::nullopt;
}

// What follows the first empty line of the kept copy. A copy that starts with a line feed has no
// envelope, so its body begins at the second character. Without an empty line, as with an empty
// copy, there is no body and ExportedMail falls back to the box file's text.
std::optional<std::string> KeptBody(const std::string& kept) {
  if (kept.starts_with("\n")) return kept.substr(1);
  const size_t blank = kept.find("\n\n");
  if (blank == std::string::npos) return std::nullopt;
  return kept.substr(blank + 2);
}

std::string Joined(const std::vector<std::string>& lines, const char* between) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? between : "") + lines[i];
  return text;
}

// Parses a list of addresses and appends it to the mail's list of that type. Empty text or text
// without an address adds nothing. The append takes its own references to the addresses, so the
// parsed list is released here.
void AddAddresses(GMimeMessage* mail, GMimeAddressType type, const std::string& utf8) {
  if (utf8.empty()) return;
  ParserOptionsPtr options = LenientParserOptions();
  InternetAddressList* parsed = internet_address_list_parse(options.get(), utf8.c_str());
  if (!parsed) return;
  internet_address_list_append(g_mime_message_get_addresses(mail, type), parsed);
  g_object_unref(parsed);
}

// Makes a part from undecoded bytes. The wrapper's encoding says how the bytes are now, the part's
// encoding how they are to be written, so GMime encodes them on output. The memory stream copies
// the bytes, and the caller owns the part returned.
GMimeObject* ContentPart(const char* type, const char* subtype, const std::string& bytes,
                         GMimeContentEncoding encoding) {
  GMimePart* part = g_mime_part_new_with_type(type, subtype);
  GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size()));
  GObjectPtr<GMimeDataWrapper> content(
      g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
  g_mime_part_set_content(part, content.get());
  g_mime_part_set_content_encoding(part, encoding);
  return GMIME_OBJECT(part);
}

GMimeObject* TextPart(const std::string& utf8) {
  GMimeObject* part = ContentPart("text", "plain", utf8, GMIME_CONTENT_ENCODING_DEFAULT);
  g_mime_object_set_content_type_parameter(part, "charset", "utf-8");
  // The best encoding is found by scanning the content, so the content must be set before this.
  // The 7-bit limit has UTF-8 letters beyond ASCII written as quoted-printable or base64.
  g_mime_part_set_content_encoding(
      GMIME_PART(part),
      g_mime_part_get_best_content_encoding(GMIME_PART(part), GMIME_ENCODING_CONSTRAINT_7BIT));
  return part;
}

// Makes an attachment of a kept file. "application/pdf" splits into "application" and "pdf"; a
// type without a slash becomes application/octet-stream. Base64 is used for text files too, so
// that line ends and odd bytes come through unchanged.
GMimeObject* FilePart(const StoredFile& file) {
  const size_t slash = file.type.find('/');
  const std::string type = slash == std::string::npos ? "application" : file.type.substr(0, slash);
  const std::string subtype =
      slash == std::string::npos ? "octet-stream" : file.type.substr(slash + 1);
  GMimeObject* part =
      ContentPart(type.c_str(), subtype.c_str(), file.bytes, GMIME_CONTENT_ENCODING_BASE64);
  if (!file.charset.empty())
    g_mime_object_set_content_type_parameter(part, "charset", file.charset.c_str());
  g_mime_object_set_disposition(part, "attachment");
  if (!file.name.empty()) g_mime_part_set_filename(GMIME_PART(part), file.name.c_str());
  return part;
}

// The sender from the box file's envelope. The search ends at "Text:", so a "From:" in the body is
// not found. The value starts at the ninth character: "From:   Ann" gives "Ann", and a line of 8
// characters or fewer gives an empty value.
std::string FromValue(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (line.starts_with("Text:")) break;
    if (line.starts_with("From:")) return line.size() > 8 ? line.substr(8) : "";
  }
  return "";
}

}  // namespace

// Takes away the lines put before and after the sender's text and keeps the facts they hold. The
// block in front is handled first, because the search for the list of parts then runs over what is
// left.
StoredText ReadStoredText(const std::vector<std::string>& lines) {
  StoredText stored;
  stored.text = mailstore::ReadMessageParts(lines).text;
  std::vector<std::string>& text = stored.text;
  // What wpost put first: the Date line, a long subject, notes of recipients left out.
  if (!text.empty() && StartsWithAny(text[0], kPreambleStarts)) {
    // The block in front runs to the first empty line, which goes with it: "Date:   ...", "",
    // "Hello" has `end` 1, two lines are erased and "Hello" stays. The min() below covers a block
    // with no empty line after it.
    size_t end = 0;
    while (end < text.size() && !text[end].empty()) ++end;
    std::vector<std::string> subject;
    for (size_t i = 0; i < end; ++i) {
      if (text[i].starts_with("Date:   ")) {
        stored.date = text[i].substr(8);
      } else if (text[i].starts_with("Subject: ")) {
        subject.push_back(text[i].substr(9));
      } else if (!subject.empty() && !text[i].starts_with("[")) {
        // A line after "Subject: " with no label of its own continues the subject, and the pieces
        // are joined with one space. Lines that begin with "[" are notes and are left out.
        subject.push_back(text[i]);
      }
    }
    stored.longSubject = Joined(subject, " ");
    text.erase(text.begin(), text.begin() + static_cast<long>(std::min(end + 1, text.size())));
  }
  // The list of the parts kept, after an empty line at the end.
  for (size_t i = 1; i < text.size(); ++i) {
    if (!text[i - 1].empty() || !StartsWithAny(text[i], kListingStarts)) continue;
    // The path of the whole mail stands on the line after its entry, so the loop needs a line j +
    // 1 to look at.
    for (size_t j = i; j + 1 < text.size(); ++j)
      if (text[j].starts_with("[The whole mail as it came, ") && text[j + 1].starts_with(kSavedAs))
        stored.wholeMailPath = text[j + 1].substr(kSavedAs.size());
    // Cuts the list and the empty line before it: with "Hi", "", "[Attachment: ..." `i` is 2 and
    // only "Hi" remains.
    text.resize(i - 1);
    break;
  }
  return stored;
}

// A mail kept whole skips all rebuilding and at most gains a last line feed. The rebuilt one gets
// its headers, then its text and files, and is turned into a string at the end.
std::string ExportedMail(const StoredMessage& message) {
  if (message.wholeMail) {
    std::string mail = *message.wholeMail;
    if (!mail.empty() && mail.back() != '\n') mail += '\n';
    return mail;
  }
  InitMimeLibraries();
  const StoredText stored = ReadStoredText(message.lines);
  const mailstore::MessageParts parts = mailstore::ReadMessageParts(message.lines);
  const std::string kept = message.keptText.value_or("");
  // A kept header counts even when its value is empty; the box's value is used only when the label
  // is absent. The kept value is UTF-8 already and must not be converted again.
  auto header = [&](std::string_view label, const std::string& fromBox) {
    if (auto value = KeptHeader(kept, label)) return *value;
    return Cp437ToUtf8(fromBox);
  };

  GObjectPtr<GMimeMessage> mail(g_mime_message_new(TRUE));
  AddAddresses(mail.get(), GMIME_ADDRESS_TYPE_FROM, header("From: ", FromValue(message.lines)));
  AddAddresses(mail.get(), GMIME_ADDRESS_TYPE_TO, header("To: ", Joined(parts.to, ", ")));
  AddAddresses(mail.get(), GMIME_ADDRESS_TYPE_CC, header("CC: ", Joined(parts.cc, ", ")));
  const std::string subject =
      header("Subject: ", stored.longSubject.empty() ? parts.subject : stored.longSubject);
  g_mime_message_set_subject(mail.get(), subject.c_str(), "utf-8");

  // A mail that had no Date gets none (the "From " line has the file's time), so that its
  // import gives the same message again.
  const std::string dateText = header("Date: ", stored.date);
  GDateTime* date = dateText.empty() ? nullptr : g_mime_utils_header_decode_date(dateText.c_str());
  // A date that is there but cannot be read is replaced by the file's time; only an absent one
  // leaves the header out.
  if (!date && !dateText.empty()) date = g_date_time_new_from_unix_utc(message.fileTime);
  if (date) {
    g_mime_message_set_date(mail.get(), date);
    g_date_time_unref(date);
  }

  if (message.links) {
    const mailstore::ReceivedLinks& links = *message.links;
    // The id is stored in angle brackets and GMime adds its own, so they are cut off: "<a@b>" is
    // passed as "a@b". The size test leaves out an empty id and "<>", and keeps the subtraction
    // from wrapping below zero.
    if (links.messageId.size() > 2)
      g_mime_message_set_message_id(mail.get(),
                                    links.messageId.substr(1, links.messageId.size() - 2).c_str());
    if (!links.references.empty())
      g_mime_object_set_header(GMIME_OBJECT(mail.get()), "References", links.references.c_str(),
                               nullptr);
    AddAddresses(mail.get(), GMIME_ADDRESS_TYPE_REPLY_TO, Cp437ToUtf8(links.replyTo));
  }

  std::string body;
  if (auto keptBody = KeptBody(kept)) {
    body = *keptBody;
  } else {
    for (const std::string& line : stored.text) body += line + "\n";
    body = Cp437ToUtf8(body);
  }
  GObjectPtr<GMimeObject> text(TextPart(body));
  // Text alone becomes the mail's only part; a multipart is built only when files go with it.
  // GMime takes its own reference to each part added, so the pointers here may release theirs.
  if (message.files.empty()) {
    g_mime_message_set_mime_part(mail.get(), text.get());
  } else {
    GObjectPtr<GMimeMultipart> mixed(g_mime_multipart_new_with_subtype("mixed"));
    g_mime_multipart_add(mixed.get(), text.get());
    for (const StoredFile& file : message.files) {
      GObjectPtr<GMimeObject> part(FilePart(file));
      g_mime_multipart_add(mixed.get(), part.get());
    }
    g_mime_message_set_mime_part(mail.get(), GMIME_OBJECT(mixed.get()));
  }
  GCharPtr bytes(g_mime_object_to_string(GMIME_OBJECT(mail.get()), nullptr));
  return bytes ? bytes.get() : "";
}

// Builds the "From " line out of the mail's own headers, with MAILER-DAEMON and `fallbackDate`
// where they give no usable value, then copies the mail line by line with quoting.
std::string MboxrdEntry(const std::string& mail, std::time_t fallbackDate) {
  InitMimeLibraries();
  // The sender and the date of the "From " line, read back from the mail itself.
  std::string sender = "MAILER-DAEMON";
  std::time_t when = fallbackDate;
  {
    // The header block alone, however the mail's lines end and however large it is.
    const size_t end =
        std::min({mail.find("\n\n"), mail.find("\r\n\r\n"), mail.size(), size_t{256 * 1024}});
    // A separator that is not found gives npos, the largest size_t, so it drops out of the min()
    // above. The empty line added here ends the header block for the parser, even when it was cut
    // at the limit.
    std::string header = mail.substr(0, end) + "\n\n";
    GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(header.data(), header.size()));
    GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    ParserOptionsPtr options = LenientParserOptions();
    GObjectPtr<GMimeMessage> parsed(g_mime_parser_construct_message(parser.get(), options.get()));
    if (parsed) {
      InternetAddressList* from = g_mime_message_get_from(parsed.get());
      if (from && internet_address_list_length(from) > 0) {
        InternetAddress* first = internet_address_list_get_address(from, 0);
        if (INTERNET_ADDRESS_IS_MAILBOX(first)) {
          const char* address = internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(first));
          // The sender ends at the first space of the "From " line, so an address that holds one
          // would shift the date; MAILER-DAEMON stays then. A group in place of a mailbox has no
          // address to take and is passed over too.
          if (address && *address && std::string_view(address).find(' ') == std::string_view::npos)
            sender = address;
        }
      }
      // The date still belongs to the parsed message, so it is not released here.
      if (GDateTime* date = g_mime_message_get_date(parsed.get()))
        when = static_cast<std::time_t>(g_date_time_to_unix(date));
    }
  }
  // The date as asctime() writes it: "Mon Dec  1 10:00:00 2026" (GLib's %e pads with a figure
  // space, which mbox readers do not take).
  GDateTime* utc = g_date_time_new_from_unix_utc(when);
  GCharPtr weekMonth(g_date_time_format(utc, "%a %b "));
  GCharPtr rest(g_date_time_format(utc, " %H:%M:%S %Y"));
  const int day = g_date_time_get_day_of_month(utc);
  g_date_time_unref(utc);
  const std::string stamp = std::string(weekMonth ? weekMonth.get() : "") + (day < 10 ? " " : "") +
                            std::to_string(day) + (rest ? rest.get() : "");

  std::string entry = "From " + sender + " " + stamp + "\n";
  entry.reserve(entry.size() + mail.size() + mail.size() / 50 + 2);
  for (size_t at = 0; at < mail.size();) {
    size_t end = mail.find('\n', at);
    end = end == std::string::npos ? mail.size() : end + 1;
    const std::string_view line(mail.data() + at, end - at);
    // Counts the ">"s in front: "From here" becomes ">From here", and ">From here" becomes ">>From
    // here". Quoting the quoted lines as well is what lets a reader take off exactly one ">" and
    // get the old line back.
    const size_t quotes = line.find_first_not_of('>');
    if (quotes != std::string_view::npos && line.substr(quotes).starts_with("From ")) entry += '>';
    entry += line;
    at = end;
  }
  // The mail's last line must be ended first; only then does the further line feed make the empty
  // line that separates it from the next entry.
  if (!entry.ends_with("\n")) entry += '\n';
  return entry + "\n";
}

}  // namespace wpost
