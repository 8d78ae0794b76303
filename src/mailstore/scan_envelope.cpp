/*
 * Opens one message, reads as far as its first subject line and returns name and subject; a field
 * whose label is not met stays empty.
 */
#include "mailstore/scan_envelope.h"

#include "mailstore/envelope.h"

namespace mailstore {

namespace {
constexpr std::size_t kValueWidth = 30;
constexpr std::size_t kLineReserve = 128;
}  // namespace

ScanEnvelope ReadScanEnvelope(host::DosDirectory& box, std::string_view name,
                              unsigned long long size, std::string_view nameMark) {
  ScanEnvelope envelope;
  auto file = box.OpenListedFile(name, size);
  std::string line;
  line.reserve(kLineReserve);  // an envelope's lines are short: one allocation for them all
  while (file->ReadLine(line)) {
    if (HasLabel(line, nameMark)) envelope.name = LabelValue(line, kValueWidth);
    if (HasLabel(line, kSubjMark)) {
      envelope.subject = LabelValue(line, kValueWidth);
      // Stopping here keeps labels in the text below from replacing the name, and spares reading
      // the rest.
      break;
    }
  }
  file->Close();
  return envelope;
}

}  // namespace mailstore
