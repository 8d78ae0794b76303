#include "outside/wpost/archive/import_record.h"

#include <glib.h>

#include <cctype>

#include "host/dos_error.h"

namespace wpost {

namespace {

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t at = 0;
  for (size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
    fields.push_back(line.substr(at, tab - at));
  fields.push_back(line.substr(at));
  return fields;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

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
                           const std::set<std::string>& files)
    : fs_(fs), path_(dataPath + "\\" + kImportRecordFile), box_(box) {
  try {
    if (!fs.Exists(path_)) return;
    auto file = fs.Open(path_, host::OpenMode::Input);
    std::string line;
    while (file->ReadLine(line)) {
      std::vector<std::string> fields = SplitTabs(line);
      if (fields.size() < 3 || fields[0] != box_ || !files.contains(Upper(fields[1]))) continue;
      for (size_t i = 2; i < fields.size(); ++i) keys_.insert(fields[i]);
    }
    file->Close();
  } catch (const host::DosError&) {
    keys_.clear();  // without the record a message may come twice, but none is lost
  }
}

bool ImportRecord::Has(const std::vector<std::string>& keys) const {
  for (const std::string& key : keys)
    if (keys_.contains(key)) return true;
  return false;
}

void ImportRecord::Add(const std::string& name, const std::vector<std::string>& keys) {
  std::string line = box_ + "\t" + name;
  for (const std::string& key : keys) line += "\t" + key;
  auto file = fs_.Open(path_, host::OpenMode::Append);
  file->WriteLine(line);
  file->Close();
  keys_.insert(keys.begin(), keys.end());
}

}  // namespace wpost
