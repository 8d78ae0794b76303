// The filing program's side of naming a new out-box file: the store finds the name, and this
// keeps the program's naming state, rewrites WPOST.PAR and shows the notices.
#include "boxer/boxes/boxes.h"
#include "boxer/error_handler.h"
#include "kit/filing_notices.h"
#include "kit/params.h"
#include "mailstore/out_names.h"

namespace boxer {
namespace {

void RewriteParameters(BoxerState& state) {
  AtLocation(Location::WriteParameterFile, [&] {
    kit::RewriteParameterFile(state.host, state.record.systemPath, state.params,
                              state.record.systemDrive);
  });
}

void Keep(BoxerState& state, const mailstore::OutName& name) {
  state.out.currentNumber = name.number;
  state.out.threeDigits = mailstore::ThreeDigits(name.number);
  state.out.outFilePath = name.path;
  state.record.outFileName = name.fileName;
}

}  // namespace

void AllocateOutName(BoxerState& state, bool recomputeOnly) {
  auto& out = state.out;
  const int first = mailstore::FirstOutNumber(state.params.Line(kit::param::kOutCounter));
  if (recomputeOnly) {
    Keep(state, mailstore::OutNameFor(state.record.dataPath, first));
    out.recomputeOnly = false;
    return;
  }
  mailstore::OutName candidate;
  bool free = false;
  try {
    free = mailstore::AllocateOutName(state.host.fs, state.record.dataPath, first, candidate,
                                      out.renameRetryCount,
                                      [&] { kit::RenamingFileNotice(state.host); });
  } catch (const host::DosError& error) {
    Keep(state, candidate);  // the record names the candidate that could not be opened
    throw Failure{error.code, Location::OpenOutCandidate};
  }
  Keep(state, candidate);
  if (!free) {
    kit::UnableToRename(state.host);
    throw GoTo{Screen::Reader};
  }
  state.params.SetLine(kit::param::kOutCounter, kit::NumberText(out.currentNumber));
  RewriteParameters(state);
}

void AdvanceOutCounter(BoxerState& state) {
  state.out.currentNumber = mailstore::AdvancedCounter(state.out.currentNumber);
  state.params.SetLine(kit::param::kOutCounter, kit::NumberText(state.out.currentNumber));
  RewriteParameters(state);
}

}  // namespace boxer
