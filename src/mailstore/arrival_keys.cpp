#include "mailstore/arrival_keys.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "host/files/dos_names.h"
#include "host/files/host_files.h"

namespace mailstore {

namespace {

// What ends a line a crash cut short before the next one is added: a key holds no TAB, so
// the line holds no key.
constexpr std::string_view kCutEnding = "\t\r\n";

// The host path of the keys file beside the record at recordPath and the record's name; an
// empty path when the record's directory is not there.
std::pair<std::string, std::string> KeysFileOf(host::DosFs& fs, std::string_view recordPath) {
  const size_t slash = recordPath.find_last_of("\\/");
  if (slash == std::string_view::npos) return {"", ""};
  const std::string directory(recordPath.substr(0, slash));
  std::string name(recordPath.substr(slash + 1));
  if (!fs.IsDirectory(directory)) return {"", name};
  return {fs.HostDirectory(directory) + "/" + std::string(kArrivedKeysFile), name};
}

// A key on its line: control characters (TAB and line ends among them) become blanks.
std::string Field(std::string_view key) {
  std::string field(key);
  for (char& c : field)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  return field;
}

// Calls `take(name, key)` for each whole line of the file's bytes that holds a key or says
// there is none, in the file's order: the last line end ends the last line that counts, and a
// key holding a TAB (a line a crash cut short) counts for nothing.
template <typename Take>
void ForEachKeyLine(std::string_view bytes, Take take) {
  for (size_t at = 0, end; (end = bytes.find('\n', at)) != std::string_view::npos; at = end + 1) {
    std::string_view line = bytes.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    const std::string_view value = line.substr(tab + 1);
    if (value.find('\t') == std::string_view::npos) take(line.substr(0, tab), value);
  }
}

}  // namespace

std::string ArrivedKeyOf(host::DosFs& fs, std::string_view recordPath) {
  const auto [file, recordName] = KeysFileOf(fs, recordPath);
  if (file.empty() || !host::HostFileExists(file)) return "";
  const std::string bytes = host::ReadFileBytes(file);
  const std::string& name = recordName;  // a lambda cannot take a structured binding (clang 14)
  std::string key;
  ForEachKeyLine(bytes, [&](std::string_view lineName, std::string_view value) {
    if (host::EqualsIgnoringCase(lineName, name)) key = value;
  });
  return key;
}

void CompactArrivedKeys(host::DosFs& fs, std::string_view recordDirectory) {
  if (!fs.IsDirectory(recordDirectory)) return;
  const std::string file =
      fs.HostDirectory(std::string(recordDirectory)) + "/" + std::string(kArrivedKeysFile);
  if (!host::HostFileExists(file)) return;
  const std::string bytes = host::ReadFileBytes(file);
  if (bytes.size() < kCompactArrivedKeysAbove) return;
  // The last key of each name, the names in the order they first came.
  std::vector<std::pair<std::string, std::string>> kept;
  std::unordered_map<std::string, size_t> placeOf;
  ForEachKeyLine(bytes, [&](std::string_view name, std::string_view value) {
    const auto [place, added] = placeOf.try_emplace(host::ToUpperAscii(name), kept.size());
    if (added)
      kept.emplace_back(name, value);
    else
      kept[place->second].second = value;
  });
  std::string compacted;
  for (const auto& [name, key] : kept)
    if (!key.empty()) compacted += name + "\t" + key + "\r\n";
  if (compacted.size() * 2 > bytes.size()) return;  // mostly keys still held: not worth it
  fs.WriteFileAtomically(std::string(recordDirectory) + "\\" + std::string(kArrivedKeysFile),
                         compacted, 0600);
}

void ForgetArrivedKey(host::DosFs& fs, std::string_view recordPath) {
  const auto [file, name] = KeysFileOf(fs, recordPath);
  if (file.empty()) return;
  host::AppendedLines keys;
  if (keys.Open(file, false, kCutEnding)) keys.Add(name + "\t");
}

void ArrivedKeys::Note(std::string_view name, std::string_view key) {
  if (file_.Unlinked()) file_.Close();  // removed meanwhile: made again
  if (!file_.IsOpen()) {
    if (key.empty() && missing_) return;
    missing_ =
        !file_.Open(hostDirectory_ + "/" + std::string(kArrivedKeysFile), !key.empty(), kCutEnding);
    if (missing_) return;
  }
  file_.Add(std::string(name) + "\t" + Field(key));
}

}  // namespace mailstore
