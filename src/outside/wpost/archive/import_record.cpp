/*
 * Remembers by digest which mails a box has taken in. MailKeys turns a mail into text keys, which
 * Has looks up and Add writes to the record file and then keeps in memory. The constructor loads
 * the keys of earlier imports from that file. In memory a key is a short binary value in one of
 * two arrays, and both must stay sorted because Holds searches them by halves.
 */
#include "outside/wpost/archive/import_record.h"

#include <glib.h>

#include <algorithm>

#include "host/files/dos_error.h"

namespace wpost {

namespace {

// Keys added before they are merged into the sorted many: an Add moves at most these.
constexpr size_t kRecentKeys = 2048;

// Gives at least one field, even for an empty line, and keeps empty fields: a TAB at the end
// yields an empty last one.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t at = 0;
  for (size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
    fields.push_back(line.substr(at, tab - at));
  fields.push_back(line.substr(at));
  return fields;
}

// Ends the checksum and frees it, so `sum` must not be used afterwards.
std::string Digest(GChecksum* sum, const char* kind) {
  std::string key = std::string(kind) + g_checksum_get_string(sum);
  g_checksum_free(sum);
  return key;
}

}  // namespace

std::vector<std::string> MailKeys(const host::RandomReader& mail, std::string_view messageId) {
  GChecksum* bytes = g_checksum_new(G_CHECKSUM_SHA256);
  std::string buffer(64 * 1024, '\0');
  for (long long at = 0; at < mail.Size();) {
    const size_t got = mail.ReadAt(at, buffer.data(), buffer.size());
    // A read that yields nothing ends the loop before Size() is reached, which would otherwise
    // never finish.
    if (got == 0) break;
    g_checksum_update(bytes, reinterpret_cast<const guchar*>(buffer.data()),
                      static_cast<gssize>(got));
    at += static_cast<long long>(got);
  }
  std::vector<std::string> keys{Digest(bytes, "bytes:")};
  if (!messageId.empty()) {
    GChecksum* id = g_checksum_new(G_CHECKSUM_SHA256);
    g_checksum_update(id, reinterpret_cast<const guchar*>(messageId.data()),
                      static_cast<gssize>(messageId.size()));
    keys.push_back(Digest(id, "id:"));
  }
  return keys;
}

ImportRecord::ImportRecord(host::DosFs& fs, const std::string& dataPath, const std::string& box,
                           const TakenNames& files)
    : fs_(fs), path_(dataPath + "\\" + kImportRecordFile), box_(box) {
  try {
    if (!fs.Exists(path_)) return;
    auto file = fs.Open(path_, host::OpenMode::Input);
    std::string line;
    while (file->ReadLine(line)) {
      std::vector<std::string> fields = SplitTabs(line);
      // A usable line has the box, the file name and at least one key.
      if (fields.size() < 3 || fields[0] != box_ || !files.Has(fields[1])) continue;
      for (size_t i = 2; i < fields.size(); ++i) held_.push_back(HeldOf(fields[i]));
    }
    file->Close();
  } catch (const host::DosError&) {
    held_.clear();  // without the record a message may come twice, but none is lost
  }
  std::sort(held_.begin(), held_.end());
  held_.erase(std::unique(held_.begin(), held_.end()), held_.end());
  held_.shrink_to_fit();
  recent_.reserve(kRecentKeys);
}

// The key's digest is hex after its kind ("bytes:", "id:"); the kind goes into the bits too.
ImportRecord::Held ImportRecord::HeldOf(const std::string& key) {
  Held held{};
  const size_t colon = key.find(':');
  // Two hex digits fill one byte, the high half first: "4f" makes 4, then 4 << 4 | 15, which is
  // 0x4f. 32 digits fill the 16 bytes, and a shorter digest leaves zeros at the end.
  for (size_t i = 0; i < 2 * held.size() && colon + 1 + i < key.size(); ++i) {
    const char c = key[colon + 1 + i];
    const int nibble = c >= 'a' ? c - 'a' + 10 : c >= 'A' ? c - 'A' + 10 : c - '0';
    held[i / 2] = static_cast<std::uint8_t>(held[i / 2] << 4 | (nibble & 15));
  }
  held[0] ^= static_cast<std::uint8_t>(key[0]);
  return held;
}

bool ImportRecord::Holds(const Held& held) const {
  return std::binary_search(held_.begin(), held_.end(), held) ||
         std::binary_search(recent_.begin(), recent_.end(), held);
}

// Adds a key unless either array has it, so no key is stored twice. Inserting at upper_bound keeps
// `recent_` sorted.
void ImportRecord::Keep(const Held& held) {
  if (Holds(held)) return;
  recent_.insert(std::upper_bound(recent_.begin(), recent_.end(), held), held);
  if (recent_.size() < kRecentKeys) return;
  // A quarter more room at a time rather than twice as much: the array is most of the memory
  // a long import takes.
  const size_t size = held_.size() + recent_.size();
  // With 8000 keys held and 2048 recent ones, `size` is 10048 and room is made for 12560. The
  // recent keys then go in at the end as a second sorted run, and the merge makes one of the two.
  if (held_.capacity() < size) held_.reserve(size + size / 4);
  const auto middle = held_.insert(held_.end(), recent_.begin(), recent_.end());
  std::inplace_merge(held_.begin(), middle, held_.end());
  recent_.clear();
}

// One key in common is enough, so a mail whose bytes have changed is still known by its
// Message-ID.
bool ImportRecord::Has(const std::vector<std::string>& keys) const {
  for (const std::string& key : keys)
    if (Holds(HeldOf(key))) return true;
  return false;
}

// The file is written first: when that throws, the keys are not remembered either, and memory
// holds nothing that the record lacks.
void ImportRecord::Add(const std::string& name, const std::vector<std::string>& keys) {
  std::string line = box_ + "\t" + name;
  for (const std::string& key : keys) line += "\t" + key;
  auto file = fs_.Open(path_, host::OpenMode::Append);
  file->WriteLine(line);
  file->Close();
  for (const std::string& key : keys) Keep(HeldOf(key));
}

}  // namespace wpost
