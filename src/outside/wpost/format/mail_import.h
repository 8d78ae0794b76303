// Turns a mail as it lies in a Maildir (RFC 5322, MIME) into a message in the box format:
// "From:   ", "To:     " with continuation lines, "CC:     ", "Subj:   ", "Text: ", then the
// text, all in the PC character set.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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
};

struct ImportedMessage {
  std::vector<std::string> lines;  // the box file's lines, without line ends
  std::string subject;             // for the status log
  std::vector<ImportNote> notes;
  std::string charset;  // the unknown charset's name, with UnknownCharset
};

// The envelope lists at most this many addresses in To and in CC (the filing program's
// tables hold 30 recipients and 40 copies).
inline constexpr size_t kMaxTo = 30;
inline constexpr size_t kMaxCc = 40;

ImportedMessage ImportMail(std::string_view raw);

// Who an imported message is from, for the screen: its "From:   " value.
std::string SenderText(const ImportedMessage& message);

// At most 11 characters for the status log ("no headers"), and a sentence for the screen.
std::string NoteWords(ImportNote note);
std::string NoteSentence(ImportNote note, const ImportedMessage& message);

}  // namespace wpost
