#include <cctype>

#include "boxer/boxes/box_management.h"
#include "boxer/boxes/boxes.h"
#include "boxer/error_handler.h"
#include "kit/screen.h"

namespace boxer {
namespace {

// The fixed boxes keep their directories; the host may spell them in small letters.
bool IsFixedBox(std::string name) {
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name == "IN.BOX" || name == "OUT.BOX" || name == "SENT.BOX";
}

// Closes the message files the reader, the scans and printing may hold open.
void CloseMessageFiles(BoxerState& state) {
  state.reader.channel.reset();
  state.printer.reset();
  state.host.fs.CloseAll();
}

}  // namespace

Screen PurgeBox(BoxerState& state) {
  auto& host = state.host;
  auto& d = host.display;
  int n = BoxList(state, "Enter number of box to Purge: ", 30);
  if (n == 0) return Screen::BoxMenu;
  const std::string box = state.scan.EntryNames[n];
  const std::string boxPath = state.record.DataPath + "\\" + box;

  d.Clear();
  kit::PrintAt(host, 1, 1, "BOX NAME = " + DisplayName(box), kit::kBrightWhite, kit::kBlack);
  kit::PrintAt(host, 2, 1, "Are you sure you want to purge this BOX (Y/N)", kit::kBrightWhite,
               kit::kBlack);
  const std::string answer = kit::WaitForKey(host);
  if (answer != "Y" && answer != "y") {
    d.Clear();
    return Screen::BoxMenu;
  }
  CloseMessageFiles(state);
  try {
    host.fs.Kill(boxPath + "\\*.*");
  } catch (const host::DosError&) {
    // An empty box has nothing to delete; the purge goes on with the directory.
  }
  if (!IsFixedBox(box)) AtLocation(Location::RemoveBoxDirectory, [&] { host.fs.RmDir(boxPath); });
  kit::PrintAt(host, 3, 1, "Box has been purged.", kit::kBrightWhite, kit::kBlack);
  d.Locate(4, 1);
  kit::WaitForSpaceBar(host, false);
  d.Clear();
  return Screen::BoxMenu;
}

}  // namespace boxer
