#include "boxer/messages/editor_handoff.h"

#include <algorithm>

#include "kit/handoff.h"
#include "kit/params.h"

namespace boxer {

void SaveReaderPosition(BoxerState& state) {
  auto& record = state.record;
  const auto& names = state.scan.Names();
  const int count = std::clamp(state.scan.entryCount, 0, static_cast<int>(names.size()));
  record.messageNumber = kit::NumberText(state.reader.n);
  record.messageCount = kit::NumberText(count);
  record.messageList.assign(names.begin(), names.begin() + count);
}

void RestoreReaderPosition(BoxerState& state) {
  const auto& record = state.record;
  const int carried = std::min(static_cast<int>(record.messageList.size()), kMaxEntries);
  // Only names that came back can be shown.
  const int count =
      static_cast<int>(std::clamp<long>(kit::LeadingNumber(record.messageCount), 0, carried));
  state.scan.ClearEntries();
  for (int i = 0; i < count; ++i) state.scan.KeepEntry(record.messageList[i]);
  state.reader.n =
      static_cast<int>(std::clamp<long>(kit::LeadingNumber(record.messageNumber), 0, kMaxEntries));
}

void ChainToEditor(BoxerState& state, Location location) {
  try {
    kit::ChainTo(state.host, state.record, "EDITOR");
  } catch (const host::DosError& e) {
    throw GoTo{ErrorHandler(state, e.code, location)};
  }
  // A start that returns did not happen; the trap reports it as a start failure.
  throw GoTo{ErrorHandler(state, host::dos::kFileNotFound, location)};
}

}  // namespace boxer
