/*
 * Takes a new message from its envelope to its filing in two runs of the same program, told apart
 * by kComposingMark in the record's spare10. The first run, StartMessage, collects the envelope
 * and attachments, writes them to work files, marks the record and starts QUILL. The second run
 * finds the mark, has FileComposedMessage build the out-box file from the work files and chains on
 * to BOXER. Between the runs, state lives only in the work files and the handoff record. Abandoned
 * messages and failures end in ReturnToMain.
 */
#include "outside/compose/compose.h"

#include "kit/errors.h"
#include "kit/params.h"
#include "kit/program.h"
#include "mailstore/attachment_record.h"
#include "mailstore/boxes.h"
#include "mailstore/forward_envelope.h"
#include "outside/common/chain_on.h"
#include "outside/common/compose_work.h"
#include "outside/common/handoff_check.h"
#include "outside/common/kept_envelope.h"
#include "outside/common/notice.h"
#include "outside/compose/attach_form.h"
#include "outside/compose/envelope_form.h"
#include "outside/compose/file_composed.h"

namespace compose {

namespace {

constexpr const char* kTitle = "COMPOSE A WIREPOST MESSAGE";

std::string ReasonOf(const host::DosError& error) {
  auto name = kit::ErrorMessage(kit::Program::Wirepost, error.code);
  // A code with no known message still gives the user something to report, such as "ERROR 99".
  return name ? *name : "ERROR " + std::to_string(error.code);
}

// Back to the main menu, signed on.
[[noreturn]] void ReturnToMain(host::Host& host, kit::HandoffRecord record) {
  record.entryAction = "ON";
  record.callerMode.clear();
  // The record is a copy, so these changes reach only the next program. A mark left here could
  // make a later COMPOSE take itself for the second run.
  record.spare10.clear();
  outside::ChainOn(host, kTitle, record, "WIREPOST");
}

std::string OwnName(host::Host& host, const kit::HandoffRecord& record) {
  try {
    return kit::ReadParameterFile(host, record.systemPath, kit::kParameterLinesWritten)
        .Line(kit::param::kUserName);
  } catch (const host::DosError&) {
    return "";  // the filing of the second run reports a parameter file that cannot be read
  }
}

void WriteEnvelopeWorkFile(host::Host& host, const std::string& dataPath,
                           const std::vector<std::string>& lines) {
  // Errors are left to StartMessage, which closes the open file and clears up.
  auto file = host.fs.Open(outside::WorkFilePath(dataPath, outside::kEnvelopeWorkFile),
                           host::OpenMode::Output);
  for (const auto& line : lines) file->WriteLine(line);
  file->Close();
}

// What the envelope form says of the files attached.
std::string AttachedLine(const Attached& attached) {
  if (attached.files.empty()) return "";
  std::string line = attached.files.size() == 1
                         ? "1 file attached:"
                         : std::to_string(attached.files.size()) + " files attached:";
  // Without a backslash, rfind gives npos and the + 1 wraps to 0, so the whole name is used; one
  // file reads "1 file attached: A.TXT".
  for (const auto& a : attached.files) line += " " + a.file.substr(a.file.rfind('\\') + 1);
  return line;
}

// The first run: the envelope, then QUILL. COMMON.PAR carries the record, marked, to it.
[[noreturn]] void StartMessage(host::Host& host, kit::HandoffRecord record) {
  const std::string ownName = OwnName(host, record);
  Attached attached;
  // The lambda holds attached by reference, so files added on one F3 visit are still there on the
  // next and when the envelope is done.
  auto fields = EnvelopeForm(host, ownName, record.dataPath,
                             outside::ReadKeptEnvelope(host, record.dataPath), [&] {
                               AttachFilesForm(host, record.dataPath, attached);
                               return AttachedLine(attached);
                             });
  if (!fields) {
    DropAttached(host, record.dataPath, attached);
    ReturnToMain(host, record);
  }
  try {
    // Must run before the new record is written: it deletes the file copies that the record on
    // disk names, which at this point are an earlier message's and not those in attached.
    RemoveWorkFiles(host,
                    record.dataPath);  // a text left from an earlier message is not this one's
    WriteEnvelopeWorkFile(host, record.dataPath, mailstore::ForwardEnvelope(*fields, ownName));
    outside::ForgetKeptEnvelope(host, record.dataPath);  // this envelope has taken its place
    // Written even when nothing is attached; the second run moves this record to the new message.
    mailstore::WriteRecordFile(
        host.fs, outside::WorkFilePath(record.dataPath, outside::kAttachmentsWorkFile),
        attached.files);
    record.spare10 = kComposingMark;
    record.boxName = mailstore::kOutBox;
    record.callerMode.clear();
    kit::WriteHandoffFile(host, record);
  } catch (const host::DosError& error) {
    // Files left open by the failed write are closed before the work files are removed.
    // DropAttached is needed as well, since the failure may have come before the record named the
    // copies.
    host.fs.CloseAll();
    RemoveWorkFiles(host, record.dataPath);
    DropAttached(host, record.dataPath, attached);
    outside::ShowNotice(host, kTitle,
                        {"The message could not be started: " + ReasonOf(error) + "."});
    ReturnToMain(host, record);
  }
  try {
    kit::RunProgram(host, "QUILL");
  } catch (const host::DosError& error) {
    try {
      // The handoff file carries the composing mark, so it should not outlive a QUILL that never
      // started. Failure to remove it is ignored in favour of the notice below.
      host.fs.Kill(kit::kHandoffFileName);
    } catch (const host::DosError&) {
    }
    // By now the record on disk names the attached copies, so this call deletes them too.
    RemoveWorkFiles(host, record.dataPath);
    outside::ShowNotice(
        host, kTitle,
        {"The compose launcher QUILL could not be started: " + std::string(error.what()),
         "Nothing was filed."});
  }
  ReturnToMain(host, record);
}

}  // namespace

void RunCompose(host::Host& host, const std::optional<kit::HandoffRecord>& received) {
  kit::HandoffRecord record = outside::RequireDataPath(host, received);
  // StartMessage never returns, so everything below belongs to the second run.
  if (record.spare10 != kComposingMark) StartMessage(host, record);
  record.spare10.clear();
  // The first run cleared callerMode before the handoff, so "QUILL" here can only have been set
  // since then.
  if (record.callerMode != "QUILL") {
    // QUILL went on without running COMPOSE1 (F10 at its disk prompt).
    RemoveWorkFiles(host, record.dataPath);
    outside::ShowNotice(host, kTitle,
                        {"The message text was not written, so the message was abandoned.",
                         "Nothing was filed in the out box."});
    ReturnToMain(host, record);
  }
  auto next = FileComposedMessage(host, record);
  // An empty result means the message was not filed and the user has already been told why, so no
  // further notice is shown.
  if (!next) ReturnToMain(host, record);
  outside::ChainOn(host, kTitle, *next, "BOXER");
}

}  // namespace compose
