// A text the PC character set cannot show exactly is kept whole: the decoded text in UTF-8,
// after the From, To, CC, Subject and Date it belongs to, in a file of the message's PARTS
// folder named on a line of its own in the box file. A text the PC character set holds whole
// keeps nothing extra.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/text/user_charset.h"
#include "outside/wpost/format/mail_import.h"
#include "outside/wpost/mail_fixtures.h"
#include "outside/wpost/quoted_printable.h"

namespace wpost {
namespace {

using Lines = std::vector<std::string>;
namespace fx = wpost_fixtures;

const std::string kKeptLine =
    "[The text in full, in UTF-8: C:\\MAIL\\PARTS\\IN000000.001\\UTF8TEXT.TXT]";

// UTF-8 text in another charset (the test's own conversion must be exact).
std::string InCharset(const std::string& utf8, const std::string& charset) {
  host::CharsetStream convert("UTF-8", charset);
  std::string out = convert.Feed(utf8);
  out += convert.Finish();
  EXPECT_EQ(convert.Replaced(), 0u) << charset;
  return out;
}

bool Holds(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

const char* const kHeaders =
    "From: Ivan Petrov <ivan@example.ru>\n"
    "To: pc@example.org\n"
    "Subject: Hello\n"
    "Date: Fri, 15 Jan 1988 10:30:00 +0000\n";
const char* const kKeptHeaders =
    "From: Ivan Petrov <ivan@example.ru>\n"
    "To: pc@example.org\n"
    "Subject: Hello\n"
    "Date: Fri, 15 Jan 1988 10:30:00 +0000\n"
    "\n";

struct TextCase {
  const char* name;
  const char* charset;
  const char* utf8;  // the text the sender wrote
};

const TextCase kTexts[] = {
    {"Utf8Cyrillic", "utf-8", "Привет, мир!\nВторая строка.\n"},
    {"Koi8r", "koi8-r", "Привет, мир!\nВторая строка.\n"},
    {"Utf8Japanese", "utf-8", "こんにちは、世界。\n日本語のテキストです。\n"},
    {"ShiftJis", "shift_jis", "こんにちは、世界。\n日本語のテキストです。\n"},
    {"Iso2022Jp", "iso-2022-jp", "こんにちは、世界。\n日本語のテキストです。\n"},
    {"Emoji", "utf-8", "Party at noon 🎉 see you 👍\n"},
};

struct Case {
  TextCase text;
  bool base64;
  bool crlf;  // as IMAP and POP3 give a mail, else as a Maildir holds it
};

class KeptText : public ::testing::TestWithParam<Case> {};

TEST_P(KeptText, TheDecodedTextAndItsHeadersAreKeptInUtf8AndNamedInTheText) {
  const Case c = GetParam();
  const std::string bytes = InCharset(c.text.utf8, c.text.charset);
  std::string mail = std::string(kHeaders) +
                     "MIME-Version: 1.0\n"
                     "Content-Type: text/plain; charset=" +
                     c.text.charset +
                     "\nContent-Transfer-Encoding: " + (c.base64 ? "base64" : "quoted-printable") +
                     "\n\n" + (c.base64 ? fx::Base64(bytes) + "\n" : fx::QuotedPrintable(bytes));
  if (c.crlf) mail = fx::WithCrLf(mail);
  MemorySink parts;
  ImportedMessage m = ImportMail(mail, &parts);

  EXPECT_TRUE(Holds(m.lines, kKeptLine)) << ::testing::PrintToString(m.lines);
  // Only the kept text: the part itself converted exactly, so nothing else is needed.
  ASSERT_EQ(parts.files.size(), 1u);
  EXPECT_EQ(parts.files.at("UTF8TEXT.TXT"), kKeptHeaders + std::string(c.text.utf8));
  ASSERT_EQ(m.saved.size(), 1u);
  EXPECT_EQ(m.saved[0].path, "C:\\MAIL\\PARTS\\IN000000.001\\UTF8TEXT.TXT");
  EXPECT_EQ(m.saved[0].type, "text/plain");
  EXPECT_EQ(m.saved[0].charset, "utf-8");
  EXPECT_EQ(m.saved[0].size, static_cast<long long>(parts.files.at("UTF8TEXT.TXT").size()));
  for (const std::string& line : m.lines)
    for (unsigned char ch : line) ASSERT_GE(ch, 0x20) << line;
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const TextCase& text : kTexts)
    for (bool base64 : {true, false})
      for (bool crlf : {false, true}) cases.push_back({text, base64, crlf});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Charsets, KeptText, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.text.name) +
                                  (info.param.base64 ? "Base64" : "QuotedPrintable") +
                                  (info.param.crlf ? "CrLf" : "Lf");
                         });

TEST(KeptTextOfHeaders, ACyrillicSubjectKeepsTheHeadersWithTheAsciiBody) {
  MemorySink parts;
  ImportedMessage m = ImportMail(
      "From: Ivan Petrov <ivan@example.ru>\r\nTo: pc@example.org\r\n"
      "CC: Olga <olga@example.ru>\r\n"
      "Subject: =?UTF-8?B?0J/RgNC40LLQtdGCINC80LjRgA==?=\r\n"
      "Date: Fri, 15 Jan 1988 10:30:00 +0000\r\n\r\nJust ASCII here.\r\n",
      &parts);
  EXPECT_NE(m.lines[3], "Subj:   ");  // transliterated or "?", as the locale's iconv does it
  EXPECT_TRUE(Holds(m.lines, kKeptLine));
  EXPECT_EQ(parts.files.at("UTF8TEXT.TXT"),
            "From: Ivan Petrov <ivan@example.ru>\nTo: pc@example.org\n"
            "CC: Olga <olga@example.ru>\nSubject: Привет мир\n"
            "Date: Fri, 15 Jan 1988 10:30:00 +0000\n\nJust ASCII here.\n");
}

