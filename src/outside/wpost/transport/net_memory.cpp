#include "outside/wpost/transport/net_memory.h"

#include "host/dos_error.h"

namespace wpost {

namespace {

// Tabs and line ends inside a field would break the line apart.
std::string Field(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return out;
}

}  // namespace

NetMemory::NetMemory(host::DosFs& fs, const std::string& dataPath)
    : fs_(fs), path_(dataPath + "\\" + kNetMemoryFile) {}

std::string NetMemory::Entry(std::string_view kind, std::string_view account,
                             std::string_view key) {
  return Field(kind) + "\t" + Field(account) + "\t" + Field(key);
}

void NetMemory::Load() {
  entries_.clear();
  if (!fs_.Exists(path_)) return;
  auto file = fs_.Open(path_, host::OpenMode::Input);
  std::string line;
  while (file->ReadLine(line))
    if (!line.empty()) entries_.insert(line);
  file->Close();
}

bool NetMemory::Has(std::string_view kind, std::string_view account, std::string_view key) const {
  return entries_.count(Entry(kind, account, key)) > 0;
}

std::set<std::string> NetMemory::Keys(std::string_view kind, std::string_view account) const {
  std::set<std::string> keys;
  const std::string prefix = Entry(kind, account, "");
  for (auto it = entries_.lower_bound(prefix);
       it != entries_.end() && it->compare(0, prefix.size(), prefix) == 0; ++it)
    keys.insert(it->substr(prefix.size()));
  return keys;
}

// A change that cannot be written is taken back, so that memory and file agree.
void NetMemory::Add(std::string_view kind, std::string_view account, std::string_view key) {
  std::string entry = Entry(kind, account, key);
  if (!entries_.insert(entry).second) return;
  try {
    Save();
  } catch (...) {
    entries_.erase(entry);
    throw;
  }
}

void NetMemory::Remove(std::string_view kind, std::string_view account, std::string_view key) {
  std::string entry = Entry(kind, account, key);
  if (!entries_.erase(entry)) return;
  try {
    Save();
  } catch (...) {
    entries_.insert(entry);
    throw;
  }
}

void NetMemory::KeepOnly(std::string_view kind, std::string_view account,
                         const std::set<std::string>& keep) {
  bool changed = false;
  for (const std::string& key : Keys(kind, account))
    if (!keep.count(key)) changed |= entries_.erase(Entry(kind, account, key)) > 0;
  if (changed) Save();
}

void NetMemory::Save() {
  std::string contents;
  for (const std::string& entry : entries_) contents += entry + "\r\n";
  fs_.WriteFileAtomically(path_, contents, 0600);
}

}  // namespace wpost
