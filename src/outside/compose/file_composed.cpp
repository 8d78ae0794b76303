#include "outside/compose/file_composed.h"

#include "kit/errors.h"
#include "kit/filing_notices.h"
#include "kit/params.h"
#include "mailstore/attachment_files.h"
#include "mailstore/boxes.h"
#include "mailstore/out_names.h"
#include "outside/common/compose_work.h"
#include "outside/common/kept_envelope.h"
#include "outside/common/notice.h"

namespace compose {

namespace {

constexpr const char* kTitle = "COMPOSE A WIREPOST MESSAGE";
constexpr const char* kAttachmentsWork = outside::kAttachmentsWorkFile;

std::string ReasonOf(int code) {
  auto name = kit::ErrorMessage(kit::Program::Wirepost, code);
  return name ? *name : "ERROR " + std::to_string(code);
}

void KillIfThere(host::Host& host, const std::string& path) {
  try {
    if (host.fs.Exists(path)) host.fs.Kill(path);
  } catch (const host::DosError&) {
    // What cannot be removed stays; nothing depends on it being gone.
  }
}

bool HasText(host::Host& host, const std::string& path) {
  try {
    return host.fs.Exists(path) && host.fs.FileLength(path) > 0;
  } catch (const host::DosError&) {
    return false;
  }
}

void CopyLines(host::Host& host, const std::string& from, host::DosFile& to) {
  auto in = host.fs.Open(from, host::OpenMode::Input);
  std::string line;
  while (in->ReadLine(line)) to.WriteLine(line);
  in->Close();
}

// Writes the envelope, then the text, into the out-box file; a failure removes what was
// written, so that no half message is left in the out box.
bool WriteMessage(host::Host& host, const std::string& dataPath, const std::string& outPath) {
  try {
    auto out = host.fs.Open(outPath, host::OpenMode::Output);
    CopyLines(host, outside::WorkFilePath(dataPath, outside::kEnvelopeWorkFile), *out);
    CopyLines(host, outside::WorkFilePath(dataPath, outside::kTextWorkFile), *out);
    out->Close();
    return true;
  } catch (const host::DosError& error) {
    host.fs.CloseAll();
    KillIfThere(host, outPath);
    try {  // the record goes back to the work files, with the text that is kept
      mailstore::MoveRecordFile(host.fs, dataPath,
                                mailstore::AttachmentRecordPath(dataPath, outPath),
                                outside::WorkFilePath(dataPath, kAttachmentsWork));
    } catch (const host::DosError&) {
    }
    outside::ShowNotice(
        host, kTitle,
        {"The message could not be written into the out box: " + ReasonOf(error.code) + ".",
         "Your text is kept in " + outside::WorkFilePath(dataPath, outside::kTextWorkFile) + "."});
    return false;
  }
}

// The work files gone, but not the copies of the files attached: a message filed owns them.
void ClearWorkFiles(host::Host& host, const std::string& dataPath) {
  KillIfThere(host, outside::WorkFilePath(dataPath, outside::kEnvelopeWorkFile));
  KillIfThere(host, outside::WorkFilePath(dataPath, outside::kTextWorkFile));
  KillIfThere(host, outside::WorkFilePath(dataPath, kAttachmentsWork));
}

// The record of the files attached becomes the new message's before its text is written, so
// that the message is never there without them; it is moved, not copied, so that it never
// names the files in two places. False, after a notice, when it cannot be.
bool RecordAttachments(host::Host& host, const std::string& dataPath, const std::string& outPath) {
  try {
    mailstore::MoveRecordFile(host.fs, dataPath, outside::WorkFilePath(dataPath, kAttachmentsWork),
                              mailstore::AttachmentRecordPath(dataPath, outPath));
    return true;
  } catch (const host::DosError& error) {
    outside::ShowNotice(
        host, kTitle,
        {"The files attached could not be recorded: " + ReasonOf(error.code) + ".",
         "Your text is kept in " + outside::WorkFilePath(dataPath, outside::kTextWorkFile) + "."});
    return false;
  }
}

// Names the new out-box file as the filing program does: the store finds the first free name
// from the counter on (the renaming notice shown at each taken one), and WPOST.PAR is
// rewritten with the counter set to it. False, after "UNABLE TO RENAME FILE....", when no name
// is free. Throws DosError when a file cannot be made or written.
bool ClaimOutName(host::Host& host, kit::HandoffRecord& record, kit::ParameterList& params,
                  mailstore::OutName& name) {
  int retries = 0;  // a run of COMPOSE has met no taken names before
  const int first = mailstore::FirstOutNumber(params.Line(kit::param::kOutCounter));
  if (!mailstore::AllocateOutName(host.fs, record.dataPath, first, name, retries,
                                  [&] { kit::RenamingFileNotice(host); })) {
    kit::UnableToRename(host);
    return false;
  }
  record.outFileName = name.fileName;
  params.SetLine(kit::param::kOutCounter, kit::NumberText(name.number));
  kit::RewriteParameterFile(host, record.systemPath, params, record.systemDrive);
  return true;
}

}  // namespace

void RemoveWorkFiles(host::Host& host, const std::string& dataPath) {
  try {
    mailstore::DeleteAttachmentFiles(
        host.fs, dataPath,
        mailstore::ReadRecordFile(host.fs, outside::WorkFilePath(dataPath, kAttachmentsWork)));
  } catch (const host::DosError&) {
    // An unreadable record keeps its files; no message names them.
  }
  ClearWorkFiles(host, dataPath);
}

std::optional<kit::HandoffRecord> FileComposedMessage(host::Host& host,
                                                      const kit::HandoffRecord& record) {
  const std::string textPath = outside::WorkFilePath(record.dataPath, outside::kTextWorkFile);
  if (!HasText(host, textPath) ||
      !host.fs.Exists(outside::WorkFilePath(record.dataPath, outside::kEnvelopeWorkFile))) {
    RemoveWorkFiles(host, record.dataPath);
    // COMPOSE1 has said where it kept the envelope when no editor could be started.
    if (!outside::HasKeptEnvelope(host, record.dataPath))
      outside::ShowNotice(
          host, kTitle,
          {"The message has no text, so it was abandoned.", "Nothing was filed in the out box."});
    return std::nullopt;
  }

  kit::HandoffRecord next = record;
  kit::ParameterList params;
  try {
    params = kit::ReadParameterFile(host, record.systemPath, kit::kParameterLinesWritten);
  } catch (const host::DosError& error) {
    outside::ShowNotice(host, kTitle,
                        {"The parameter file could not be read: " + ReasonOf(error.code) + ".",
                         "Your text is kept in " + textPath + "."});
    return std::nullopt;
  }
  next.systemDrive = params.Line(kit::param::kSystemDrive);
  mailstore::OutName name;
  try {
    if (!ClaimOutName(host, next, params, name)) {
      // "UNABLE TO RENAME FILE...." has been shown: the out box has no free name.
      outside::ShowNotice(host, kTitle, {"Your text is kept in " + textPath + "."});
      return std::nullopt;
    }
  } catch (const host::DosError& error) {
    outside::ShowNotice(host, kTitle,
                        {"No out-box file could be made: " + ReasonOf(error.code) + ".",
                         "Your text is kept in " + textPath + "."});
    return std::nullopt;
  }
  if (!RecordAttachments(host, record.dataPath, name.path)) return std::nullopt;
  if (!WriteMessage(host, record.dataPath, name.path)) return std::nullopt;
  ClearWorkFiles(host, record.dataPath);

  // The compose filing options act on MessagePath; with no reader position they lead back to
  // the box menu.
  next.entryAction = "BOXER";
  next.callerMode = "COMPOSE";
  next.messagePath = name.path;
  next.boxName = mailstore::kOutBox;
  next.messageNumber.clear();
  next.messageCount.clear();
  next.commentsFlag.clear();
  next.messageList.clear();
  return next;
}

}  // namespace compose
