/*
 * Asks for a box name and makes its directory under DataPath; a failing MkDir leaves through
 * AtLocation, so that the error trap shows the message and carries on at the box menu.
 */
#include "boxer/boxes/box_management.h"
#include "boxer/boxes/frames.h"
#include "boxer/error_handler.h"
#include "kit/fields.h"
#include "kit/screen.h"
#include "mailstore/boxes.h"

namespace boxer {

Screen CreateBox(BoxerState& state) {
  auto& host = state.host;
  kit::PrintAt(host, 20, 21, "Enter the name you wish to give this Box", kit::BrightWhite,
               kit::Black);
  DrawFrame(host, 21, 36, 23, 45, true, true);
  host.display.Locate(22, 37);
  // ShortEntry admits only digits, capitals and ":;<=>?@", so the name is a safe 8.3 name.
  const std::string name = kit::ShortEntry(host, 37, 8);
  // An empty entry and F10 both leave before the disk is touched.
  if (name.empty() || name == "F10") return Screen::BoxMenu;
  AtLocation(Location::CreateBox, [&] {
    host.fs.MkDir(mailstore::BoxPath(state.record.dataPath, mailstore::BoxDirectory(name)));
  });
  return Screen::BoxMenu;
}

}  // namespace boxer
