/*
 * Moves purged messages by rename into dated directories, lists them, puts them back, or deletes
 * them once they are old. A purge's date and time are read from its directory name alone: StampOf
 * builds the stamp in it and ParsePurgeName takes it apart, so the two must agree on the layout.
 * Attachments move after their message, and when they cannot, the message is renamed back.
 * Directories are tidied from the inside out, the box before its purge.
 */
#include "mailstore/purged_mail.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "mailstore/attachment_record.h"
#include "mailstore/filing_names.h"
#include "mailstore/message_files.h"

namespace mailstore {

namespace {

constexpr int kMaxPurgesPerSecond = 999;
constexpr int kNamesToTry = 1000;  // every renumbering of a name's last three digits

bool AllDigits(std::string_view text) {
  // Empty text does not count as digits, so a missing part fails the checks like a malformed one.
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// "19880115" from "01-15-1988", "103000" from "10:30:00".
std::string StampOf(std::string_view date, std::string_view time) {
  std::string stamp;
  if (date.size() == 10)
    stamp = std::string(date.substr(6, 4)) + std::string(date.substr(0, 2)) +
            std::string(date.substr(3, 2));
  if (time.size() == 8)
    stamp += "-" + std::string(time.substr(0, 2)) + std::string(time.substr(3, 2)) +
             std::string(time.substr(6, 2));
  // Eight digits, a dash and six digits make 15. The size test must come before substr(9), which
  // throws on a stamp shorter than 9. A purge with the zero stamp is still listed and can be
  // restored, but DayNumber refuses its month 00, so ForgetOldPurges passes it over.
  return AllDigits(stamp.substr(0, 8)) && stamp.size() == 15 && AllDigits(stamp.substr(9))
             ? stamp
             : "00000000-000000";
}

struct PurgeName {
  std::string date, time;
};

// "19880115-103000-1" -> "01-15-1988", "10:30:00"; nothing for any other name.
std::optional<PurgeName> ParsePurgeName(std::string_view name) {
  // The date is at 0 to 7, the time at 9 to 14 and the purge's number from 16 on, so 17 is the
  // shortest name. Testing the length first keeps the indexing inside the name.
  if (name.size() < 17 || name[8] != '-' || name[15] != '-' || !AllDigits(name.substr(0, 8)) ||
      !AllDigits(name.substr(9, 6)) || !AllDigits(name.substr(16)))
    return std::nullopt;
  const std::string s(name);
  return PurgeName{s.substr(4, 2) + "-" + s.substr(6, 2) + "-" + s.substr(0, 4),
                   s.substr(9, 2) + ":" + s.substr(11, 2) + ":" + s.substr(13, 2)};
}

// Days since 1970 of "MM-DD-YYYY", nothing for a text that names no day.
std::optional<long> DayNumber(std::string_view date) {
  using namespace std::chrono;
  // The digits are checked first because std::stoi throws on text without a number.
  if (date.size() != 10 || date[2] != '-' || date[5] != '-' || !AllDigits(date.substr(0, 2)) ||
      !AllDigits(date.substr(3, 2)) || !AllDigits(date.substr(6, 4)))
    return std::nullopt;
  const std::string s(date);
  const year_month_day day{year{std::stoi(s.substr(6, 4))},
                           month{static_cast<unsigned>(std::stoi(s.substr(0, 2)))},
                           std::chrono::day{static_cast<unsigned>(std::stoi(s.substr(3, 2)))}};
  // Must precede the conversion, which would carry "02-30-1988" over into March instead of
  // refusing it.
  if (!day.ok()) return std::nullopt;
  return static_cast<long>(sys_days{day}.time_since_epoch().count());
}

// The backslash is added in every case, so `a` is passed without one at its end.
std::string Join(std::string_view a, std::string_view b) {
  return std::string(a) + "\\" + std::string(b);
}

// The result is a list of its own, so callers can remove entries from the disk while going through
// it.
std::vector<host::NamedEntry> Directories(host::DosFs& fs, const std::string& path) {
  std::vector<host::NamedEntry> found = fs.ListEveryName(path);
  std::erase_if(found, [](const host::NamedEntry& e) { return !e.directory; });
  return found;
}

std::vector<host::NamedEntry> Files(host::DosFs& fs, const std::string& path) {
  std::vector<host::NamedEntry> found = fs.ListEveryName(path);
  std::erase_if(found, [](const host::NamedEntry& e) { return e.directory; });
  return found;
}

// Removes a directory that has become empty; one that still holds something stays.
void RemoveIfEmpty(host::DosFs& fs, const std::string& path) {
  // The error is swallowed because tidying up must not fail a restore or deletion already done.
  try {
    fs.RmDir(path);
  } catch (const host::DosError&) {
  }
}

// The record of a moved message's attachments goes after it; when it cannot, the message goes
// back where it was, so that it is never anywhere without them.
void MoveAttachmentsOrPutBack(host::DosFs& fs, std::string_view dataPath, const std::string& from,
                              const std::string& to) {
  try {
    MoveAttachments(fs, dataPath, from, to);
  } catch (const host::DosError&) {
    fs.Rename(to, from);
    throw;
  }
}

}  // namespace

std::string PurgedPath(std::string_view dataPath) {
  return Join(dataPath, kPurgedDirectory);
}

std::string KeptPath(std::string_view dataPath, const PurgedMessage& message) {
  return Join(Join(Join(PurgedPath(dataPath), message.purge), message.box), message.name);
}

// The stamp is fixed here, so the directory carries the time the keeper was made, not that of the
// first Keep.
PurgeKeeper::PurgeKeeper(host::DosFs& fs, std::string dataPath, std::string_view clockDate,
                         std::string_view clockTime)
    : fs_(fs), dataPath_(std::move(dataPath)), stamp_(StampOf(clockDate, clockTime)) {}

void PurgeKeeper::MakePurgeDirectory() {
  const std::string purged = PurgedPath(dataPath_);
  if (!fs_.IsDirectory(purged)) fs_.MkDir(purged);
  // Two purges in one second each get a directory of their own.
  for (int n = 1; n <= kMaxPurgesPerSecond; ++n) {
    const std::string candidate = Join(purged, stamp_ + "-" + std::to_string(n));
    if (fs_.Exists(candidate)) continue;
    fs_.MkDir(candidate);
    // Set only after MkDir has succeeded; a failure leaves it empty, and the next Keep tries
    // again.
    purgePath_ = candidate;
    return;
  }
  throw host::DosError(host::dos::kFileExists, purged + ": no purge name is free");
}

void PurgeKeeper::Keep(std::string_view box, std::string_view name) {
  // The file system's rename does not take wildcards, but a name holding one is no message.
  if (name.find_first_of("*?") != std::string_view::npos || name.empty())
    throw host::DosError(host::dos::kBadFileName, std::string(name));
  // A keeper never asked to keep anything therefore leaves no directory behind.
  if (purgePath_.empty()) MakePurgeDirectory();
  const std::string boxCopy = Join(purgePath_, box);
  if (!fs_.IsDirectory(boxCopy)) fs_.MkDir(boxCopy);
  // For example, IN.BOX\A.001 goes to PURGED\19880115-103000-1\IN.BOX\A.001, both under DataPath.
  const std::string from = Join(Join(dataPath_, box), name), to = Join(boxCopy, name);
  fs_.Rename(from, to);
  MoveAttachmentsOrPutBack(fs_, dataPath_, from, to);
}

std::vector<PurgedMessage> ListPurged(host::DosFs& fs, std::string_view dataPath) {
  const std::string purged = PurgedPath(dataPath);
  std::vector<PurgedMessage> messages;
  if (!fs.IsDirectory(purged)) return messages;
  std::vector<host::NamedEntry> purges = Directories(fs, purged);
  // The names sort by their date and time: the newest purge is the last.
  std::reverse(purges.begin(), purges.end());
  for (const host::NamedEntry& purge : purges) {
    const auto when = ParsePurgeName(purge.name);
    if (!when) continue;
    const std::string purgePath = Join(purged, purge.name);
    for (const host::NamedEntry& box : Directories(fs, purgePath))
      for (const host::NamedEntry& file : Files(fs, Join(purgePath, box.name)))
        messages.push_back({purge.name, when->date, when->time, box.name, file.name, file.size});
  }
  return messages;
}

int ForgetOldPurges(host::DosFs& fs, std::string_view dataPath, std::string_view today,
                    int keepDays) {
  const std::string purged = PurgedPath(dataPath);
  const std::optional<long> todayNumber = DayNumber(today);
  // Without a readable date for today no age can be worked out, so nothing is deleted.
  if (!todayNumber || !fs.IsDirectory(purged)) return 0;
  int forgotten = 0;
  for (const host::NamedEntry& purge : Directories(fs, purged)) {
    const auto when = ParsePurgeName(purge.name);
    const std::optional<long> day = when ? DayNumber(when->date) : std::nullopt;
    // A purge of 01-15-1988 is 16 days old on 01-31-1988: it stays with keepDays 16 and goes with
    // 15. A purge dated after today gives a negative age and stays unless keepDays is lower still.
    if (!day || *todayNumber - *day <= keepDays) continue;
    const std::string purgePath = Join(purged, purge.name);
    for (const host::NamedEntry& box : Directories(fs, purgePath)) {
      const std::string boxPath = Join(purgePath, box.name);
      for (const host::NamedEntry& file : Files(fs, boxPath)) {
        if (file.name.find_first_of("*?") != std::string::npos) continue;
        // Caught for each file, so one that cannot be deleted does not stop the others.
        try {
          DeleteMessage(fs, dataPath, Join(boxPath, file.name));
          ++forgotten;
        } catch (const host::DosError&) {
        }
      }
      RemoveIfEmpty(fs, boxPath);
    }
    RemoveIfEmpty(fs, purgePath);
  }
  return forgotten;
}

std::string RestorePurged(host::DosFs& fs, std::string_view dataPath,
                          const PurgedMessage& message) {
  const std::string purgePath = Join(PurgedPath(dataPath), message.purge);
  const std::string keptBox = Join(purgePath, message.box);
  const std::string boxPath = Join(dataPath, message.box);
  // Keep moves files only, but the box's directory may have been removed since.
  if (!fs.IsDirectory(boxPath)) fs.MkDir(boxPath);
  std::string name = message.name;
  for (int tried = 0;; ++tried) {
    // When the attachments cannot follow, the message is put back before the error arrives here,
    // so each new attempt starts again from the kept path.
    try {
      fs.Rename(KeptPath(dataPath, message), Join(boxPath, name));
      MoveAttachmentsOrPutBack(fs, dataPath, KeptPath(dataPath, message), Join(boxPath, name));
      break;
    } catch (const host::DosError& error) {
      // Only a taken name leads to another try, and the bound ends the loop after the message's
      // own name and 999 renumberings.
      if (error.code != host::dos::kFileExists || tried + 1 >= kNamesToTry) throw;
      name = NextFilingName(name);
    }
  }
  // The box directory goes first, since the purge directory cannot be empty while it is there.
  // Both stay while other messages are kept in them.
  RemoveIfEmpty(fs, keptBox);
  RemoveIfEmpty(fs, purgePath);
  return name;
}

}  // namespace mailstore
