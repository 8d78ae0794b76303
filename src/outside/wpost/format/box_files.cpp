/*
 * Creates boxes and moves messages between them. A move tries a rename under one free name after
 * another and turns to copying only when the disks differ. Both ways draw on the same name
 * generator, so the copy goes on from the name the rename had reached.
 */
#include "outside/wpost/format/box_files.h"

#include <functional>

#include "host/files/dos_error.h"
#include "host/files/new_file.h"
#include "host/files/sync.h"
#include "mailstore/filing_names.h"

namespace wpost {

namespace {

// A copy of the file in the other box, under the first free name `next` gives.
std::string CopyIntoBox(host::DosFs& fs, const std::string& from, const std::string& toBox,
                        const std::string& first, const std::function<std::string()>& next) {
  host::NewFile copy(fs.HostDirectory(toBox));
  auto file = fs.Open(from, host::OpenMode::Input);
  std::string line;
  while (file->ReadLine(line)) copy.WriteLine(line);
  file->Close();
  copy.Sync();
  // The contents are written and synced once; a taken name costs only another Publish.
  for (std::string target = first;; target = next()) {
    if (target.empty()) throw host::DosError(host::dos::kFileExists, toBox + ": no free name");
    if (copy.Publish(target)) return target;
  }
}

}  // namespace

void EnsureBox(host::DosFs& fs, const std::string& boxPath) {
  if (!fs.IsDirectory(boxPath)) fs.MkDir(boxPath);
}

std::string MoveIntoBox(host::DosFs& fs, const std::string& fromBox, const std::string& name,
                        const std::string& toBox, std::set<std::string>& taken) {
  // A name offered stays in the caller's set even when the move fails, so that the next call
  // passes it over.
  auto next = [&] {
    std::string target = mailstore::FreeFilingName(taken, name);
    taken.insert(target);
    return target;
  };
  for (;;) {
    std::string target = next();
    if (target.empty()) throw host::DosError(host::dos::kFileExists, toBox + ": no free name");
    try {
      fs.Rename(fromBox + "\\" + name, toBox + "\\" + target);
    } catch (const host::DosError& e) {
      if (e.code == host::dos::kFileExists) continue;
      if (e.code != host::dos::kRenameAcrossDisks) throw;
      // The boxes lie on different file systems: a flushed copy first, then the original goes.
      target = CopyIntoBox(fs, fromBox + "\\" + name, toBox, target, next);
      fs.Kill(fromBox + "\\" + name);
      host::SyncDirectory(fs.HostPath(fromBox));
      return target;
    }
    // The box that gains the name is flushed first, so that the new entry is on disk before the
    // old one's removal is forced there.
    host::SyncDirectory(fs.HostPath(toBox));
    host::SyncDirectory(fs.HostPath(fromBox));
    return target;
  }
}

}  // namespace wpost
