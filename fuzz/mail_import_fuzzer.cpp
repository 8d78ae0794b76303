// The communications program's import of a mail: anything a mail server may hand over
// (headers, MIME structure, encodings, charsets), up to a megabyte and more (fuzz/
// mail_import_fuzzer.options), from seeds with deep and wide structures. The result is always
// a message in the box format: the envelope From, To..., CC..., Subj, Text in that order, the
// lists within the filing program's capacities, no text line longer than the screen, no line
// holding a line end or a zero byte; every part it names as saved is there under a safe 8.3 name,
// and what it writes stays within a fixed share of the mail. Its memory is held to the target's RSS
// limit, far below what a mail of that size held whole would take.
#include <algorithm>
#include <string>

#include "fuzz_host.h"
#include "host/files/dos_names.h"
#include "outside/wpost/format/mail_import.h"
#include "outside/wpost/format/mime_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wpost::MemorySink parts;
  const wpost::ImportedMessage m = wpost::ImportMail(fuzzing::AsText(data, size), &parts);
  FUZZ_CHECK(m.lines.size() >= 5);
  FUZZ_CHECK(m.lines[0].starts_with("From:   "));
  FUZZ_CHECK(m.lines[1].starts_with("To:     "));
  size_t at = 2;
  while (at < m.lines.size() && !m.lines[at].starts_with("CC:     ")) ++at;
  FUZZ_CHECK(at < m.lines.size());
  FUZZ_CHECK(at - 1 <= wpost::kMaxTo + 1);  // the To lines, and perhaps a "more" note
  size_t subj = at + 1;
  while (subj < m.lines.size() && !m.lines[subj].starts_with("Subj:   ")) ++subj;
  FUZZ_CHECK(subj < m.lines.size());
  FUZZ_CHECK(subj - at <= wpost::kMaxCc + 1);
  FUZZ_CHECK(subj + 1 < m.lines.size() && m.lines[subj + 1] == "Text: ");
  size_t written = 0;
  for (size_t i = 0; i < m.lines.size(); ++i) {
    const std::string& line = m.lines[i];
    // The text is wrapped to the screen; an envelope line may be longer, since an address is
    // never cut.
    if (i > subj + 1) FUZZ_CHECK(line.size() <= 79);
    FUZZ_CHECK(line.find('\n') == std::string::npos);
    FUZZ_CHECK(line.find('\r') == std::string::npos);
    FUZZ_CHECK(line.find('\0') == std::string::npos);
    written += line.size() + 2;
  }
  // Every part named as saved is there, under a name the drive takes.
  FUZZ_CHECK(m.saved.size() <= wpost::kPartsKept + 1);
  FUZZ_CHECK(parts.files.size() == m.saved.size());
  for (const auto& [name, contents] : parts.files) {
    FUZZ_CHECK(host::FitsDos83(name) && host::IsValidNewName(name));
    written += contents.size();
  }
  // Each part once, the whole mail at most once, and the text shown (tabs widen it).
  const size_t shown = std::min<size_t>(wpost::kLongestShownText, 9 * size);
  FUZZ_CHECK(written <= 2 * size + shown + 64 * 1024 + wpost::kPartsKept * 256);
  for (wpost::ImportNote note : m.notes) {
    FUZZ_CHECK(wpost::NoteWords(note).size() <= 11);
    (void)wpost::NoteSentence(note, m);
  }
  return 0;
}
