// What wpost remembers of the mail on servers, in DataPath\WPOSTNET.UID: the UIDLs of the
// POP3 messages already in IN.BOX (so that none is fetched twice), and the IMAP messages
// whose fetch has begun but which are not in IN.BOX yet (the server flags a message seen as
// it sends it, so these are fetched again even though they are no longer unseen).
// One line per entry: kind, account ("login@host") and key, separated by tabs. A new entry is
// added at the end of the file and flushed (a line cut short by a crash has no line end and
// counts for nothing); removals are written, the file whole and atomically, by Flush or once
// kRemovalsWaiting of them wait: one lost only has its message fetched again. An account is
// its login and host alone, so that a change of scheme or port (pop3s://host to pop3://host)
// is the same account; entries written with a port, as earlier versions did, are read as the
// account without it.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace wpost {

inline constexpr const char* kNetMemoryFile = "WPOSTNET.UID";
inline constexpr const char* kPop3Fetched = "POP3";  // key: the UIDL
inline constexpr const char* kImapOwed = "IMAP";     // key: UIDVALIDITY "/" UID
// Mail that could not be received (too large, unreadable) and is left where it is, so that it
// is not fetched again every session: key as the source names its mail.
inline constexpr const char* kRefused = "REFUSED";
// Removals that wait to be written at most.
inline constexpr int kRemovalsWaiting = 100;

// The account a server's mail is remembered by: "login@host", the host in small letters.
std::string MailAccount(std::string_view login, std::string_view host);

class NetMemory {
 public:
  NetMemory(host::DosFs& fs, const std::string& dataPath);

  // Reads the file; a missing file is an empty memory. Throws DosError.
  void Load();

  bool Has(std::string_view kind, std::string_view account, std::string_view key) const;
  std::set<std::string> Keys(std::string_view kind, std::string_view account) const;

  // Written to the disk before it returns. Throws DosError.
  void Add(std::string_view kind, std::string_view account, std::string_view key);
  // Written by Flush, or with the first addition once kRemovalsWaiting wait.
  void Remove(std::string_view kind, std::string_view account, std::string_view key);
  // Forgets the account's keys of that kind that are not in `keep`, written before it
  // returns. Throws DosError.
  void KeepOnly(std::string_view kind, std::string_view account, const std::set<std::string>& keep);
  // Writes the removals not written yet. Throws DosError.
  void Flush();

 private:
  static std::string Entry(std::string_view kind, std::string_view account, std::string_view key);
  void Save();
  void Append(const std::string& entry);

  host::DosFs& fs_;
  std::string path_;
  std::set<std::string> entries_;
  bool there_ = false;  // the file is there as last read or written, so it can be added to
  int unsaved_ = 0;     // removals not yet written
};

}  // namespace wpost
