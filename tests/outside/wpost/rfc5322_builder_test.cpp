#include "outside/wpost/format/rfc5322_builder.h"

#include <gmime/gmime.h>
#include <gtest/gtest.h>

#include <type_traits>

#include "host/text/cp437.h"
#include "mailnet/own_address.h"
#include "outside/wpost/format/gobject_ptr.h"
#include "outside/wpost/format/mime_library.h"
#include "outside/wpost/transport/net_replies.h"

namespace wpost {
namespace {

constexpr std::time_t kDate = 569241000;  // 15 Jan 1988 10:30:00 UTC

// The built message parsed back by GMime.
GObjectPtr<GMimeMessage> Parse(const std::string& bytes) {
  // GMime has to be initialised before any other call to it. This runs on every Parse, so it must
  // bear being called again.
  InitMimeLibraries();
  // The memory stream copies the buffer, so the parsed message does not depend on the caller's
  // string staying alive.
  GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size()));
  GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
  return GObjectPtr<GMimeMessage>(g_mime_parser_construct_message(parser.get(), nullptr));
}

std::string Addresses(InternetAddressList* list) {
  // FALSE asks for readable text instead of the RFC 2047 encoded form, so expected values can be
  // written plainly. The returned string is owned by the caller, hence the GCharPtr.
  GCharPtr text(internet_address_list_to_string(list, nullptr, FALSE));
  return text ? text.get() : "";
}

// The body's bytes with the transfer encoding undone, and no charset conversion.
std::string BodyBytes(GMimeMessage* mail) {
  // The cast holds only for a mail with a single part. When there are attachments the top object
  // is a multipart, and PartBytes is used on its children instead.
  GMimePart* body = GMIME_PART(g_mime_message_get_mime_part(mail));
  GObjectPtr<GMimeStream> memory(g_mime_stream_mem_new());
  g_mime_data_wrapper_write_to_stream(g_mime_part_get_content(body), memory.get());
  GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memory.get()));
  // The length is passed because the content may hold NUL bytes. The array belongs to the memory
  // stream, so it is copied out before that stream is released.
  return std::string(reinterpret_cast<const char*>(bytes->data), bytes->len);
}

// The address lines are untidy on purpose: a comma at the end of a line, one address with a
// display name, and two addresses in one line parted by a semicolon.
mailstore::MessageParts Message() {
  mailstore::MessageParts m;
  m.to = {"jane@example.com,", "Bob Smith <bob@example.com>"};
  m.cc = {"carol@example.com; dave"};
  m.subject = "Caf\x82 at noon";
  // The first literal is split because a hex escape takes every hex digit that follows: "\xE1e"
  // would be read as one escape that swallows the letter e.
  m.text = {
      "Gr\x81\xE1"
      "e,",
      "", "\xC9\xCD\xBB box and 100\x9C"};
  return m;
}

TEST(BuildRfc5322, AReplyCarriesInReplyToAndReferences) {
  std::string references;
  for (int i = 1; i <= 12; ++i) references += "<ref" + std::to_string(i) + "@example.com> ";
  // The parent comes last, after ref1 to ref12, which makes 13 ids. A chain this long shows that
  // none is dropped from either end or the middle.
  references += "<parent@example.com>";
  BuiltMail reply = BuildRfc5322(Message(), "jsmith@example.org", kDate, "id1@x",
                                 {"<parent@example.com>", references});
  ASSERT_EQ(reply.error, "");
  auto mail = Parse(reply.bytes);
  ASSERT_TRUE(mail);
  EXPECT_STREQ(g_mime_object_get_header(GMIME_OBJECT(mail.get()), "In-Reply-To"),
               "<parent@example.com>");
  GMimeReferences* parsed = g_mime_references_parse(
      nullptr, g_mime_object_get_header(GMIME_OBJECT(mail.get()), "References"));
  ASSERT_NE(parsed, nullptr);
  ASSERT_EQ(g_mime_references_length(parsed), 13);
  // GMime gives the ids without their angle brackets, so these strings have none. Index 0 is the
  // oldest and 12 the parent, which proves the order is kept.
  EXPECT_STREQ(g_mime_references_get_message_id(parsed, 0), "ref1@example.com");
  EXPECT_STREQ(g_mime_references_get_message_id(parsed, 12), "parent@example.com");
  g_mime_references_free(parsed);
  for (const char* line : {"\nIn-Reply-To: ", "\nReferences: "})
    EXPECT_NE(reply.bytes.find(line), std::string::npos) << line;

  // Not a reply, or a record with no ids in it: neither header.
  for (const MailThread& thread : {MailThread{}, MailThread{"junk\r\nBcc: x@y", "junk"}}) {
    // The second thread holds no id in angle brackets but does hold a line break and a Bcc line.
    // Copied as it stands it would add a header of its own, so the Bcc check matters as much as
    // the other two.
    BuiltMail plain = BuildRfc5322(Message(), "jsmith@example.org", kDate, "id2@x", thread);
    EXPECT_EQ(plain.bytes.find("In-Reply-To"), std::string::npos);
    EXPECT_EQ(plain.bytes.find("References"), std::string::npos);
    EXPECT_EQ(plain.bytes.find("Bcc"), std::string::npos);
  }
}

