/*
 * Keeps the envelope of an unsent message under a second name in the data directory and reads it
 * back into form fields. KeepEnvelope moves the work file there, ReadKeptEnvelope parses its
 * labelled lines, and ForgetKeptEnvelope removes it. Only KeepEnvelope lets a DosError through;
 * the others treat it as no envelope or ignore it.
 */
#include "outside/common/kept_envelope.h"

#include "mailstore/envelope.h"
#include "outside/common/compose_work.h"

namespace outside {

namespace {

std::string KeptPath(const std::string& dataPath) {
  return WorkFilePath(dataPath, kKeptEnvelopeFile);
}

std::string WithoutJoiningComma(std::string line) {
  if (line.ends_with(",")) line.pop_back();
  return line;
}

}  // namespace

std::string KeepEnvelope(host::Host& host, const std::string& dataPath) {
  const std::string kept = KeptPath(dataPath);
  // The older kept envelope is removed first to free the name for the rename.
  if (host.fs.Exists(kept)) host.fs.Kill(kept);
  host.fs.Rename(WorkFilePath(dataPath, kEnvelopeWorkFile), kept);
  return kept;
}

std::optional<mailstore::ForwardEnvelopeFields> ReadKeptEnvelope(host::Host& host,
                                                                 const std::string& dataPath) {
  mailstore::ForwardEnvelopeFields fields;
  try {
    if (!host.fs.Exists(KeptPath(dataPath))) return std::nullopt;
    auto file = host.fs.Open(KeptPath(dataPath), host::OpenMode::Input);
    // Lines as the forward envelope writes them: a labelled first line, then the field's
    // further lines without a label.
    std::array<std::string, mailstore::kEnvelopeLines>* field = nullptr;
    int next = 0;
    std::string line;
    while (file->ReadLine(line)) {
      if (line.starts_with(mailstore::kToLabel) || line.starts_with(mailstore::kCcLabel)) {
        field = line.starts_with(mailstore::kToLabel) ? &fields.to : &fields.cc;
        next = 0;
        // The length of the To label is taken off Cc lines as well, so the two labels must be
        // equally long.
        line = line.substr(mailstore::kToLabel.size());
      } else if (line.starts_with(mailstore::kSubjLabel)) {
        fields.subject = line.substr(mailstore::kSubjLabel.size());
        // Reading stops at the subject, so nothing after it can be taken for an address line.
        break;
      } else if (line.starts_with(mailstore::kFromLabel)) {
        continue;
      }
      // Empty lines take no slot, and lines beyond kEnvelopeLines are dropped. Lines before the
      // first To or Cc label have no field and are passed over.
      if (field && next < mailstore::kEnvelopeLines && !line.empty())
        (*field)[static_cast<size_t>(next++)] = WithoutJoiningComma(line);
    }
    file->Close();
  } catch (const host::DosError&) {
    // The file may still be open when a read fails.
    host.fs.CloseAll();
    return std::nullopt;
  }
  // An envelope whose first To line is empty counts as none, even if it has a subject.
  if (fields.to[0].empty()) return std::nullopt;
  return fields;
}

bool HasKeptEnvelope(host::Host& host, const std::string& dataPath) {
  try {
    return host.fs.Exists(KeptPath(dataPath));
  } catch (const host::DosError&) {
    return false;
  }
}

void ForgetKeptEnvelope(host::Host& host, const std::string& dataPath) {
  try {
    if (host.fs.Exists(KeptPath(dataPath))) host.fs.Kill(KeptPath(dataPath));
  } catch (const host::DosError&) {
    // An envelope left behind only fills the next form; nothing is lost by it.
  }
}

}  // namespace outside
