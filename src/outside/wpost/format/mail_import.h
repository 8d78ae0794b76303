// Turns a mail as a Maildir or a server holds it (RFC 5322, MIME) into a message in the box
// format: "From:   ", "To:     " with continuation lines, "CC:     ", "Subj:   ", "Text: ",
// then the text, all in the PC character set. Every part that the text does not show whole
// is kept as a file beside the boxes and named in the text by its DOS path; a text or a
// header the PC character set cannot show exactly (a character replaced or transliterated)
// is kept as well, decoded, in UTF-8, after the From, To, CC, Subject and Date it belongs to. The
// mail is read a piece at a time and the box file written as it goes, so that the memory needed
// does not grow with the mail: past a fixed number of parts or header fields the rest is counted,
// not read, and the whole mail is kept as a file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/files/random_reader.h"
#include "outside/wpost/format/header_block.h"
#include "outside/wpost/format/import_sink.h"

namespace wpost {

// What was odd about a mail. The mail is always imported; a note says what the user should
// know about how.
enum class ImportNote {
  NoHeaders,       // no header block: the whole mail is taken as text
  BrokenMime,      // a multipart whose boundaries do not fit: its text is shown as it came
  UnknownCharset,  // a charset iconv does not know: read as UTF-8 or Windows-1252
  NulBytes,        // NUL bytes, shown as "?"
  ManyRecipients,  // more recipients than the envelope takes: the first ones are listed
  LongHeader,      // a header line longer than mail allows (998): its value is cut
  ManyParts,       // more parts than wpost lists: the first ones are, and the whole mail kept
  ManyHeaders,     // more header fields than wpost reads: the whole mail is kept
  LongText,        // more text than a box file shows: the rest is in the part's file
};

// A part kept as a file.
struct SavedPart {
  std::string path;  // its DOS path
  std::string name;  // the name the mail gave it, PC character set (may be empty)
  long long size = 0;
  std::string type;      // its content type as the mail gave it ("application/pdf")
  std::string fileName;  // the name the mail gave it, UTF-8 (may be empty)
  std::string charset;   // of a text, the charset its bytes are in (may be empty)
};

struct ImportedMessage {
  std::vector<std::string> lines;  // the box file's lines (ImportMail of text only)
  std::string from;                // the envelope's sender, as on its "From:   " line
  std::string subject;             // for the status log
  std::vector<ImportNote> notes;
  std::string charset;  // the unknown charset's name, with UnknownCharset
  std::vector<SavedPart> saved;
  long partsLeftOut = 0;
  std::vector<HeaderField> headers;  // the mail's own header fields (at most kFieldsKept)
};

// The envelope lists at most this many addresses in To and in CC (the filing program's
// tables hold 30 recipients and 40 copies).
inline constexpr size_t kMaxTo = 30;
inline constexpr size_t kMaxCc = 40;
// The most text a box file shows of one part; the rest is in the part's own file.
inline constexpr long long kLongestShownText = 16 * 1024 * 1024;
// An HTML text larger than this is shown in part (the whole of it is kept as a file).
inline constexpr size_t kLargestHtmlShown = 512 * 1024;
// The file that keeps the text in UTF-8 when the PC character set cannot show it whole.
inline constexpr const char* kKeptTextName = "UTF8TEXT.TXT";

// Writes the box file's lines and the parts into the sink. Throws DosError when the sink
// cannot keep a part.
ImportedMessage ImportMail(const host::RandomReader& mail, ImportSink& sink);
// The same into `out`, which holds what was read so far (the subject, ...) when it throws.
void ImportMail(const host::RandomReader& mail, ImportSink& sink, ImportedMessage& out);
// The same in memory: the lines are in the result, the parts in a MemorySink.
ImportedMessage ImportMail(std::string_view raw, MemorySink* parts = nullptr);

// Who an imported message is from, for the screen: its "From:   " value.
std::string SenderText(const ImportedMessage& message);

// At most 11 characters for the status log ("no headers"), and a sentence for the screen.
std::string NoteWords(ImportNote note);
std::string NoteSentence(ImportNote note, const ImportedMessage& message);

}  // namespace wpost