TEST(BuildRfc5322, HeadersComeFromTheEnvelopeAndTheOwnAddress) {
  BuiltMail built = BuildRfc5322(Message(), "John Smith <jsmith@example.org>", kDate, "id1@x");
  ASSERT_EQ(built.error, "");
  auto mail = Parse(built.bytes);
  ASSERT_TRUE(mail);
  EXPECT_EQ(Addresses(g_mime_message_get_from(mail.get())), "John Smith <jsmith@example.org>");
  EXPECT_EQ(Addresses(g_mime_message_get_to(mail.get())),
            "jane@example.com, Bob Smith <bob@example.com>");
  // The semicolon has become an ordinary comma, and "dave" stays an address although it has no
  // domain; the local mail service delivers to such names.
  EXPECT_EQ(Addresses(g_mime_message_get_cc(mail.get())), "carol@example.com, dave");
  EXPECT_STREQ(g_mime_message_get_subject(mail.get()), "Café at noon");
  EXPECT_STREQ(g_mime_message_get_message_id(mail.get()), "id1@x");
  GDateTime* date = g_mime_message_get_date(mail.get());
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(g_date_time_to_unix(date), kDate);
  EXPECT_NE(built.bytes.find("\nMIME-Version: 1.0\n"), std::string::npos);
  // Bare addresses without display names, To before Cc, in the order written.
  EXPECT_EQ(built.recipients, (std::vector<std::string>{"jane@example.com", "bob@example.com",
                                                        "carol@example.com", "dave"}));
}

// Line 6 as the configuration form takes it is the From of the mail, name and address
// alike: the form's check and the mail library read it the same way.
TEST(BuildRfc5322, EveryOwnAddressTheConfigurationTakesIsTheFrom) {
  for (const char* line :
       {"alice@example.test", "Alice Example <alice@example.test>",
        "\"Example, Alice\" <alice@example.test>", "J\x81rgen M\x81ller <j@example.test>",
        "\"Al \\\"The Pal\\\" Ex\" <al@example.test>", "J. R. Smith <jr@example.test>"}) {
    const mailnet::OwnAddress own = mailnet::ParseOwnAddress(line);
    ASSERT_EQ(own.error, "") << line;
    BuiltMail built = BuildRfc5322(Message(), line, kDate, "id1@x");
    ASSERT_EQ(built.error, "") << line;
    auto mail = Parse(built.bytes);
    ASSERT_TRUE(mail) << line;
    InternetAddressList* from = g_mime_message_get_from(mail.get());
    ASSERT_EQ(internet_address_list_length(from), 1) << line;
    InternetAddress* address = internet_address_list_get_address(from, 0);
    const char* name = internet_address_get_name(address);
    EXPECT_EQ(name ? name : "", host::Cp437ToUtf8(own.name)) << line;
    EXPECT_STREQ(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address)),
                 own.address.c_str())
        << line;
  }
}

