/*
 * Makes, fills, copies and deletes the folders that hold each message's attachment files, and uses
 * the message records to tell which files to delete. NewPartsFolder returns a folder name that the
 * caller passes to AddAttachmentFile for each file, and to RemoveEmptyPartsFolder in case none was
 * kept. Deletion starts from the record: DeleteAttachments reads and forgets it, then hands its
 * list to DeleteAttachmentFiles, and SweepAttachments does this for each record whose message is
 * missing. Nothing is remembered between calls; the directories are listed afresh.
 */
#include "mailstore/attachment_files.h"

#include <cstdio>
#include <set>

#include "host/files/dos_names.h"
#include "host/files/file_copy.h"
#include "host/files/file_type.h"
#include "mailstore/box_listing.h"
#include "mailstore/boxes.h"
#include "mailstore/dir_listing.h"
#include "mailstore/safe_names.h"

namespace mailstore {

namespace {

constexpr std::string_view kFolderPrefix = "ATT";
constexpr int kFolderNumbers = 100000;  // ATT00000 to ATT99999

// Zero-padded, so 7 gives "ATT00007": eight characters, which an 8.3 name can hold, for every
// number below kFolderNumbers.
std::string FolderName(int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%05d", number);
  return std::string(kFolderPrefix) + text;
}

// Every entry of a directory, in capitals; none when it is missing.
std::set<std::string> EntryNames(host::DosFs& fs, const std::string& directory) {
  // Capitals let a folder listed as "att00001" match the name FolderName makes.
  std::set<std::string> names;
  for (const host::DirRecord& record : ListDirectory(fs, directory + "\\*.*").records)
    names.insert(host::ToUpperAscii(host::DecodeDirRecord(record).name));
  return names;
}

std::string FolderOf(std::string_view file) {
  const size_t last = file.rfind('\\');
  return std::string(file.substr(0, last));
}

// Without a backslash rfind gives npos, and npos + 1 wraps to 0, so the whole text is the name.
std::string NameOf(std::string_view file) {
  return std::string(file.substr(file.rfind('\\') + 1));
}

}  // namespace

std::string PartsPath(std::string_view dataPath) {
  return std::string(dataPath) + "\\" + std::string(kPartsDirectory);
}

std::string NewPartsFolder(host::DosFs& fs, std::string_view dataPath) {
  const std::string parts = PartsPath(dataPath);
  if (!fs.IsDirectory(parts)) fs.MkDir(parts);
  const std::set<std::string> taken = EntryNames(fs, parts);
  // Gaps are filled: with ATT00001 and ATT00003 there, the result is ATT00002. ATT00000 is never
  // given out.
  for (int number = 1; number < kFolderNumbers; ++number) {
    const std::string name = FolderName(number);
    if (taken.count(name)) continue;
    const std::string path = parts + "\\" + name;
    if (fs.Exists(path)) continue;  // made meanwhile
    fs.MkDir(path);
    return name;
  }
  throw host::DosError(host::dos::kFileExists, parts + ": no free folder name");
}

AddedFile AddAttachmentFile(host::DosFs& fs, std::string_view dataPath, std::string_view folder,
                            const std::string& hostSource, std::string_view name,
                            const host::CopyBounds& bounds) {
  const std::string folderPath = PartsPath(dataPath) + "\\" + std::string(folder);
  std::set<std::string> taken = EntryNames(fs, folderPath);
  const std::string hostFolder = fs.HostPath(folderPath);
  for (;;) {
    const std::string safe = SafeFileName(name, "FILE", taken);
    host::CopyOutcome copied;
    try {
      copied = host::CopyRegularFileBounded(hostSource, hostFolder + "/" + safe, bounds);
    } catch (const host::DosError& e) {
      if (e.code != host::dos::kFileExists) throw;
      // Without this the next round would choose the same name and fail again without end.
      taken.insert(safe);  // made meanwhile
      continue;
    }
    if (copied.end != host::CopyEnd::Whole) return {std::nullopt, copied.end};
    Attachment attachment;
    // The record keeps the safe name as the file's place; the name the file came with goes
    // unchanged into `name`.
    attachment.file = std::string(kPartsDirectory) + "\\" + std::string(folder) + "\\" + safe;
    attachment.type = host::ContentTypeOf(hostFolder + "/" + safe);
    attachment.name = std::string(name);
    return {attachment, host::CopyEnd::Whole};
  }
}

void RemoveEmptyPartsFolder(host::DosFs& fs, std::string_view dataPath, std::string_view folder) {
  // An empty name would make the path point at PARTS itself.
  if (folder.empty()) return;
  const std::string path = PartsPath(dataPath) + "\\" + std::string(folder);
  try {
    if (fs.IsDirectory(path)) fs.RmDir(path);
  } catch (const host::DosError&) {
    // Not empty: it holds the message's files.
  }
}

std::vector<Attachment> CopyAttachments(host::DosFs& fs, std::string_view dataPath,
                                        const std::vector<Attachment>& attachments) {
  if (attachments.empty()) return {};
  const std::string folder = NewPartsFolder(fs, dataPath);
  const std::string hostFolder = fs.HostPath(PartsPath(dataPath) + "\\" + folder);
  std::vector<Attachment> copies;
  try {
    for (const Attachment& a : attachments) {
      // Type, name and charset carry over; only the place changes, as from
      // PARTS\ATT00001\REPORT.PDF to PARTS\ATT00002\REPORT.PDF.
      Attachment copy = a;
      copy.file = std::string(kPartsDirectory) + "\\" + folder + "\\" + NameOf(a.file);
      // The names come from one folder, so they are distinct in the new one too.
      host::CopyRegularFile(fs.HostPath(AttachmentFilePath(dataPath, a)),
                            hostFolder + "/" + NameOf(a.file));
      // Added only once its file is copied, so the clean-up below deletes finished copies alone.
      copies.push_back(std::move(copy));
    }
  } catch (const host::DosError&) {
    DeleteAttachmentFiles(fs, dataPath, copies);
    // When the first copy fails the list is empty and DeleteAttachmentFiles knows no folder, so
    // the new one is removed here. A failure here is swallowed so that the copy's own error
    // reaches the caller.
    try {
      fs.RmDir(PartsPath(dataPath) + "\\" + folder);
    } catch (const host::DosError&) {
    }
    throw;
  }
  return copies;
}

void DeleteAttachmentFiles(host::DosFs& fs, std::string_view dataPath,
                           const std::vector<Attachment>& attachments) {
  std::set<std::string> folders;
  for (const Attachment& a : attachments) {
    // A place outside PARTS is never deleted, whatever the list says.
    if (!IsPartsPlace(a.file)) continue;
    folders.insert(FolderOf(a.file));
    try {
      const std::string path = AttachmentFilePath(dataPath, a);
      if (fs.Exists(path)) fs.Kill(path);
    } catch (const host::DosError&) {
    }
  }
  // Folders wait until every file has been tried, since RmDir removes only an empty one; the set
  // tries each once.
  for (const std::string& folder : folders) {
    try {
      fs.RmDir(std::string(dataPath) + "\\" + folder);
    } catch (const host::DosError&) {
      // Not empty: files that could not be deleted, or another message's.
    }
  }
}

void DeleteAttachments(host::DosFs& fs, std::string_view dataPath, std::string_view messagePath) {
  std::vector<Attachment> attachments;
  try {
    // Read before forgetting, as the record is the only list of the files. With the record gone
    // first, an interruption leaves stray files, not a record naming missing ones.
    attachments = ReadAttachments(fs, dataPath, messagePath);
    ForgetAttachments(fs, dataPath, messagePath);
  } catch (const host::DosError&) {
    return;  // a record that cannot be read or removed keeps its files
  }
  DeleteAttachmentFiles(fs, dataPath, attachments);
}

void SweepAttachments(host::DosFs& fs, std::string_view dataPath, std::string_view boxPath) {
  // Given a box instead of a message, this yields its record directory: C:\MAIL\IN.BOX gives
  // C:\MAIL\ATTACHMENTS\IN.BOX.
  const std::string records = AttachmentRecordPath(dataPath, boxPath);
  if (records.empty() || !fs.IsDirectory(records)) return;
  // The listing is complete before the first deletion, which matters because forgetting the last
  // record can remove the directory too.
  for (const BoxFile& record : FilesOf(ListDirectory(fs, records + "\\*.*"))) {
    const std::string message = std::string(boxPath) + "\\" + record.name;
    if (!fs.Exists(message)) DeleteAttachments(fs, dataPath, message);
  }
}

}  // namespace mailstore
