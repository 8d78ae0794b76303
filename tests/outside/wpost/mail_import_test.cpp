/*
 * Runs whole mails, from the fixtures or written in place, through ImportMail and checks the box
 * lines, the notes about odd input and the files saved beside the box. Tests that look at saved
 * files pass a MemorySink, which collects them by name; the others read only the returned message.
 * ExpectBoxFormat checks the envelope's layout, and TextOf cuts off the envelope so that a test
 * can compare the text alone. Expected strings are in the PC character set, with accented letters
 * as hex escapes.
 */
#include "outside/wpost/format/mail_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "outside/wpost/mail_fixtures.h"

namespace wpost {
namespace {

using Lines = std::vector<std::string>;
namespace fx = wpost_fixtures;

// Other notes may be present too; a test that wants a mail without any checks that `notes` is
// empty.
bool HasNote(const ImportedMessage& m, ImportNote note) {
  return std::find(m.notes.begin(), m.notes.end(), note) != m.notes.end();
}

// The lines after "Text: ".
Lines TextOf(const ImportedMessage& m) {
  // The match is on the whole line with its trailing space, and the first one wins, so a like line
  // in the body does not matter. Without such a line the result is empty, and a comparison fails
  // instead of reading past the end.
  auto text = std::find(m.lines.begin(), m.lines.end(), "Text: ");
  return text == m.lines.end() ? Lines{} : Lines(text + 1, m.lines.end());
}

// Every line of the file is one line of the box format: no line end inside, no control
// character, and the envelope in the order From, To, CC, Subj, Text.
void ExpectBoxFormat(const ImportedMessage& m) {
  // From, To, CC, Subj and Text take at least one line each, hence five. A failed ASSERT leaves
  // only this helper; the calling test goes on.
  ASSERT_GE(m.lines.size(), 5u);
  EXPECT_EQ(m.lines[0].substr(0, 8), "From:   ");
  EXPECT_EQ(m.lines[1].substr(0, 8), "To:     ");
  auto cc = std::find_if(m.lines.begin(), m.lines.end(),
                         [](const std::string& l) { return l.rfind("CC:     ", 0) == 0; });
  auto subj = std::find_if(m.lines.begin(), m.lines.end(),
                           [](const std::string& l) { return l.rfind("Subj:   ", 0) == 0; });
  ASSERT_NE(cc, m.lines.end());
  ASSERT_NE(subj, m.lines.end());
  EXPECT_LT(cc, subj);
  // The subject takes exactly one line, so "Text: " must come right after it, however long the
  // subject was.
  EXPECT_EQ(*(subj + 1), "Text: ");
  for (const std::string& line : m.lines) {
    // The loop variable is unsigned so that the accented letters, at 80 and above, count as large
    // values and not as negative ones. Tabs and line ends fail here too.
    for (unsigned char c : line) ASSERT_GE(c, 0x20) << "control character in: " << line;
  }
}

TEST(ImportMail, PlainAscii) {
  ImportedMessage m = ImportMail(fx::PlainAscii());
  ExpectBoxFormat(m);
  EXPECT_EQ(m.lines[0], "From:   Jane Doe <jane@example.com>");
  EXPECT_EQ(m.lines[1], "To:     pc@example.org");
  EXPECT_EQ(m.lines[2], "CC:     ");
  EXPECT_EQ(m.lines[3], "Subj:   Lunch on Friday");
  // The Date header moves into the text as its first line, with an empty line after it; the
  // Message-ID is not shown. No CR is left at the line ends.
  EXPECT_EQ(TextOf(m), (Lines{"Date:   Fri, 15 Jan 1988 10:30:00 +0000", "",
                              "Shall we meet at noon?", "-- Jane"}));
  EXPECT_EQ(m.subject, "Lunch on Friday");
  EXPECT_TRUE(m.notes.empty());
}

TEST(ImportMail, QuotedPrintableUtf8BecomesThePcCharacterSet) {
  MemorySink parts;
  ImportedMessage m = ImportMail(fx::QuotedPrintableUtf8(), &parts);
  ExpectBoxFormat(m);
  // 81 is the u with umlaut in the PC character set. A hex escape takes in every hex digit that
  // follows, so the literals below are split where the next letter is one, as with E1 before "e".
  EXPECT_EQ(m.lines[0], "From:   J\x81rgen M\x81ller <juergen@example.de>");
  // The dash and the euro sign are transliterated, so the text is kept whole as well.
  EXPECT_EQ(TextOf(m), (Lines{"Gr\x81\xE1"
                              "e aus K\x94ln - 5 EUR",
                              "a soft break", "",
                              "[The text in full, in UTF-8: "
                              "C:\\MAIL\\PARTS\\IN000000.001\\UTF8TEXT.TXT]"}));
  // The UTF-8 copy starts with the decoded From, To and Subject and an empty line, and leaves out
  // the MIME headers. It keeps the dash and the euro sign that the box can only imitate.
  EXPECT_EQ(parts.files.at("UTF8TEXT.TXT"),
            "From: Jürgen Müller <juergen@example.de>\nTo: pc@example.org\nSubject: Gruss\n\n"
            "Grüße aus Köln – 5 €\na soft break\n");
  // Transliteration alone is not reported as something odd.
  EXPECT_TRUE(m.notes.empty());
}

TEST(ImportMail, Base64InItsCharset) {
  ImportedMessage m = ImportMail(fx::Base64Latin1());
  ExpectBoxFormat(m);
  EXPECT_EQ(m.lines[0], "From:   marie@example.fr");
  // Both accented letters exist in the PC character set, so nothing is lost and no line about a
  // UTF-8 copy follows the text.
  EXPECT_EQ(TextOf(m), (Lines{"Caf\x82 cr\x8Ame", "Second line"}));
}

TEST(ImportMail, Rfc2047SubjectIsDecoded) {
  ImportedMessage m = ImportMail(fx::EncodedSubject());
  // The blank between the two encoded words is gone, and the one before the last word comes from
  // its "_". The literal is split because "b" would be read as part of the escape.
  EXPECT_EQ(m.lines[3],
            "Subj:   \x9A"
            "ber den Fr\x81hling");
  EXPECT_EQ(m.subject,
            "\x9A"
            "ber den Fr\x81hling");
}

TEST(ImportMail, MultipartTakesTheTextAndKeepsTheAttachment) {
  MemorySink parts;
  ImportedMessage m = ImportMail(fx::MultipartWithAttachment(), &parts);
  ExpectBoxFormat(m);
  EXPECT_EQ(m.lines[1], "To:     pc@example.org, dave@example.com");
  EXPECT_EQ(m.lines[2], "CC:     erin@example.com");
  // The preamble before the first boundary is not shown. The size is that of the decoded bytes,
  // and the file gets an upper-case name on the PC.
  EXPECT_EQ(TextOf(m),
            (Lines{"Here is the report.", "", "[Attachment: report.pdf, application/pdf, 15 bytes]",
                   "  saved as C:\\MAIL\\PARTS\\IN000000.001\\REPORT.PDF"}));
  // Comparing the whole map also shows that nothing else was saved.
  EXPECT_EQ(parts.files,
            (std::map<std::string, std::string>{{"REPORT.PDF", "%PDF-1.4\n%\xC7\xEC\x8F\xA2\n"}}));
  ASSERT_EQ(m.saved.size(), 1u);
  // The message keeps the name as the mail gave it, not the upper-case one of the saved file.
  EXPECT_EQ(m.saved[0].name, "report.pdf");
  EXPECT_EQ(m.saved[0].size, 15);
  EXPECT_TRUE(m.notes.empty());
}

TEST(ImportMail, TheOtherAlternativeIsKeptAsAFile) {
  MemorySink parts;
  ImportedMessage m = ImportMail(
      "From: a@example.com\nTo: b@example.com\nSubject: Alt\nMIME-Version: 1.0\n"
      "Content-Type: multipart/alternative; boundary=B\n\n"
      "--B\nContent-Type: text/plain\n\nplain version\n"
      "--B\nContent-Type: text/html\n\n<p>html version</p>\n--B--\n",
      &parts);
  // The HTML part has no file name, so one is made from a number and its type. Its size is 19
  // bytes because the line feed before a boundary belongs to the boundary.
  EXPECT_EQ(TextOf(m), (Lines{"plain version", "", "[Part: text/html, 19 bytes]",
                              "  saved as C:\\MAIL\\PARTS\\IN000000.001\\PART1.HTM"}));
  EXPECT_EQ(parts.files.at("PART1.HTM"), "<p>html version</p>");
}

TEST(ImportMail, HtmlOnlyMailBecomesReadableTextAndIsKeptAsItCame) {
  MemorySink parts;
  ImportedMessage m = ImportMail(fx::HtmlOnly(), &parts);
  ExpectBoxFormat(m);
  Lines text = TextOf(m);
  // Title, style and script leave no trace, "&amp;" is decoded, and a link's target follows its
  // text in angle brackets. The 269 bytes include the final line feed, since no boundary follows
  // to claim it.
  EXPECT_EQ(text, (Lines{"Headline", "", "First & bold paragraph.", "", "* one", "* two", "",
                         "See more <https://example.com/more>.", "Next line", "",
                         "[The text above as it came: text/html, 269 bytes]",
                         "  saved as C:\\MAIL\\PARTS\\IN000000.001\\PART1.HTM"}));
  std::string html = fx::HtmlOnly();
  EXPECT_EQ(parts.files.at("PART1.HTM"), html.substr(html.find("<html>")));
}

TEST(ImportMail, FiveMegabyteMailArrivesWhole) {
  int lines = 0;
  ImportedMessage m = ImportMail(fx::FiveMegabytes(&lines));
  Lines text = TextOf(m);
  // The count matches only because each line is 72 characters and is not wrapped. It also makes
  // sure there is a first and a last line to look at.
  ASSERT_EQ(static_cast<int>(text.size()), lines);
  EXPECT_EQ(text.front().substr(0, 12), "line 000000 ");
  char last[32];
  std::snprintf(last, sizeof last, "line %06d ", lines - 1);
  EXPECT_EQ(text.back().substr(0, 12), last);
}

TEST(ImportMail, LongLinesAreWrappedToTheScreen) {
  // The 30 words make 199 characters, so they need at least three lines of 79.
  std::string words = "word0";
  for (int i = 1; i < 30; ++i) words += " word" + std::to_string(i);
  ImportedMessage m = ImportMail("From: a@b.c\nTo: d@e.f\nSubject: s\n\n" + words + "\n");
  Lines text = TextOf(m);
  ASSERT_GT(text.size(), 1u);
  std::string joined;
  for (const std::string& line : text) {
    EXPECT_LE(line.size(), 79u);
    // Wrapping may only replace a space by a line end, so joining the lines with single spaces has
    // to give the words back unchanged.
    joined += (joined.empty() ? "" : " ") + line;
  }
  EXPECT_EQ(joined, words);
}

TEST(ImportMail, LongRecipientListsUseContinuationLines) {
  std::string to;
  // Eight addresses of 19 characters with their separators make 166, too much for one line after
  // the 8-character label.
  for (int i = 0; i < 8; ++i)
    to += (i ? ", " : "") + std::string("person") + std::to_string(i) + "@example.com";
  ImportedMessage m = ImportMail("From: a@b.c\nTo: " + to + "\nSubject: s\n\nx\n");
  ExpectBoxFormat(m);
  // "To:     " then lines ending with "," while more follow; the last without.
  ASSERT_EQ(m.lines[1].substr(0, 8), "To:     ");
  size_t i = 1;
  std::string all = m.lines[1].substr(8);
  // A comma at the end of a line says that the list goes on below, and the first line without one
  // ends it. CC must then be the very next line.
  while (m.lines[i].back() == ',') {
    EXPECT_LE(m.lines[i].size(), 79u);
    all += " " + m.lines[++i];
  }
  EXPECT_EQ(m.lines[i + 1], "CC:     ");
  std::string expected;
  for (int k = 0; k < 8; ++k)
    expected += (k ? ", " : "") + std::string("person") + std::to_string(k) + "@example.com";
  // Continuation lines may be indented, so runs of spaces are reduced to one before the list is
  // compared.
  std::string squeezed;
  for (size_t k = 0; k < all.size(); ++k)
    if (!(all[k] == ' ' && k > 0 && all[k - 1] == ' ')) squeezed += all[k];
  EXPECT_EQ(squeezed, expected);
}

// --- bad input: each is still imported, with a note that says what was odd ---

TEST(ImportMailBadInput, NoHeadersGivesTheWholeMailAsText) {
  ImportedMessage m = ImportMail(fx::NoHeaders());
  ExpectBoxFormat(m);
  EXPECT_TRUE(HasNote(m, ImportNote::NoHeaders));
  EXPECT_EQ(m.lines[0], "From:   ");
  EXPECT_EQ(TextOf(m), (Lines{"just some text", "with no headers at all"}));

  // The mail begins with the empty line that ends a header block, so there are no fields, and what
  // follows is still the body.
  ImportedMessage empty = ImportMail("\nonly a body\n");  // an empty header block
  EXPECT_TRUE(HasNote(empty, ImportNote::NoHeaders));
  EXPECT_EQ(TextOf(empty), (Lines{"only a body"}));
}

TEST(ImportMailBadInput, HundredThousandRecipientsListTheFirstThirty) {
  ImportedMessage m = ImportMail(fx::ManyRecipients(100000));
  ExpectBoxFormat(m);
  EXPECT_TRUE(HasNote(m, ImportNote::ManyRecipients));
  Lines text = TextOf(m);
  EXPECT_NE(std::find(text.begin(), text.end(),
                      "[This mail went to 100000 recipients; the first 30 are listed above.]"),
            text.end());
  // Only the lines before "Text: " are gathered, so an address found here is really in the
  // envelope.
  std::string envelope;
  for (const std::string& line : m.lines) {
    if (line == "Text: ") break;
    envelope += line + "\n";
  }
  // Numbering starts at 0, so user29 is the thirtieth and last address listed, and user30 the
  // first left out.
  EXPECT_NE(envelope.find("user29@example.com"), std::string::npos);
  EXPECT_EQ(envelope.find("user30@example.com"), std::string::npos);
  // The bound shows that the recipients left out were not moved into the text either.
  EXPECT_LT(m.lines.size(), 40u);
}

TEST(ImportMailBadInput, AMegabyteHeaderLineIsCut) {
  MemorySink parts;
  ImportedMessage m = ImportMail(fx::LongHeaderLine(1024 * 1024), &parts);
  ExpectBoxFormat(m);
  EXPECT_TRUE(HasNote(m, ImportNote::LongHeader));
  // The label takes 8 of the 79 columns, which leaves 71 for the subject.
  EXPECT_EQ(m.lines[3], "Subj:   " + std::string(71, 'S'));
  Lines text = TextOf(m);
  EXPECT_NE(std::find(text.begin(), text.end(), "short body"), text.end());
  for (const std::string& line : m.lines) EXPECT_LE(line.size(), 79u);
  size_t total = 0;
  for (const std::string& line : m.lines) total += line.size();
  EXPECT_LT(total, 4000u);  // the full subject is shown once, cut to mail's longest line
  // What was cut is not lost: the whole mail is kept as it came.
  EXPECT_EQ(parts.files.at("MAIL.EML"), fx::LongHeaderLine(1024 * 1024));
}

TEST(ImportMailBadInput, NulBytesAreShownAsQuestionMarks) {
  ImportedMessage m = ImportMail(fx::NulBytes());
  ExpectBoxFormat(m);
  EXPECT_TRUE(HasNote(m, ImportNote::NulBytes));
  EXPECT_EQ(m.lines[3], "Subj:   a?b");
  // The NUL is replaced and not dropped, and the text after it is still there: nothing treats it
  // as the end of a string.
  EXPECT_EQ(TextOf(m), (Lines{"before?after"}));
}

TEST(ImportMailBadInput, NulBytesInsideBase64TextAreShownToo) {
  // "YQBi" decodes to 61 00 62. The raw mail has no NUL, so the check has to look at the text
  // after decoding.
  ImportedMessage m =
      ImportMail("From: a@b.c\nTo: d@e.f\nSubject: s\nContent-Transfer-Encoding: base64\n\nYQBi\n");
  EXPECT_TRUE(HasNote(m, ImportNote::NulBytes));
  EXPECT_EQ(TextOf(m), (Lines{"a?b"}));
}

TEST(ImportMailBadInput, BrokenBoundaryShowsTheTextAsItCame) {
  ImportedMessage m = ImportMail(fx::BrokenBoundary());
  ExpectBoxFormat(m);
  EXPECT_TRUE(HasNote(m, ImportNote::BrokenMime));
  Lines text = TextOf(m);
  // The line is searched for, not compared with the whole text, because the delimiters and part
  // headers around it may be shown as well.
  EXPECT_NE(std::find(text.begin(), text.end(), "the text that is there"), text.end());
}

TEST(ImportMailBadInput, MissingEndBoundaryKeepsThePartsThatAreThere) {
  ImportedMessage m = ImportMail(
      "From: a@b.c\nTo: d@e.f\nSubject: s\nContent-Type: multipart/mixed; boundary=B\n\n"
      "--B\nContent-Type: text/plain\n\npart one\n");
  // The 115 bytes are the entire mail, headers included. It is kept because the structure was
  // incomplete, even though the one part was read. No sink is passed here, yet the line still
  // names the file.
  EXPECT_TRUE(HasNote(m, ImportNote::BrokenMime));
  EXPECT_EQ(TextOf(m), (Lines{"part one", "", "[The whole mail as it came, 115 bytes]",
                              "  saved as C:\\MAIL\\PARTS\\IN000000.001\\MAIL.EML"}));
}

TEST(ImportMailBadInput, UnknownCharsetIsReadAsWindows1252) {
  ImportedMessage m = ImportMail(fx::UnknownCharset());
  ExpectBoxFormat(m);
  EXPECT_TRUE(HasNote(m, ImportNote::UnknownCharset));
  // The charset is kept under the name the mail used, so that the note's sentence can quote it.
  EXPECT_EQ(m.charset, "x-no-such-charset");
  // Read by a guess, so kept as it came as well.
  EXPECT_EQ(TextOf(m),
            (Lines{"caf\x82 and plain", "", "[The text above as it came: text/plain, 15 bytes]",
                   "  saved as C:\\MAIL\\PARTS\\IN000000.001\\PART1.TXT"}));
  EXPECT_NE(NoteSentence(ImportNote::UnknownCharset, m).find("x-no-such-charset"),
            std::string::npos);
}

TEST(ImportMailBadInput, ControlCharactersNeverReachTheBox) {
  ImportedMessage m = ImportMail(
      "From: a@b.c\nTo: d@e.f\nSubject: \x1b[31mred\x07\n\nesc \x1b]0;title\x07 and\ttab\n");
  ExpectBoxFormat(m);
  // Escape and bell become "?", which leaves a terminal sequence harmless text. The tab follows 18
  // characters and is filled to column 24, so six spaces stand in its place.
  EXPECT_EQ(TextOf(m), (Lines{"esc ?]0;title? and      tab"}));
}

TEST(NoteWords, FitTheStatusLogColumn) {
  // The notes are listed by hand, so a new ImportNote is checked only once it is added here.
  for (ImportNote note : {ImportNote::NoHeaders, ImportNote::BrokenMime, ImportNote::UnknownCharset,
                          ImportNote::NulBytes, ImportNote::ManyRecipients, ImportNote::LongHeader,
                          ImportNote::ManyParts, ImportNote::ManyHeaders, ImportNote::LongText}) {
    EXPECT_LE(NoteWords(note).size(), 11u);
    // The message is empty, so a sentence must come out even when there is no charset or count to
    // put in it.
    EXPECT_FALSE(NoteSentence(note, ImportedMessage{}).empty());
  }
}

}  // namespace
}  // namespace wpost