TEST(BuildRfc5322, TheBodyIsUtf8TextPlainConvertedFromThePcCharacterSet) {
  BuiltMail built = BuildRfc5322(Message(), "jsmith@example.org", kDate, "id2@x");
  auto mail = Parse(built.bytes);
  ASSERT_TRUE(mail);
  GMimeObject* body = g_mime_message_get_mime_part(mail.get());
  ASSERT_TRUE(GMIME_IS_TEXT_PART(body));
  EXPECT_TRUE(g_mime_content_type_is_type(g_mime_object_get_content_type(body), "text", "plain"));
  EXPECT_STREQ(g_mime_object_get_content_type_parameter(body, "charset"), "utf-8");
  // Every text line gets its own line end, so the empty second line shows as a blank one and the
  // last line ends with a newline too.
  EXPECT_EQ(BodyBytes(mail.get()), "Grüße,\n\n╔═╗ box and 100£\n");
  // Non-ASCII text travels in a 7-bit transfer encoding; the header is RFC 2047 encoded.
  EXPECT_EQ(built.bytes.find("Grüße"), std::string::npos);
  EXPECT_NE(built.bytes.find("Subject: =?"), std::string::npos);
  EXPECT_EQ(built.bytes.find('\r'), std::string::npos);  // LF line ends for sendmail
}

TEST(BuildRfc5322, PlainAsciiStaysReadable) {
  mailstore::MessageParts m;
  m.to = {"a@example.com"};
  m.subject = "Hi";
  m.text = {"Plain text.", "\x1A"};  // a DOS end-of-file mark is dropped
  BuiltMail built = BuildRfc5322(m, "me@example.org", kDate, "id3@x");
  // The blank line that ends the headers is followed at once by the unencoded text, so ASCII went
  // through neither base64 nor another disguise.
  EXPECT_NE(built.bytes.find("\n\nPlain text.\n"), std::string::npos) << built.bytes;
  EXPECT_EQ(built.bytes.find('\x1A'), std::string::npos);
  EXPECT_NE(built.bytes.find("Subject: Hi\n"), std::string::npos);
}

// A CR inside a line of the box file reaches neither the command (LF line ends) nor the
// server (CRLF) alone: "\r.\r\n" would end the submission early on some servers. As a line
// end, the "." line is then escaped like any other.
TEST(BuildRfc5322, ABareCrInTheTextOrSubjectBecomesALineEnd) {
  struct Case {
    std::vector<std::string> text;
    std::string body;
  };
  // Each CR counts as one line end, and the line's own end is added after it. So "a\rb\r\rc" gives
  // a, b, an empty line and c, while "\r" alone gives two empty lines, "\n\n".
  for (const Case& c : std::vector<Case>{
           {{"line1\r.", "after"}, "line1\n.\nafter\n"},
           {{"a\rb\r\rc"}, "a\nb\n\nc\n"},
           {{"\r"}, "\n\n"},
           {{"ends with\r"}, "ends with\n\n"},
       }) {
    mailstore::MessageParts m;
    m.to = {"a@example.com"};
    // A line break in the subject must not start a new header, or the text after it would add a
    // hidden recipient.
    m.subject = "one\r\nBcc: victim@example.com";
    m.text = c.text;
    BuiltMail built = BuildRfc5322(m, "me@example.org", kDate, "cr@x");
    ASSERT_EQ(built.error, "");
    EXPECT_EQ(built.bytes.find('\r'), std::string::npos) << built.bytes;
    auto mail = Parse(built.bytes);
    ASSERT_TRUE(mail);
    EXPECT_EQ(BodyBytes(mail.get()), c.body);
    EXPECT_EQ(g_mime_object_get_header(GMIME_OBJECT(mail.get()), "Bcc"), nullptr);
    std::string smtp = WithCrLf(built.bytes);
    // If the last character were a CR, smtp[at + 1] would be the terminating NUL of the string, so
    // the check fails cleanly instead of reading past the end.
    for (size_t at = smtp.find('\r'); at != std::string::npos; at = smtp.find('\r', at + 1))
      ASSERT_EQ(smtp[at + 1], '\n') << "a bare CR at " << at;
  }
}

