#include "outside/compose/file_composed.h"

#include "boxer/boxer_state.h"
#include "boxer/boxes/boxes.h"
#include "boxer/error_handler.h"
#include "kit/errors.h"
#include "kit/params.h"
#include "outside/common/compose_work.h"
#include "outside/common/kept_envelope.h"
#include "outside/common/notice.h"

namespace compose {

namespace {

constexpr const char* kTitle = "COMPOSE A WIREPOST MESSAGE";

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
    outside::ShowNotice(
        host, kTitle,
        {"The message could not be written into the out box: " + ReasonOf(error.code) + ".",
         "Your text is kept in " + outside::WorkFilePath(dataPath, outside::kTextWorkFile) + "."});
    return false;
  }
}

}  // namespace

void RemoveWorkFiles(host::Host& host, const std::string& dataPath) {
  KillIfThere(host, outside::WorkFilePath(dataPath, outside::kEnvelopeWorkFile));
  KillIfThere(host, outside::WorkFilePath(dataPath, outside::kTextWorkFile));
}

std::optional<kit::HandoffRecord> FileComposedMessage(host::Host& host,
                                                      const kit::HandoffRecord& record) {
  const std::string textPath = outside::WorkFilePath(record.DataPath, outside::kTextWorkFile);
  if (!HasText(host, textPath) ||
      !host.fs.Exists(outside::WorkFilePath(record.DataPath, outside::kEnvelopeWorkFile))) {
    RemoveWorkFiles(host, record.DataPath);
    // COMPOSE1 has said where it kept the envelope when no editor could be started.
    if (!outside::HasKeptEnvelope(host, record.DataPath))
      outside::ShowNotice(
          host, kTitle,
          {"The message has no text, so it was abandoned.", "Nothing was filed in the out box."});
    return std::nullopt;
  }

  boxer::BoxerState state(host);
  state.record = record;
  try {
    state.params = kit::ReadParameterFile(host, record.SystemPath, kit::kParameterLinesWritten);
    state.record.SystemDrive = state.params.Line(kit::param::kSystemDrive);
    boxer::AllocateOutName(state, false);
  } catch (const boxer::GoTo&) {
    // "UNABLE TO RENAME FILE...." has been shown: the out box has no free name.
    outside::ShowNotice(host, kTitle, {"Your text is kept in " + textPath + "."});
    return std::nullopt;
  } catch (const boxer::Failure& failure) {
    outside::ShowNotice(host, kTitle,
                        {"No out-box file could be made: " + ReasonOf(failure.code) + ".",
                         "Your text is kept in " + textPath + "."});
    return std::nullopt;
  } catch (const host::DosError& error) {
    outside::ShowNotice(host, kTitle,
                        {"The parameter file could not be read: " + ReasonOf(error.code) + ".",
                         "Your text is kept in " + textPath + "."});
    return std::nullopt;
  }
  if (!WriteMessage(host, record.DataPath, state.out.OutFilePath)) return std::nullopt;
  RemoveWorkFiles(host, record.DataPath);

  // The compose filing options act on MessagePath; with no reader position they lead back to
  // the box menu.
  kit::HandoffRecord next = state.record;
  next.EntryAction = "BOXER";
  next.CallerMode = "COMPOSE";
  next.MessagePath = state.out.OutFilePath;
  next.BoxName = "OUT.BOX";
  next.MessageNumber.clear();
  next.MessageCount.clear();
  next.CommentsFlag.clear();
  next.messageList.clear();
  return next;
}

}  // namespace compose
