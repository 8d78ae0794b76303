// The mail wpost has received from servers, by Message-ID, in DataPath\RECEIVED.IDS: one line
// per message, the login and the Message-ID separated by a tab, oldest first. A server's own
// record (its UIDs, its UIDLs) says nothing once WPOST.PAR line 9 names another protocol, host
// spelling or port for the same account; a Message-ID does, so a mail whose Message-ID is here
// for the login is not taken again. A mail without one is known by the server's record alone.
// Only the newest kReceivedIdsKept are kept. The new ones are added at the end of the file
// every kReceivedIdsSaveEvery messages and at the end of a step, and the file is written whole
// and atomically, with the newest kReceivedIdsKept only, once it holds a quarter more: what a
// crash loses of it (a line cut short has no line end and counts for nothing) is only a guard
// against mail that comes again after such a change.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>

#include "host/host.h"

namespace wpost {

inline constexpr const char* kReceivedIdsFile = "RECEIVED.IDS";
inline constexpr size_t kReceivedIdsKept = 50000;
inline constexpr int kReceivedIdsSaveEvery = 200;

class ReceivedIds {
 public:
  ReceivedIds(host::DosFs& fs, const std::string& dataPath, std::string login);

  // Reads the file; a missing file is an empty record. Throws DosError.
  void Load();
  // Whether a mail of this Message-ID came for the login before; never for an empty one.
  bool Has(std::string_view messageId) const;
  // Notes one more; the file is written now and then. Throws DosError.
  void Add(std::string_view messageId);
  // Writes what is not written yet. Throws DosError.
  void Save();

 private:
  std::string Entry(std::string_view messageId) const;

  host::DosFs& fs_;
  std::string path_;
  std::string login_;
  std::deque<std::string> order_;  // oldest first
  std::unordered_set<std::string> entries_;
  int unsaved_ = 0;          // the newest entries, not in the file yet
  size_t fileLines_ = 0;     // lines in the file
  bool appendable_ = false;  // the file is there and ends with a whole line
};

}  // namespace wpost
