#include "outside/wpost/format/box_files.h"

#include "host/dos_error.h"
#include "host/sync.h"
#include "mailstore/filing_names.h"
#include "mailstore/out_names.h"

namespace wpost {

void EnsureBox(host::DosFs& fs, const std::string& boxPath) {
  if (!fs.IsDirectory(boxPath)) fs.MkDir(boxPath);
}

std::string FreeReceivedName(const std::set<std::string>& taken, std::string_view date) {
  // "MM-DD-YYYY" -> "MMDDYY"
  std::string day = date.size() >= 10
                        ? std::string(date.substr(0, 2)) + std::string(date.substr(3, 2)) +
                              std::string(date.substr(8, 2))
                        : std::string("000000");
  for (int prefix = 0; prefix <= 9; ++prefix) {
    std::string base = prefix == 0 ? "IN" + day : "I" + std::to_string(prefix) + day;
    for (int n = 1; n <= 999; ++n) {
      std::string name = base + "." + mailstore::ThreeDigits(n);
      if (!taken.count(name)) return name;
    }
  }
  return "";
}

namespace {

constexpr const char* kTemporaryName = ".WPOST.TMP";

// Writes the lines into a temporary file of the box, flushes it to the disk, renames it to the
// first name `next` gives that is free (never replacing a file) and flushes the box.
std::string WriteDurably(host::DosFs& fs, const std::string& boxPath,
                         const std::vector<std::string>& lines,
                         const std::function<std::string()>& next,
                         const std::function<void()>& flushed) {
  // A host path, because a DOS name cannot begin with "."; a leftover from a killed run is
  // simply written over.
  std::string boxHost = fs.HostPath(boxPath);
  std::string temporary = boxHost + "/" + kTemporaryName;
  try {
    auto file = fs.Open(temporary, host::OpenMode::Output);
    for (const std::string& line : lines) file->WriteLine(line);
    file->Close();
    host::SyncFile(temporary);
    if (flushed) flushed();
    for (;;) {
      std::string name = next();
      if (name.empty()) throw host::DosError(host::dos::kFileExists, boxPath + ": no free name");
      try {
        fs.Rename(temporary, boxPath + "\\" + name);
      } catch (const host::DosError& e) {
        if (e.code == host::dos::kFileExists) continue;  // made meanwhile by someone else
        throw;
      }
      host::SyncDirectory(boxHost);
      return name;
    }
  } catch (...) {
    if (fs.Exists(temporary)) {
      try {
        fs.Kill(temporary);
      } catch (const host::DosError&) {
        // It stays; no scan lists it, and the next write goes over it.
      }
    }
    throw;
  }
}

std::vector<std::string> ReadLines(host::DosFs& fs, const std::string& path) {
  auto file = fs.Open(path, host::OpenMode::Input);
  std::vector<std::string> lines;
  std::string line;
  while (file->ReadLine(line)) lines.push_back(line);
  file->Close();
  return lines;
}

}  // namespace

std::string WriteIntoBox(host::DosFs& fs, const std::string& boxPath,
                         const std::vector<std::string>& lines, std::set<std::string>& taken,
                         std::string_view date, const std::function<void()>& flushed) {
  auto next = [&] {
    std::string name = FreeReceivedName(taken, date);
    taken.insert(name);
    return name;
  };
  return WriteDurably(fs, boxPath, lines, next, flushed);
}

std::string MoveIntoBox(host::DosFs& fs, const std::string& fromBox, const std::string& name,
                        const std::string& toBox, std::set<std::string>& taken) {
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
      target = WriteDurably(fs, toBox, ReadLines(fs, fromBox + "\\" + name),
                            [&, first = true]() mutable {
                              if (first) {
                                first = false;
                                return target;
                              }
                              return next();
                            },
                            {});
      fs.Kill(fromBox + "\\" + name);
      host::SyncDirectory(fs.HostPath(fromBox));
      return target;
    }
    host::SyncDirectory(fs.HostPath(toBox));
    host::SyncDirectory(fs.HostPath(fromBox));
    return target;
  }
}

}  // namespace wpost