TEST(BuildRfc5322, RefusesWhatCannotBeSent) {
  mailstore::MessageParts noOne;
  noOne.subject = "nobody";
  EXPECT_EQ(BuildRfc5322(noOne, "me@example.org", kDate, "x@y").error, "no recipient");

  mailstore::MessageParts bad;
  // One good and one broken address in the same line: the whole mail is refused, with no bytes and
  // no recipients, so it cannot go to just some of the people named. The error quotes only the
  // broken piece.
  bad.to = {"good@example.com, <broken@"};
  BuiltMail built = BuildRfc5322(bad, "me@example.org", kDate, "x@y");
  EXPECT_EQ(built.error, "bad address <broken@");
  EXPECT_TRUE(built.bytes.empty());
  EXPECT_TRUE(built.recipients.empty());

  mailstore::MessageParts fine;
  fine.to = {"a@example.com"};
  EXPECT_EQ(BuildRfc5322(fine, "", kDate, "x@y").error, "own address is not a mail address");
}

TEST(NewMessageId, IsUniqueAndInTheOwnDomain) {
  // Both calls use the same address, once with a display name, so the part before the @ must make
  // the ids differ.
  std::string a = NewMessageId("John <j@example.org>"), b = NewMessageId("j@example.org");
  EXPECT_NE(a, b);
  // The comparison runs to the end of the id, so the id comes without a closing angle bracket; the
  // display name and its bracket are gone from the domain as well.
  EXPECT_EQ(a.substr(a.find('@')), "@example.org");
  std::string local = NewMessageId("jsmith");
  // An own address without a domain falls back to a fixed name under .invalid, a top-level domain
  // reserved so that it belongs to nobody.
  EXPECT_EQ(local.substr(local.find('@')), "@wirepost.invalid");
}

}  // namespace
}  // namespace wpost

namespace wpost {
namespace {

// The decoded bytes of a part.
std::string PartBytes(GMimeObject* object) {
  GObjectPtr<GMimeStream> memory(g_mime_stream_mem_new());
  g_mime_data_wrapper_write_to_stream(g_mime_part_get_content(GMIME_PART(object)), memory.get());
  GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memory.get()));
  return std::string(reinterpret_cast<const char*>(bytes->data), bytes->len);
}

TEST(BuildRfc5322, AttachmentsFollowTheTextInAMultipartMixedWithTheirTypesAndNames) {
  std::string pdf = "%PDF-1.4\n";
  for (int i = 0; i < 300; ++i) pdf += static_cast<char>(i % 256);  // every byte value
  const std::vector<MailFile> files = {{pdf, "application/pdf", "Résumé 2026.pdf", ""},
                                       {"line one\r\nline two\n", "text/plain", "notes.txt", ""}};
  BuiltMail built = BuildRfc5322(Message(), "jsmith@example.org", kDate, "id3@x", {}, files);
  ASSERT_EQ(built.error, "");
  auto mail = Parse(built.bytes);
  ASSERT_TRUE(mail);
  GMimeObject* top = g_mime_message_get_mime_part(mail.get());
  ASSERT_TRUE(GMIME_IS_MULTIPART(top));
  EXPECT_TRUE(
      g_mime_content_type_is_type(g_mime_object_get_content_type(top), "multipart", "mixed"));
  GMimeMultipart* mixed = GMIME_MULTIPART(top);
  ASSERT_EQ(g_mime_multipart_get_count(mixed), 3);

  GMimeObject* text = g_mime_multipart_get_part(mixed, 0);
  EXPECT_TRUE(g_mime_content_type_is_type(g_mime_object_get_content_type(text), "text", "plain"));
  EXPECT_EQ(PartBytes(text), "Grüße,\n\n╔═╗ box and 100£\n");

  GMimeObject* report = g_mime_multipart_get_part(mixed, 1);
  EXPECT_TRUE(
      g_mime_content_type_is_type(g_mime_object_get_content_type(report), "application", "pdf"));
  EXPECT_STREQ(g_mime_object_get_disposition(report), "attachment");
  EXPECT_STREQ(g_mime_part_get_filename(GMIME_PART(report)), "Résumé 2026.pdf");
  EXPECT_EQ(PartBytes(report), pdf);
  // A name that is not ASCII is written as RFC 2231 says (in the smallest charset that holds
  // it), and nothing of the mail is 8-bit.
  EXPECT_NE(built.bytes.find("filename*=iso-8859-1''R%E9sum%E9%202026.pdf"), std::string::npos)
      << built.bytes;
  for (unsigned char c : built.bytes) ASSERT_LT(c, 128);

  GMimeObject* notes = g_mime_multipart_get_part(mixed, 2);
  EXPECT_STREQ(g_mime_part_get_filename(GMIME_PART(notes)), "notes.txt");
  EXPECT_EQ(PartBytes(notes), "line one\r\nline two\n");  // the bytes as they were
  EXPECT_NE(built.bytes.find("filename=notes.txt"), std::string::npos);
}

