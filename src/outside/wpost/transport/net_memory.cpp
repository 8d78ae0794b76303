#include "outside/wpost/transport/net_memory.h"

#include <cctype>

#include "host/files/dos_error.h"
#include "host/files/sync.h"
#include "outside/wpost/transport/whole_lines.h"

namespace wpost {

namespace {

// Tabs and line ends inside a field would break the line apart.
std::string Field(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return out;
}

// "login@host:port" -> "login@host", as the account of an entry written with its port.
std::string WithoutPort(std::string_view account) {
  if (account.substr(0, 8) == "maildir:") return std::string(account);  // a path, not a server
  size_t at = account.rfind('@');
  size_t colon = account.rfind(':');
  if (at == std::string_view::npos || colon == std::string_view::npos || colon < at + 2)
    return std::string(account);
  std::string_view port = account.substr(colon + 1);
  if (port.empty() || port.find_first_not_of("0123456789") != std::string_view::npos)
    return std::string(account);
  return MailAccount(account.substr(0, at), account.substr(at + 1, colon - at - 1));
}

// An entry as read from the file, its account in today's form.
std::string Normalized(const std::string& line) {
  // A line with fewer than two tabs is kept as read, so the next Save writes it back unchanged.
  size_t first = line.find('\t');
  size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
  if (second == std::string::npos) return line;
  return line.substr(0, first + 1) + WithoutPort(line.substr(first + 1, second - first - 1)) +
         line.substr(second);
}

}  // namespace

std::string MailAccount(std::string_view login, std::string_view host) {
  std::string lower(host);
  // The cast matters because tolower is undefined for negative values, which a plain char above
  // 127 can have.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return std::string(login) + "@" + lower;
}

NetMemory::NetMemory(host::DosFs& fs, const std::string& dataPath)
    : fs_(fs), path_(dataPath + "\\" + kNetMemoryFile) {}

std::string NetMemory::Entry(std::string_view kind, std::string_view account,
                             std::string_view key) {
  return Field(kind) + "\t" + WithoutPort(Field(account)) + "\t" + Field(key);
}

void NetMemory::Load() {
  entries_.clear();
  there_ = false;
  unsaved_ = 0;
  const WholeLines whole = ReadWholeLines(fs_, path_);
  for (const std::string& line : whole.lines) entries_.insert(Normalized(line));
  // A file that does not end with a whole line is written anew at the next addition.
  there_ = whole.appendable;
}

bool NetMemory::Has(std::string_view kind, std::string_view account, std::string_view key) const {
  return entries_.count(Entry(kind, account, key)) > 0;
}

std::set<std::string> NetMemory::Keys(std::string_view kind, std::string_view account) const {
  std::set<std::string> keys;
  // With an empty key the entry is just the common start of those wanted. In the sorted set they
  // stand together from lower_bound on, so the loop can end at the first that differs. The closing
  // tab keeps "a@b" from matching "a@bc".
  const std::string prefix = Entry(kind, account, "");
  for (auto it = entries_.lower_bound(prefix);
       it != entries_.end() && it->compare(0, prefix.size(), prefix) == 0; ++it)
    keys.insert(it->substr(prefix.size()));
  return keys;
}

// An addition that cannot be written is taken back, so that memory and file agree.
void NetMemory::Add(std::string_view kind, std::string_view account, std::string_view key) {
  std::string entry = Entry(kind, account, key);
  if (!entries_.insert(entry).second) return;
  try {
    if (there_ && unsaved_ < kRemovalsWaiting)
      Append(entry);
    else
      Save();
  } catch (...) {
    entries_.erase(entry);
    there_ = false;  // it may end with part of the line: the next change writes it whole
    throw;
  }
}

void NetMemory::Remove(std::string_view kind, std::string_view account, std::string_view key) {
  if (entries_.erase(Entry(kind, account, key))) ++unsaved_;
}

void NetMemory::Flush() {
  if (unsaved_ > 0) Save();
}

void NetMemory::KeepOnly(std::string_view kind, std::string_view account,
                         const std::set<std::string>& keep) {
  bool changed = false;
  // Keys returns a set of its own, so erasing from entries_ does not disturb this loop. One Save
  // then serves all the removals.
  for (const std::string& key : Keys(kind, account))
    if (!keep.count(key)) changed |= entries_.erase(Entry(kind, account, key)) > 0;
  if (changed) Save();
}

void NetMemory::Save() {
  std::string contents;
  for (const std::string& entry : entries_) contents += entry + "\r\n";
  fs_.WriteFileAtomically(path_, contents, 0600);
  there_ = true;
  unsaved_ = 0;
}

void NetMemory::Append(const std::string& entry) {
  auto file = fs_.Open(path_, host::OpenMode::Append);
  file->Write(entry + "\r\n");
  file->Close();
  host::SyncFile(fs_.HostPath(path_));
}

}  // namespace wpost
