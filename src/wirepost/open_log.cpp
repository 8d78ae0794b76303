#include "wirepost/logs.h"

namespace wirepost {

std::string LogPath(const WirepostState& state, Log log) {
  return state.record.DataPath + (log == Log::Activity ? "\\WPOST.LOG" : "\\STATUS.LOG");
}

std::unique_ptr<host::DosFile> OpenLog(WirepostState& state, Log log, bool forPrinting) {
  auto& fs = state.host.fs;
  std::string path = LogPath(state, log);
  Location create = log == Log::Activity ? Location::CreateActivityLog
                    : forPrinting        ? Location::CreateStatusLogToPrint
                                         : Location::CreateStatusLogToShow;
  Location open =
      log == Log::Activity
          ? (forPrinting ? Location::OpenActivityLogToPrint : Location::OpenActivityLogToShow)
          : (forPrinting ? Location::OpenStatusLogToPrint : Location::OpenStatusLogToShow);
  fs.CloseAll();
  AtLocation(create, [&] { fs.Open(path, host::OpenMode::Update)->Close(); });
  return AtLocation(open, [&] { return fs.Open(path, host::OpenMode::Input); });
}

}  // namespace wirepost
