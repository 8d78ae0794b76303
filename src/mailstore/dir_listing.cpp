#include "mailstore/dir_listing.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace mailstore {

namespace {

constexpr int kFound = 0;
constexpr int kNoCriticalError = 255;
constexpr int kNoMoreFiles = 18;
constexpr unsigned char kDirectoryAttribute = 0x10;
constexpr std::size_t kAttributeAt = 21, kSizeAt = 26, kNameAt = 30, kNameField = 13;

// A record names an entry to keep when its name field has a zero byte and does not begin
// with "." (the directory's own "." and "..").
bool Named(const host::DirRecord& record) {
  const unsigned char* field = record.data() + kNameAt;
  for (std::size_t i = 0; i < kNameField; ++i)
    if (field[i] == 0) return field[0] != '.';
  return false;
}

}  // namespace

DirListing ListDirectory(host::DosFs& fs, std::string_view pattern, std::size_t capacity,
                         host::SearchKeeps keeps) {
  DirListing listing;
  // The search itself keeps no more entries than the listing will (besides "." and ".."),
  // however many the directory holds.
  host::DosFs::FoundEntries found = fs.FindAll(pattern, capacity, keeps);
  listing.matching = found.matching;
  listing.critical = found.critical;
  listing.status = found.status;
  if (found.critical != kNoCriticalError || found.status != kFound) return listing;
  listing.records = std::move(found.records);
  std::erase_if(listing.records, [](const host::DirRecord& record) { return !Named(record); });
  if (listing.records.size() >= capacity) {
    listing.records.resize(capacity);
  } else {
    listing.status = kNoMoreFiles;
  }
  return listing;
}

bool IsDirectory(const host::DirRecord& record) {
  return (record[kAttributeAt] & kDirectoryAttribute) != 0;
}

std::string EntryRecord(const host::DirRecord& record) {
  EntryBytes out;
  AssignEntryRecord(out, record);
  return std::string(out.data(), out.size());
}

void AssignEntryRecord(EntryBytes& out, const host::DirRecord& record) {
  static_assert(kEntryRecordSize == 4 + std::tuple_size_v<host::DirRecord>);
  const char* bytes = reinterpret_cast<const char*>(record.data());
  std::copy_n(bytes + kSizeAt, 4, out.begin());
  std::copy_n(bytes, record.size(), out.begin() + 4);
}

host::DirFields DecodeEntryRecord(std::string_view entryRecord) {
  host::DirRecord record{};
  if (entryRecord.size() > 4)
    std::memcpy(record.data(), entryRecord.data() + 4,
                std::min(record.size(), entryRecord.size() - 4));
  return host::DecodeDirRecord(record);
}

}  // namespace mailstore