TEST(KeptTextOfHeaders, ASenderNameOrARecipientOutsideThePcSetIsKeptToo) {
  for (const std::string& header :
       {std::string("From: =?KOI8-R?B?8NLJ18XU?= <x@example.ru>\nTo: pc@example.org\n"),
        std::string("From: x@example.ru\nTo: =?UTF-8?B?5p2x5Lqs?= <tokyo@example.jp>\n")}) {
    MemorySink parts;
    ImportedMessage m = ImportMail(header + "Subject: s\n\nbody\n", &parts);
    EXPECT_TRUE(Holds(m.lines, kKeptLine)) << header;
    ASSERT_EQ(parts.files.count("UTF8TEXT.TXT"), 1u) << header;
    const std::string& kept = parts.files.at("UTF8TEXT.TXT");
    EXPECT_TRUE(kept.find("Привет") != std::string::npos || kept.find("東京") != std::string::npos)
        << kept;
    EXPECT_TRUE(kept.ends_with("\n\nbody\n")) << kept;
  }
}

// What the PC character set shows whole keeps nothing extra: Latin-1 and CP437 letters, box
// lines, an encoded subject in German.
TEST(KeptTextNone, TextThePcSetHoldsWholeKeepsNoFile) {
  for (const std::string& mail :
       {fx::PlainAscii(), fx::Base64Latin1(), fx::EncodedSubject(),
        std::string("From: a@b.c\nTo: d@e.f\nSubject: =?iso-8859-1?Q?Gr=FC=DFe?=\n"
                    "Content-Type: text/plain; charset=utf-8\n"
                    "Content-Transfer-Encoding: 8bit\n\n"
                    "Grüße, ½ π ≤ ∞ ╔═╗ £ ¥ ñ Å\n")}) {
    MemorySink parts;
    ImportedMessage m = ImportMail(mail, &parts);
    EXPECT_TRUE(parts.files.empty()) << mail;
    EXPECT_TRUE(m.saved.empty()) << mail;
    for (const std::string& line : m.lines)
      EXPECT_EQ(line.find("UTF-8"), std::string::npos) << line;
  }
}

// Bad input: nothing of the mail can be shown, not even the addresses (raw UTF-8 in the
// header, as SMTPUTF8 mail carries them).
TEST(KeptTextBadInput, AMailOfNothingButCharactersOutsideThePcSet) {
  const std::string from = "Иван <иван@пример.рф>";
  const std::string to = "東京 <東京@例え.jp>";
  const std::string subject = "日本語の件名";
  const std::string body = "本文はすべて日本語です。\n🎉🎉🎉\n";
  MemorySink parts;
  ImportedMessage m = ImportMail("From: " + from + "\r\nTo: " + to + "\r\nSubject: " + subject +
                                     "\r\nMIME-Version: 1.0\r\n"
                                     "Content-Type: text/plain; charset=utf-8\r\n"
                                     "Content-Transfer-Encoding: 8bit\r\n\r\n" +
                                     fx::WithCrLf(body),
                                 &parts);
  ASSERT_GE(m.lines.size(), 5u);
  EXPECT_EQ(m.lines[0].substr(0, 8), "From:   ");
  EXPECT_TRUE(Holds(m.lines, kKeptLine));
  for (const std::string& line : m.lines)
    for (unsigned char ch : line) ASSERT_GE(ch, 0x20) << line;
  EXPECT_EQ(parts.files.at("UTF8TEXT.TXT"),
            "From: " + from + "\nTo: " + to + "\nSubject: " + subject + "\n\n" + body);
}

// A body whose bytes are not valid in the charset it declares is shown with replacements and
// kept in UTF-8 (with U+FFFD), and its bytes are kept as they came besides.
TEST(KeptTextBadInput, AWrongCharsetKeepsTheBytesAsTheyCame) {
  MemorySink parts;
  ImportedMessage m = ImportMail(
      "From: a@b.c\nTo: d@e.f\nSubject: s\nContent-Type: text/plain; charset=utf-8\n"
      "Content-Transfer-Encoding: 8bit\n\ncaf\xE9 cr\xE8me\n",
      &parts);
  EXPECT_TRUE(Holds(m.lines, "caf? cr?me"));
  EXPECT_TRUE(Holds(m.lines, kKeptLine));
  EXPECT_EQ(parts.files.at("UTF8TEXT.TXT"),
            "From: a@b.c\nTo: d@e.f\nSubject: s\n\ncaf\xEF\xBF\xBD cr\xEF\xBF\xBDme\n");
  EXPECT_EQ(parts.files.at("PART1.TXT"), "caf\xE9 cr\xE8me\n");
  EXPECT_TRUE(Holds(m.lines, "[The text above as it came: text/plain, 11 bytes]"));
}

TEST(KeptTextHtml, AnHtmlMailKeepsItsTextInUtf8AndTheHtmlAsItCame) {
  MemorySink parts;
  ImportedMessage m = ImportMail(
      "From: a@b.c\nTo: d@e.f\nSubject: s\nMIME-Version: 1.0\n"
      "Content-Type: text/html; charset=koi8-r\n\n" +
          InCharset("<html><body><p>Привет, <b>мир</b>!</p></body></html>\n", "koi8-r"),
      &parts);
  EXPECT_TRUE(Holds(m.lines, kKeptLine));
  EXPECT_EQ(parts.files.at("UTF8TEXT.TXT"), "From: a@b.c\nTo: d@e.f\nSubject: s\n\nПривет, мир!\n");
  EXPECT_EQ(parts.files.count("PART1.HTM"), 1u);
}

}  // namespace
}  // namespace wpost
