// A message of a box as a mail again, for an export: its headers as the mail had them where
// wpost kept them (the UTF-8 copy of its envelope in PARTS, the thread record of MAILIDS.DAT,
// the Date line under "Text: ") and otherwise built from the envelope; its text in UTF-8 (the
// kept UTF-8 text when there is one, else the box file's text without the lines wpost added);
// its attachments as MIME parts, byte for byte. A mail wpost kept whole is given as it came.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "mailstore/thread_links.h"

namespace wpost {

struct StoredFile {
  std::string bytes;
  std::string type;     // "application/pdf"
  std::string name;     // UTF-8, may be empty
  std::string charset;  // of a text, may be empty
};

struct StoredMessage {
  std::vector<std::string> lines;        // the box file, PC character set
  std::optional<std::string> keptText;   // UTF8TEXT.TXT
  std::optional<std::string> wholeMail;  // the mail as it came, when wpost kept it whole
  std::vector<StoredFile> files;         // every other part kept
  std::optional<mailstore::ReceivedLinks> links;
  std::time_t fileTime = 0;
};

// Where the box file's text names its parts ("  saved as C:\MAIL\PARTS\...\MAIL.EML") and
// where its own text ends: what the export needs to read of the box file.
struct StoredText {
  std::vector<std::string> text;             // the text the sender wrote, PC character set
  std::string date;                          // the Date line's value, or empty
  std::string longSubject;                   // the subject in full when the envelope cut it
  std::optional<std::string> wholeMailPath;  // the DOS path of the mail kept whole
};
StoredText ReadStoredText(const std::vector<std::string>& lines);

// The mail, lines ended by LF.
std::string ExportedMail(const StoredMessage& message);

// The mail as one message of an mboxrd file: its "From " line, every line that begins with
// ">"s and "From " given one ">" more, and an empty line after it.
std::string MboxrdEntry(const std::string& mail, std::time_t fallbackDate);

}  // namespace wpost
