// The end of a forward: the preamble and the forwarded message appended to the new message,
// either at once (no comments) or in the run of the filing program that EDITOR starts after
// the comments.
#include <optional>

#include "boxer/boxes/boxes.h"
#include "boxer/error_handler.h"
#include "boxer/messages/editor_handoff.h"
#include "boxer/messages/forward.h"
#include "boxer/messages/messages.h"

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

}  // namespace

Screen CompleteForward(BoxerState& state) {
  const std::string forwardPath = state.record.MessagePath;
  const std::string sourcePath = state.record.OutFileName;
  if (auto failed = AppendForwardedText(state, forwardPath, sourcePath)) return *failed;
  AllocateOutName(state, true);
  AdvanceOutCounter(state);
  RestoreReaderPosition(state);
  state.host.display.SetColour(15, 0);
  state.host.display.SetBorder(0);
  state.reader.messagePath = forwardPath;
  return ShowComposeFilingOptions(state);
}

Screen ForwardCompletion(BoxerState& state) {
  state.record.CommentsFlag.clear();
  return CompleteForward(state);
}

}  // namespace boxer
