// The forward envelope writer over whatever the user typed into the form's thirteen fields
// (at most 68 characters a line, 55 for the subject). The envelope is always From, To, CC,
// Subj, Text in that order; every filled recipient line appears, joined by one comma; the
// sixth line of a field never ends with the comma the writer would add.
#include <string>
#include <vector>

#include "fuzz_host.h"
#include "mailstore/envelope.h"
#include "mailstore/forward_envelope.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Thirteen fields separated by 0xFF, as the field editor leaves them: no trailing blanks.
  mailstore::ForwardEnvelopeFields fields;
  std::string_view text = fuzzing::AsText(data, size);
  for (int i = 0; i < 13; ++i) {
    size_t end = text.find('\xFF');
    std::string value(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    value = value.substr(0, i == 12 ? 55 : 68);
    while (value.ends_with(' ')) value.pop_back();
    if (i < 6)
      fields.to[i] = value;
    else if (i < 12)
      fields.cc[i - 6] = value;
    else
      fields.subject = value;
  }

  const std::vector<std::string> lines = mailstore::ForwardEnvelope(fields, "ME");
  FUZZ_CHECK(lines.size() >= 5 && lines.size() <= 15);
  FUZZ_CHECK(lines.front() == "From:   ME");
  FUZZ_CHECK(lines[1].starts_with(mailstore::kToLabel));
  FUZZ_CHECK(lines.back() == mailstore::kTextLine);
  FUZZ_CHECK(lines[lines.size() - 2] == "Subj:   " + fields.subject);

  // The To lines: line 1 after its label, then every filled line of 2 to 6 in order.
  size_t at = 1;
  auto expectLine = [&](const std::string& prefix, const std::array<std::string, 6>& field, int i) {
    FUZZ_CHECK(at < lines.size());
    const std::string& line = lines[at++];
    FUZZ_CHECK(line.starts_with(prefix));
    std::string value = line.substr(prefix.size());
    std::string typed = field[i];
    if (i == 5) {
      if (typed.ends_with(',')) typed.pop_back();
      FUZZ_CHECK(value == typed);
      return;
    }
    bool nextFilled = !field[i + 1].empty();
    FUZZ_CHECK(value == (typed.ends_with(',') || !nextFilled ? typed : typed + ","));
  };
  expectLine(std::string(mailstore::kToLabel), fields.to, 0);
  for (int i = 1; i < 6; ++i) {
    std::string typed = fields.to[i];
    if (i == 5 && typed.ends_with(',')) typed.pop_back();
    if (!typed.empty()) expectLine("", fields.to, i);
  }
  FUZZ_CHECK(lines[at].starts_with(mailstore::kCcLabel));
  if (fields.cc[0].empty() && fields.cc[1].empty()) {
    FUZZ_CHECK(lines[at] == mailstore::kCcLabel);
    FUZZ_CHECK(at + 3 == lines.size());
  } else {
    expectLine(std::string(mailstore::kCcLabel), fields.cc, 0);
    for (int i = 1; i < 6; ++i) {
      std::string typed = fields.cc[i];
      if (i == 5 && typed.ends_with(',')) typed.pop_back();
      if (!typed.empty()) expectLine("", fields.cc, i);
    }
    FUZZ_CHECK(at + 2 == lines.size());
  }
  return 0;
}
