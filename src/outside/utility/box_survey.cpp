#include "outside/utility/box_survey.h"

#include "host/dos_names.h"
#include "host/dosfs.h"

namespace utility {

namespace {

constexpr unsigned char kDirectoryAttribute = 0x10;
constexpr int kFound = 0;

struct Entry {
  host::DirFields fields;
  bool directory;
};

// The whole search at once: a search started inside another would end the outer one.
std::vector<Entry> Search(host::Host& host, const std::string& pattern) {
  std::vector<Entry> entries;
  host::FindResult found = host.fs.FindFirst(pattern);
  if (found.critical != 255) throw host::DosError(host::dos::kDiskNotReady, pattern);
  if (found.status == 3) throw host::DosError(host::dos::kPathNotFound, pattern);
  for (; found.status == kFound; found = host.fs.FindNext())
    entries.push_back(
        {host::DecodeDirRecord(found.record), (found.record[21] & kDirectoryAttribute) != 0});
  return entries;
}

bool IsOutName(const std::string& found) {
  const std::string name = host::ToUpperAscii(found);
  if (name.size() != 7 || name.compare(0, 4, "OUT.") != 0) return false;
  for (size_t i = 4; i < 7; ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

}  // namespace

std::vector<BoxSummary> SurveyBoxes(host::Host& host, const std::string& dataPath) {
  std::vector<BoxSummary> boxes;
  for (const Entry& e : Search(host, dataPath + "\\*.BOX"))
    if (e.directory) boxes.push_back({e.fields.name, 0, 0});
  for (BoxSummary& box : boxes) {
    for (const Entry& e : Search(host, dataPath + "\\" + box.name + "\\*.*")) {
      if (e.directory) continue;
      ++box.messages;
      box.bytes += e.fields.size;
    }
  }
  return boxes;
}

std::vector<std::string> EmptyOutBoxFiles(host::Host& host, const std::string& dataPath) {
  std::vector<std::string> names;
  for (const Entry& e : Search(host, dataPath + "\\OUT.BOX\\OUT.*"))
    if (!e.directory && e.fields.size == 0 && IsOutName(e.fields.name))
      names.push_back(e.fields.name);
  return names;
}

}  // namespace utility