// A text attachment names the charset its bytes are in, so that it is read as it was written;
// a text of no known charset names none (readers then take US-ASCII or guess), and a file of
// another type never one, whatever its record says.
TEST(BuildRfc5322, ATextAttachmentNamesItsCharset) {
  const std::vector<MailFile> files = {
      {"caf\xE9\n", "text/plain", "menu.txt", "iso-8859-1"},
      {"<p>caf\xC3\xA9</p>", "TEXT/HTML", "menu.html", "utf-8"},
      {"plain\n", "text/plain", "plain.txt", ""},
      {"%PDF", "application/pdf", "a.pdf", "iso-8859-1"},
  };
  BuiltMail built = BuildRfc5322(Message(), "jsmith@example.org", kDate, "id4@x", {}, files);
  ASSERT_EQ(built.error, "");
  auto mail = Parse(built.bytes);
  ASSERT_TRUE(mail);
  GMimeMultipart* mixed = GMIME_MULTIPART(g_mime_message_get_mime_part(mail.get()));
  ASSERT_EQ(g_mime_multipart_get_count(mixed), 5);
  const char* expected[] = {"iso-8859-1", "utf-8", nullptr, nullptr};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(files[static_cast<size_t>(i)].name);
    GMimeObject* part = g_mime_multipart_get_part(mixed, i + 1);
    const char* charset = g_mime_object_get_content_type_parameter(part, "charset");
    if (expected[i])
      EXPECT_STREQ(charset, expected[i]);
    else
      EXPECT_EQ(charset, nullptr);
    EXPECT_EQ(PartBytes(part), files[static_cast<size_t>(i)].bytes) << "the bytes as they were";
  }
}

// The mail parsed back as a receiving program reads it from the wire, with what GMime's
// parser found wrong in it.
struct ParsedWithWarnings {
  GObjectPtr<GMimeMessage> mail;
  std::vector<int> warnings;
};
// Collects the parser's warnings. GMime 3.2.15 gave the setter a fourth argument (a destroy
// notifier for the data), which the releases before it do not take.
template <typename Setter = decltype(&g_mime_parser_options_set_warning_callback)>
void SetWarningCallback(GMimeParserOptions* options, std::vector<int>* warnings) {
  GMimeParserWarningFunc collect = [](gint64, GMimeParserWarning code, const gchar*,
                                      gpointer found) {
    static_cast<std::vector<int>*>(found)->push_back(code);
  };
  constexpr Setter set = &g_mime_parser_options_set_warning_callback;
  if constexpr (std::is_invocable_v<Setter, GMimeParserOptions*, GMimeParserWarningFunc, gpointer,
                                    GDestroyNotify>)
    set(options, collect, warnings, nullptr);
  else
    set(options, collect, warnings);
}
ParsedWithWarnings ParseWire(const std::string& wire) {
  InitMimeLibraries();
  ParsedWithWarnings parsed;
  ParserOptionsPtr options(g_mime_parser_options_new());
  SetWarningCallback(options.get(), &parsed.warnings);
  GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(wire.data(), wire.size()));
  GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
  parsed.mail.reset(g_mime_parser_construct_message(parser.get(), options.get()));
  return parsed;
}

// A CR that does not end a line with the LF after it.
bool HasStrayCr(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return true;
  return false;
}

