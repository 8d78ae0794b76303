/*
 * Asks on row 25 and deletes the log on Y or y; any other key keeps it.
 */
#include <string>

#include "kit/keys.h"
#include "kit/screen.h"
#include "wirepost/logs.h"

namespace wirepost {

Screen PurgeLog(WirepostState& state, Log log) {
  auto& host = state.host;
  kit::PrintAt(host, 25, 16, "  ARE YOU SURE YOU WANT TO PURGE THE LOG (Y/N) ?   ",
               kit::BrightWhite, kit::Black);
  std::string key = kit::WaitForKey(host);
  if (kit::IsChar(key, 'Y') || kit::IsChar(key, 'y')) {
    // Closed first so that no open handle holds the log; OpenLog creates it again when it is next
    // wanted.
    host.fs.CloseAll();
    AtLocation(Location::PurgeLog, [&] { host.fs.Kill(LogPath(state, log)); });
  }
  host.display.Clear();
  return Screen::LogMenu;
}

}  // namespace wirepost
