// The end of a forward: the preamble and the forwarded message appended to the new message,
// either at once (no comments) or in the run of the filing program that EDITOR starts after
// the comments.
#include <optional>

#include "boxer/boxes/boxes.h"
#include "boxer/error_handler.h"
#include "boxer/messages/editor_handoff.h"
#include "boxer/messages/forward.h"
#include "boxer/messages/messages.h"
#include "kit/errors.h"
#include "kit/screen.h"
#include "mailstore/attachment_files.h"

namespace boxer {

namespace {

constexpr const char* kForwardPreamble = "Forwarded message from PC Wirepost:";

// Adds the preamble and every line of the source, unchanged, to the forward file. The file is
// rebuilt beside itself and put in place whole, so an interruption never leaves a half-copied
// forward in the out box. Gives the screen the error trap chose when a step fails.
std::optional<Screen> AppendForwardedText(BoxerState& state, const std::string& forwardPath,
                                          const std::string& sourcePath) {
  auto& fs = state.host.fs;
  fs.CloseAll();
  std::unique_ptr<host::ReplacementFile> out;
  std::unique_ptr<host::DosFile> source;
  try {
    out = fs.CreateReplacement(forwardPath);
    out->CopyTarget();
  } catch (const host::DosError& e) {
    return ErrorHandler(state, e.code, Location::ForwardOpenOutgoing);
  }
  try {
    source = fs.Open(sourcePath, host::OpenMode::Input);
  } catch (const host::DosError& e) {
    return ErrorHandler(state, e.code, Location::ForwardOpenSource);
  }
  try {
    out->WriteLine("");
    out->WriteLine(kForwardPreamble);
    out->WriteLine("");
    // Forwarding the out-box file that was itself reserved for the forward (an empty one
    // left by an abandoned message) would copy the file into itself; what it held when the
    // forward began was nothing.
    const bool sameFile = fs.HostPath(forwardPath) == fs.HostPath(sourcePath);
    std::string line;
    while (!sameFile && source->ReadLine(line)) out->WriteLine(line);
    source->Close();
    out->Commit();
  } catch (const host::DosError& e) {
    fs.CloseAll();
    return ErrorHandler(state, e.code, Location::ForwardCopy);
  }
  return std::nullopt;
}

// The forward gets copies of the forwarded message's attachments, files of its own. When they
// cannot be made it goes on without them, and says so.
void CarryAttachments(BoxerState& state, const std::string& forwardPath,
                      const std::string& sourcePath) {
  auto& host = state.host;
  if (host.fs.HostPath(forwardPath) == host.fs.HostPath(sourcePath)) return;
  std::vector<mailstore::Attachment> copies;
  try {
    copies = mailstore::CopyAttachments(
        host.fs, state.record.dataPath,
        mailstore::ReadAttachments(host.fs, state.record.dataPath, sourcePath));
    mailstore::WriteAttachments(host.fs, state.record.dataPath, forwardPath, copies);
  } catch (const host::DosError& e) {
    kit::OneLineMessageScreen(
        host, "The attachments were not forwarded: " + kit::FailureWords(e.code) + ".");
    mailstore::DeleteAttachmentFiles(host.fs, state.record.dataPath, copies);
    host.display.Locate(2, 1);
    kit::WaitForSpaceBar(host, false);
  }
}

}  // namespace

Screen CompleteForward(BoxerState& state) {
  const std::string forwardPath = state.record.messagePath;
  const std::string sourcePath = state.record.outFileName;
  if (auto failed = AppendForwardedText(state, forwardPath, sourcePath)) return *failed;
  CarryAttachments(state, forwardPath, sourcePath);
  AllocateOutName(state, true);
  AdvanceOutCounter(state);
  RestoreReaderPosition(state);
  state.host.display.SetColour(kit::BrightWhite, kit::Black);
  state.host.display.SetBorder(kit::Black);
  state.reader.messagePath = forwardPath;
  return ShowComposeFilingOptions(state);
}

Screen ForwardCompletion(BoxerState& state) {
  state.record.commentsFlag.clear();
  return CompleteForward(state);
}

}  // namespace boxer