// A mail forwarded as an attachment goes as a mail, never in base64 (MIME forbids it for
// message/rfc822): in 7bit or 8bit, its line ends those of the rest of the mail whatever it
// was kept with. One that cannot go so goes as a file, byte for byte.
TEST(BuildRfc5322, AnAttachedMailGoesAsItIsIn7bitOr8bitWithTheLineEndsOfTheRest) {
  const std::string longLine(1200, 'x');
  const struct Case {
    const char* name;
    std::string type, inner;
    const char* encoding;       // of the part, nullptr: goes as a file
    const char* innerSubject;   // read back
    std::string innerBodyLine;  // a line of its text, read back
  } cases[] = {
      {"kept from a server with CR LF", "message/rfc822",
       "From: Ann <ann@example.com>\r\nTo: me@example.org\r\nSubject: Minutes\r\n"
       "Message-ID: <m@example.com>\r\n\r\nFirst line.\r\nSecond line.\r\n",
       "7bit", "Minutes", "Second line."},
      {"8-bit text, LF, no final line end", "Message/RFC822",
       "From: ann@example.com\nSubject: Gruss\nContent-Type: text/plain; charset=utf-8\n"
       "Content-Transfer-Encoding: 8bit\n\nGr\xC3\xBC\xC3\x9F"
       "e\nBye",
       "8bit", "Gruss",
       "Gr\xC3\xBC\xC3\x9F"
       "e"},
      {"a lone CR", "message/rfc822", "From: a@b.c\rSubject: Odd\r\n\r\nText.\r\n", "7bit", "Odd",
       "Text."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<MailFile> files = {{c.inner, c.type, "MAIL.EML", ""}};
    BuiltMail built = BuildRfc5322(Message(), "jsmith@example.org", kDate, "id4@x", {}, files);
    ASSERT_EQ(built.error, "");
    EXPECT_EQ(built.bytes.find('\r'), std::string::npos) << "lines end by LF alone";
    const std::string wire = WithCrLf(built.bytes);
    ParsedWithWarnings parsed = ParseWire(wire);
    ASSERT_TRUE(parsed.mail);
    EXPECT_TRUE(parsed.warnings.empty()) << parsed.warnings.front();
    GMimeObject* top = g_mime_message_get_mime_part(parsed.mail.get());
    ASSERT_TRUE(GMIME_IS_MULTIPART(top));
    GMimeObject* part = g_mime_multipart_get_part(GMIME_MULTIPART(top), 1);
    ASSERT_TRUE(GMIME_IS_MESSAGE_PART(part)) << wire;
    EXPECT_STREQ(g_mime_object_get_header(part, "Content-Transfer-Encoding"), c.encoding);
    EXPECT_STREQ(g_mime_object_get_disposition(part), "attachment");
    GMimeMessage* inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(part));
    ASSERT_TRUE(inner);
    EXPECT_STREQ(g_mime_message_get_subject(inner), c.innerSubject);
    GMimeObject* innerBody = g_mime_message_get_mime_part(inner);
    ASSERT_TRUE(GMIME_IS_PART(innerBody));
    EXPECT_NE(PartBytes(innerBody).find(c.innerBodyLine), std::string::npos);
    EXPECT_FALSE(HasStrayCr(wire));
    EXPECT_FALSE(HasStrayCr(PartBytes(innerBody)));
  }

  // No 7bit or 8bit can carry a line past 998 octets or a NUL: such a mail goes as a file.
  for (const std::string& inner :
       {"Subject: long\n\n" + longLine + "\n", std::string("Subject: nul\n\nA\0B\n", 17)}) {
    const std::vector<MailFile> files = {{inner, "message/rfc822", "MAIL.EML", ""}};
    BuiltMail built = BuildRfc5322(Message(), "jsmith@example.org", kDate, "id5@x", {}, files);
    ParsedWithWarnings parsed = ParseWire(WithCrLf(built.bytes));
    ASSERT_TRUE(parsed.mail);
    GMimeObject* part = g_mime_multipart_get_part(
        GMIME_MULTIPART(g_mime_message_get_mime_part(parsed.mail.get())), 1);
    ASSERT_TRUE(GMIME_IS_PART(part));
    EXPECT_TRUE(g_mime_content_type_is_type(g_mime_object_get_content_type(part), "application",
                                            "octet-stream"));
    EXPECT_EQ(g_mime_part_get_content_encoding(GMIME_PART(part)), GMIME_CONTENT_ENCODING_BASE64);
    EXPECT_STREQ(g_mime_part_get_filename(GMIME_PART(part)), "MAIL.EML");
    EXPECT_EQ(PartBytes(part), inner);
  }
}

}  // namespace
}  // namespace wpost
