/*
 * Turns one directory search into plain lists: the box directories under a data path, or the files
 * of one box. ListBoxes and ListBoxFiles pass the listing through RequireWhole before reading it,
 * so a failed search throws instead of passing for a short list. BoxFilesFound and TakenNames
 * leave that check out and work with the records the listing holds.
 */
#include "mailstore/box_listing.h"

#include "host/files/dos_names.h"
#include "mailstore/boxes.h"

namespace mailstore {

namespace {

constexpr int kNoCriticalError = 255;
constexpr int kPathNotFoundStatus = 3;

}  // namespace

std::vector<BoxFile> FilesOf(const DirListing& listing) {
  std::vector<BoxFile> files;
  for (const host::DirRecord& record : listing.records) {
    if (IsDirectory(record)) continue;
    host::DirFields fields = host::DecodeDirRecord(record);
    files.push_back({fields.name, fields.size});
  }
  return files;
}

void RequireWhole(const DirListing& listing, std::string_view pattern) {
  // The critical error is tested first, so it wins when both conditions hold. Status 2 (nothing
  // matched) passes, and the caller gets an empty list.
  if (listing.critical != kNoCriticalError)
    throw host::DosError(host::dos::kDiskNotReady, std::string(pattern));
  if (listing.status == kPathNotFoundStatus)
    throw host::DosError(host::dos::kPathNotFound, std::string(pattern));
}

std::vector<std::string> ListBoxes(host::DosFs& fs, std::string_view dataPath) {
  const std::string pattern = BoxesPattern(dataPath);
  DirListing listing = ListDirectory(fs, pattern);
  RequireWhole(listing, pattern);
  std::vector<std::string> boxes;
  // The pattern goes by name alone, so the directory attribute decides what counts as a box.
  for (const host::DirRecord& record : listing.records)
    if (IsDirectory(record)) boxes.push_back(host::DecodeDirRecord(record).name);
  return boxes;
}

std::vector<BoxFile> ListBoxFiles(host::DosFs& fs, std::string_view boxPath) {
  const std::string pattern = FilesPattern(boxPath);
  DirListing listing = ListDirectory(fs, pattern);
  RequireWhole(listing, pattern);
  return FilesOf(listing);
}

std::vector<BoxFile> BoxFilesFound(host::DosFs& fs, std::string_view boxPath) {
  return FilesOf(ListDirectory(fs, FilesPattern(boxPath)));
}

std::set<std::string> TakenNames(host::DosFs& fs, std::string_view boxPath) {
  // Capitals match the candidates of FreeFilingName, whose lookup in the set is case-sensitive.
  std::set<std::string> names;
  for (const BoxFile& file : BoxFilesFound(fs, boxPath))
    names.insert(host::ToUpperAscii(file.name));
  return names;
}

}  // namespace mailstore
