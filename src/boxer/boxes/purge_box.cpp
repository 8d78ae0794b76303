#include "boxer/boxes/box_management.h"
#include "boxer/boxes/boxes.h"
#include "boxer/boxes/purged_mail_upkeep.h"
#include "boxer/error_handler.h"
#include "kit/screen.h"
#include "mailstore/attachment_files.h"
#include "mailstore/box_listing.h"
#include "mailstore/boxes.h"
#include "mailstore/display_name.h"
#include "mailstore/purged_mail.h"

namespace boxer {
namespace {

// Closes the message files the reader, the scans and printing may hold open.
void CloseMessageFiles(BoxerState& state) {
  state.reader.channel.reset();
  state.printer.reset();
  state.host.fs.CloseAll();
}

// Every file of the box goes to the purged mail, in one purge. Throws DosError at the first
// that cannot be kept; it and those after it stay in the box. A box whose files cannot be
// listed has none to keep, as the deletion of its files would find none.
void KeepBoxFiles(BoxerState& state, const std::string& box, const std::string& boxPath) {
  auto& host = state.host;
  std::vector<mailstore::BoxFile> files;
  try {
    files = mailstore::ListBoxFiles(host.fs, boxPath);
  } catch (const host::DosError&) {
    return;
  }
  mailstore::PurgeKeeper purge(host.fs, state.record.dataPath, host.clock.Date(),
                               host.clock.Time());
  for (const mailstore::BoxFile& file : files) purge.Keep(box, file.name);
}

}  // namespace

Screen PurgeBox(BoxerState& state) {
  auto& host = state.host;
  auto& d = host.display;
  int n = BoxList(state, "Enter number of box to Purge: ", 30);
  if (n == 0) return Screen::BoxMenu;
  const std::string box = state.scan.NameAt(n);
  const std::string boxPath = mailstore::BoxPath(state.record.dataPath, box);

  d.Clear();
  kit::PrintAt(host, 1, 1, "BOX NAME = " + mailstore::DisplayName(box), kit::BrightWhite,
               kit::Black);
  kit::PrintAt(host, 2, 1, "Are you sure you want to purge this BOX (Y/N)", kit::BrightWhite,
               kit::Black);
  const std::string answer = kit::WaitForKey(host);
  if (answer != "Y" && answer != "y") {
    d.Clear();
    return Screen::BoxMenu;
  }
  CloseMessageFiles(state);
  // The files go to the purged mail. One that cannot be kept is not deleted either: the purge
  // stops there, as one whose box cannot be removed.
  AtLocation(Location::RemoveBoxDirectory, [&] { KeepBoxFiles(state, box, boxPath); });
  ForgetOldPurgedMail(state);
  // Records that messages gone from the box left behind go, with their files.
  mailstore::SweepAttachments(host.fs, state.record.dataPath, boxPath);
  // IN.BOX, OUT.BOX and SENT.BOX are emptied but keep their directories.
  if (!mailstore::IsFixedBox(box))
    AtLocation(Location::RemoveBoxDirectory, [&] { host.fs.RmDir(boxPath); });
  kit::PrintAt(host, 3, 1, "Box has been purged.", kit::BrightWhite, kit::Black);
  d.Locate(4, 1);
  kit::WaitForSpaceBar(host, false);
  d.Clear();
  return Screen::BoxMenu;
}

}  // namespace boxer
