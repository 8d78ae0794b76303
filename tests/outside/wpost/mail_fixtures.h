// Mails as they lie in a Maildir, one for each kind the import must read, and the bad ones.
#pragma once

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace wpost_fixtures {

// Plain ASCII, no MIME headers at all.
inline std::string PlainAscii() {
  // The lines end in CR LF here, while the fixed mails below it use a bare LF.
  return "From: Jane Doe <jane@example.com>\r\n"
         "To: pc@example.org\r\n"
         "Subject: Lunch on Friday\r\n"
         "Date: Fri, 15 Jan 1988 10:30:00 +0000\r\n"
         "Message-ID: <plain@example.com>\r\n"
         "\r\n"
         "Shall we meet at noon?\r\n"
         "-- Jane\r\n";
}

// UTF-8 text in quoted-printable: "Grüße aus Köln – 5 €".
inline std::string QuotedPrintableUtf8() {
  // The body ends a line with a lone "=", a soft break, so "a soft=" and " break" must come out as
  // the single line "a soft break". The sender's name is an encoded word, where "_" stands for a
  // space.
  return "From: =?UTF-8?Q?J=C3=BCrgen_M=C3=BCller?= <juergen@example.de>\n"
         "To: pc@example.org\n"
         "Subject: Gruss\n"
         "MIME-Version: 1.0\n"
         "Content-Type: text/plain; charset=UTF-8\n"
         "Content-Transfer-Encoding: quoted-printable\n"
         "\n"
         "Gr=C3=BC=C3=9Fe aus K=C3=B6ln =E2=80=93 5 =E2=82=AC\n"
         "a soft=\n"
         " break\n";
}

// ISO-8859-1 text in base64: "Café crème\n" and a second line.
inline std::string Base64Latin1() {
  // Each accented letter is one byte once decoded (E9 and E8), so reading the bytes as UTF-8 would
  // fail; the charset must be applied after the base64 is undone.
  return "From: marie@example.fr\n"
         "To: pc@example.org\n"
         "Subject: Menu\n"
         "MIME-Version: 1.0\n"
         "Content-Type: text/plain; charset=iso-8859-1\n"
         "Content-Transfer-Encoding: base64\n"
         "\n"
         "Q2Fm6SBjcuhtZQpTZWNvbmQgbGluZQo=\n";
}

// A subject in RFC 2047 (UTF-8 base64 and ISO-8859-1 quoted-printable words).
inline std::string EncodedSubject() {
  // RFC 2047 drops the blank between two adjacent encoded words. The space before the last word
  // comes only from the "_" that opens the second one.
  return "From: bob@example.com\n"
         "To: pc@example.org\n"
         "Subject: =?UTF-8?B?w5xiZXIgZGVu?= =?ISO-8859-1?Q?_Fr=FChling?=\n"
         "\n"
         "body\n";
}

// Text with an attachment.
inline std::string MultipartWithAttachment() {
  // The line before the first "--XYZ" is a preamble, which belongs to no part. The attachment's 20
  // base64 digits have no padding and decode to 15 bytes, the size the import test expects.
  return "From: carol@example.com\n"
         "To: pc@example.org, dave@example.com\n"
         "Cc: erin@example.com\n"
         "Subject: The report\n"
         "MIME-Version: 1.0\n"
         "Content-Type: multipart/mixed; boundary=\"XYZ\"\n"
         "\n"
         "This is a multi-part message in MIME format.\n"
         "--XYZ\n"
         "Content-Type: text/plain; charset=us-ascii\n"
         "\n"
         "Here is the report.\n"
         "--XYZ\n"
         "Content-Type: application/pdf; name=\"report.pdf\"\n"
         "Content-Disposition: attachment; filename=\"report.pdf\"\n"
         "Content-Transfer-Encoding: base64\n"
         "\n"
         "JVBERi0xLjQKJcfsj6IK\n"
         "--XYZ--\n";
}

// HTML only: no text/plain part.
inline std::string HtmlOnly() {
  // The title, the style rule and the script hold text that must not show up in the readable
  // version. The mail is one part without a boundary, so its last line feed belongs to the HTML.
  return "From: news@example.com\n"
         "To: pc@example.org\n"
         "Subject: News\n"
         "MIME-Version: 1.0\n"
         "Content-Type: text/html; charset=utf-8\n"
         "\n"
         "<html><head><title>T</title><style>p {color: red}</style></head><body>"
         "<h1>Headline</h1><p>First &amp; <b>bold</b> paragraph.</p>"
         "<ul><li>one</li><li>two</li></ul>"
         "<p>See <a href=\"https://example.com/more\">more</a>.<br>Next line</p>"
         "<script>alert(1)</script></body></html>\n";
}

// About 5 MB of text: lines "line 000000 ..." numbered from 0.
inline std::string FiveMegabytes(int* lineCount = nullptr) {
  std::string mail =
      "From: big@example.com\nTo: pc@example.org\nSubject: Big\n"
      "Content-Type: text/plain; charset=us-ascii\n\n";
  // With the filler a line is 72 characters, short enough not to be wrapped at 79, so the
  // importer's lines can be counted one for one.
  const std::string filler(60, 'x');
  int n = 0;
  while (mail.size() < 5 * 1024 * 1024) {
    char number[32];
    std::snprintf(number, sizeof number, "%06d", n++);
    mail += "line " + std::string(number) + " " + filler + "\n";
  }
  // The count is one more than the last number written, since numbering starts at 0.
  if (lineCount) *lineCount = n;
  return mail;
}

// --- bad input ---

inline std::string NoHeaders() {
  // The first line has no colon, so it cannot be taken for a header field.
  return "just some text\nwith no headers at all\n";
}

// Each address after the first stands on its own folded line, so the header is huge as a whole
// while no single line is long. The addresses run from user0 to user(count - 1).
inline std::string ManyRecipients(int count) {
  std::string to = "To: ";
  for (int i = 0; i < count; ++i) {
    if (i) to += ",\n ";
    to += "user" + std::to_string(i) + "@example.com";
  }
  return "From: spam@example.com\n" + to + "\nSubject: Everyone\n\nhello\n";
}

// The subject is one unfolded line of `length` letters, so the line itself passes any limit on
// line length, unlike the folded list above.
inline std::string LongHeaderLine(size_t length) {
  return "From: long@example.com\nTo: pc@example.org\nSubject: " + std::string(length, 'S') +
         "\n\nshort body\n";
}

// The length must be given, because a string made from a plain literal ends at its first NUL. The
// 61 bytes are 54 of headers, the empty line and "before"; change the text and the number must
// change with it.
inline std::string NulBytes() {
  return std::string("From: nul@example.com\nTo: pc@example.org\nSubject: a\0b\n\nbefore", 61) +
         std::string("\0", 1) + "after\n";
}

// The header announces the boundary XYZ but the body is divided by ABC, so no part is ever found.
inline std::string BrokenBoundary() {
  return "From: broken@example.com\n"
         "To: pc@example.org\n"
         "Subject: Broken\n"
         "Content-Type: multipart/mixed; boundary=\"XYZ\"\n"
         "\n"
         "--ABC\n"
         "Content-Type: text/plain\n"
         "\n"
         "the text that is there\n"
         "--ABC--\n";
}

// The byte E9 is not valid UTF-8 before a space, so the text cannot be read that way by luck;
// Windows-1252 reads it as an accented e.
inline std::string UnknownCharset() {
  return "From: odd@example.com\n"
         "To: pc@example.org\n"
         "Subject: Odd\n"
         "Content-Type: text/plain; charset=x-no-such-charset\n"
         "\n"
         "caf\xe9 and plain\n";
}

// --- mail with attachments ---

inline std::string Base64(const std::string& bytes) {
  // Three bytes become four digits, and a short last group is filled with "=": the single byte 61
  // gives "YQ==". Empty input gives an empty string.
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // The cast to unsigned char keeps a byte of 80 or more from being sign-extended and flooding
    // the other bits of the group.
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
    out += digits[(v >> 18) & 63];
    out += digits[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? digits[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? digits[v & 63] : '=';
    // A full line is 76 digits and its line feed, 77 in all, so the remainder 76 marks the end of
    // each line. Input of 57 bytes fills exactly one line and so ends in a line feed.
    if (out.size() % 77 == 76) out += "\n";
  }
  return out;
}

// A mail with the CR LF line ends IMAP and POP3 give it, from one with the LF of a Maildir.
inline std::string WithCrLf(const std::string& lf) {
  // The input must have bare LF ends, since a CR LF already there would become CR CR LF.
  std::string out;
  out.reserve(lf.size() + lf.size() / 16);
  for (char c : lf) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The C++ standard fixes the sequence of mt19937, so a seed gives the same bytes on every run and
// a failing test can be repeated.
inline std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// One attachment of MailWith, sent in base64.
struct Attachment {
  std::string disposition;  // the Content-Disposition header's value
  // The Content-Type value, put into the header as it stands, so it may carry parameters such as a
  // name.
  std::string type;
  // The content before encoding; MailWith turns it into base64.
  std::string bytes;
};

// A text part and the attachments, as a mailer sends them.
inline std::string MailWith(const std::vector<Attachment>& attachments) {
  // The boundary contains "=", so it has to be quoted in the header. No encoded line can be
  // mistaken for a delimiter, because base64 has neither "-" nor "_". An empty list still gives a
  // valid multipart with just the text.
  std::string mail =
      "From: carol@example.com\nTo: pc@example.org\nSubject: Parts\nMIME-Version: 1.0\n"
      "Content-Type: multipart/mixed; boundary=\"=_B\"\n\n--=_B\n"
      "Content-Type: text/plain; charset=us-ascii\n\nThe files.\n";
  for (const Attachment& a : attachments)
    mail += "--=_B\nContent-Type: " + a.type + "\nContent-Disposition: " + a.disposition +
            "\nContent-Transfer-Encoding: base64\n\n" + Base64(a.bytes) + "\n";
  return mail + "--=_B--\n";
}

}  // namespace wpost_fixtures
