// The communications program's import of a mail from a Maildir: anything a mail server may
// hand over (headers, MIME structure, encodings, charsets). The result is always a message in
// the box format: the envelope From, To..., CC..., Subj, Text in that order, the lists within
// the filing program's capacities, and no line holding a line feed or a zero byte.
#include <string>

#include "fuzz_host.h"
#include "outside/wpost/format/mail_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const wpost::ImportedMessage m = wpost::ImportMail(fuzzing::AsText(data, size));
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
  for (const std::string& line : m.lines) {
    FUZZ_CHECK(line.find('\n') == std::string::npos);
    FUZZ_CHECK(line.find('\0') == std::string::npos);
  }
  for (wpost::ImportNote note : m.notes) {
    FUZZ_CHECK(wpost::NoteWords(note).size() <= 11);
    (void)wpost::NoteSentence(note, m);
  }
  return 0;
}
