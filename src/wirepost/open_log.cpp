#include "wirepost/logs.h"

namespace wirepost {

std::string LogPath(const WirepostState& state, Log log) {
  return state.record.dataPath + (log == Log::Activity ? "\\WPOST.LOG" : "\\STATUS.LOG");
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
  // Only a missing log is created, so that showing or printing one needs no write access: a
  // log that is there but cannot be read fails at the read that follows.
  AtLocation(create, [&] {
    if (!fs.Exists(path)) fs.Open(path, host::OpenMode::Update)->Close();
  });
  return AtLocation(open, [&] { return fs.Open(path, host::OpenMode::Input); });
}

}  // namespace wirepost
