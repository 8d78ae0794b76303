#include "mailstore/forward_envelope.h"

#include "mailstore/envelope.h"

namespace mailstore {

namespace {

using Field = std::array<std::string, kEnvelopeLines>;

// Line i of a field (0-based, not the last) with the comma that joins it to a filled next line.
std::string Joined(const Field& field, int i) {
  std::string line = field[i];
  if (!line.ends_with(",") && !field[i + 1].empty()) line += ",";
  return line;
}

// The lines of a field after its first: lines 2 to 5 when filled, then line 6 without one
// trailing comma.
void AppendRest(std::vector<std::string>& lines, const Field& field) {
  for (int i = 1; i < kEnvelopeLines - 1; ++i)
    if (!field[i].empty()) lines.push_back(Joined(field, i));
  std::string last = field[kEnvelopeLines - 1];
  if (last.ends_with(",")) last.pop_back();
  if (!last.empty()) lines.push_back(last);
}

}  // namespace

std::vector<std::string> ForwardEnvelope(const ForwardEnvelopeFields& fields,
                                         const std::string& ownName) {
  std::vector<std::string> lines;
  lines.push_back(EnvelopeLine(kFromLabel, ownName));
  lines.push_back(EnvelopeLine(kToLabel, Joined(fields.to, 0)));
  AppendRest(lines, fields.to);
  if (fields.cc[0].empty() && fields.cc[1].empty()) {
    lines.push_back(EnvelopeLine(kCcLabel, ""));
  } else {
    lines.push_back(EnvelopeLine(kCcLabel, Joined(fields.cc, 0)));
    AppendRest(lines, fields.cc);
  }
  lines.push_back(EnvelopeLine(kSubjLabel, fields.subject));
  lines.emplace_back(kTextLine);
  return lines;
}

}  // namespace mailstore
