/*
 * Takes the chain record handed to this process, decodes it, and ends the program when it is
 * missing or names no data path.
 */
#include "outside/common/handoff_check.h"

#include "host/process/programs.h"
#include "kit/program.h"

namespace outside {

std::optional<kit::HandoffRecord> ReceiveHandoff() {
  auto text = host::TakeChainRecord();
  if (!text) return std::nullopt;
  return kit::DecodeChainRecord(*text);
}

void RefuseStart(host::Host& host) {
  host.display.Print("ILLEGAL ACCESS", true);
  throw kit::EndProgram{1};
}

kit::HandoffRecord RequireDataPath(host::Host& host,
                                   const std::optional<kit::HandoffRecord>& record) {
  // RefuseStart never returns, so `record` holds a value below.
  if (!record || record->dataPath.empty()) RefuseStart(host);
  return *record;
}

}  // namespace outside
