// The safety net under purging: a purged message leaves its box but is kept, for a number of
// days, in DataPath\PURGED, where no box list or scan looks. Each purge (one message, or a
// whole box) gets a directory of its own there, named by its date and time
// ("19880115-103000-1", a name the directory search never lists), with the box's directory
// name inside it and the message files under that, so that a file can go back where it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/files/dosfs.h"

namespace mailstore {

inline constexpr std::string_view kPurgedDirectory = "PURGED";

// DataPath + "\PURGED".
std::string PurgedPath(std::string_view dataPath);

struct PurgedMessage {
  std::string purge;  // the directory of its purge, "19880115-103000-1"
  std::string date;   // the purge's date, "01-15-1988"
  std::string time;   // and time, "10:30:00"
  std::string box;    // the box it was purged from, "IN.BOX"
  std::string name;   // its name there
  unsigned long long size = 0;
};

// Where a purged message is kept: PURGED\<purge>\<box>\<name> under DataPath.
std::string KeptPath(std::string_view dataPath, const PurgedMessage& message);

// One purge in progress: the messages it keeps go into one directory, made when the first
// one comes.
class PurgeKeeper {
 public:
  // clockDate and clockTime as the clock gives them ("01-15-1988", "10:30:00").
  PurgeKeeper(host::DosFs& fs, std::string dataPath, std::string_view clockDate,
              std::string_view clockTime);
  // Moves DataPath\box\name into the purge's directory. Throws DosError when it cannot be kept;
  // the message is then still in its box.
  void Keep(std::string_view box, std::string_view name);

 private:
  void MakePurgeDirectory();
  host::DosFs& fs_;
  std::string dataPath_;
  std::string stamp_;      // "19880115-103000"
  std::string purgePath_;  // empty until the first message is kept
};

// Every message kept, the newest purge first and within a purge by box and name. Directories
// of PURGED that are no purge's are left out; a missing PURGED holds nothing. Throws DosError
// when PURGED cannot be read.
std::vector<PurgedMessage> ListPurged(host::DosFs& fs, std::string_view dataPath);

// Deletes for good the purges made more than keepDays days before today ("MM-DD-YYYY"), and
// returns how many messages went. A file that cannot be deleted stays, to be tried again.
int ForgetOldPurges(host::DosFs& fs, std::string_view dataPath, std::string_view today,
                    int keepDays);

// Brings the message back into its box (made again when the purge of the box removed it),
// under its own name or, when that is taken, the next free one of its renumberings as filing
// makes them (NextFilingName): no file is ever replaced. Returns the name it has in the box. Throws
// DosError, the message then staying kept.
std::string RestorePurged(host::DosFs& fs, std::string_view dataPath, const PurgedMessage& message);

}  // namespace mailstore
