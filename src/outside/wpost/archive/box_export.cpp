/*
 * Writes the messages of a box one after another into a new file, which gets its name once it is
 * complete. For each message ReadStored gathers the lines, the file time, the thread links and the
 * attachments; ExportedMail and MboxrdEntry turn them into the entry that is appended. A message
 * that cannot be read is noted and passed over, while a failure of the output file ends the export
 * with a count of 0.
 */
#include "outside/wpost/archive/box_export.h"

#include <ctime>

#include "host/files/archive_paths.h"
#include "host/files/dos_error.h"
#include "host/files/host_files.h"
#include "host/files/new_file.h"
#include "mailstore/attachment_record.h"
#include "mailstore/box_listing.h"
#include "mailstore/boxes.h"
#include "mailstore/thread_links.h"
#include "outside/wpost/archive/export_mail.h"
#include "outside/wpost/format/mail_import.h"
#include "outside/wpost/transport/failure_text.h"

namespace wpost {

namespace {

// The file's time as the directory search gives it (local time).
std::time_t FileTimeOf(host::DosFs& fs, const std::string& path) {
  host::FindResult found = fs.FindFirst(path);
  // A time of 0 stands for a file the search does not find; the message is still exported.
  if (found.status != 0) return 0;
  const host::DirFields fields = host::DecodeDirRecord(found.record);
  std::tm tm{};
  tm.tm_year = fields.year;
  // The C library counts months from 0, so March, 3, becomes 2.
  tm.tm_mon = fields.month - 1;
  tm.tm_mday = fields.day;
  tm.tm_hour = fields.hour;
  tm.tm_min = fields.minute;
  tm.tm_sec = fields.second;
  // Lets mktime work out whether summer time applied on that day.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

bool IsKeptText(const mailstore::Attachment& part) {
  // The backslash makes the whole file name match, not just the end of a longer one.
  return part.name.empty() && part.file.ends_with(std::string("\\") + kKeptTextName);
}

// Everything wpost keeps of the message at `path`. Throws DosError.
StoredMessage ReadStored(host::DosFs& fs, const std::string& dataPath, const std::string& path) {
  StoredMessage message;
  auto file = fs.Open(path, host::OpenMode::Input);
  std::string line;
  while (file->ReadLine(line)) message.lines.push_back(line);
  file->Close();
  message.fileTime = FileTimeOf(fs, path);
  // Needs the lines read above, from which the message's key is made.
  message.links = mailstore::FindReceivedLinks(fs, dataPath, mailstore::MessageKey(message.lines));

  const StoredText stored = ReadStoredText(message.lines);
  for (const mailstore::Attachment& part : mailstore::ReadAttachments(fs, dataPath, path)) {
    const std::string dosPath = mailstore::AttachmentFilePath(dataPath, part);
    // A DosError from one attachment gives up the whole message, so it is not exported without
    // that part.
    std::string bytes = host::ReadFileBytes(fs.HostPath(dosPath));
    // Tested first: the file that holds the whole mail is known by its path, the kept text by its
    // name, and what is left is an ordinary attachment.
    if (stored.wholeMailPath && dosPath == *stored.wholeMailPath) {
      message.wholeMail = std::move(bytes);
    } else if (IsKeptText(part)) {
      message.keptText = std::move(bytes);
    } else {
      message.files.push_back({std::move(bytes), part.type, part.name, part.charset});
    }
  }
  return message;
}

}  // namespace

ExportReport ExportBox(host::DosFs& fs, const std::string& dataPath, const std::string& box,
                       const std::string& path, const ExportProgress& progress) {
  ExportReport report;
  // Spares the work when the name is taken already; Publish below still catches a file made in the
  // meantime.
  if (host::KindOfEntry(path) != host::EntryKind::Missing) {
    report.failure = path + " is there already; it is left as it is";
    return report;
  }
  const std::string boxPath = mailstore::BoxPath(dataPath, box);
  std::vector<mailstore::BoxFile> files;
  try {
    files = mailstore::ListBoxFiles(fs, boxPath);
  } catch (const host::DosError& e) {
    report.failure = box + " cannot be read: " + DescribeFailure(e).sentence;
    return report;
  }
  try {
    // Made in the target's own directory, as a link cannot cross file systems, and with 0600, so
    // that just the owner can read the mail.
    host::NewFile out(host::ParentDirectory(path), 0600);
    long long done = 0;
    for (const mailstore::BoxFile& file : files) {
      const std::string messagePath = boxPath + "\\" + file.name;
      std::string entry;
      try {
        StoredMessage message = ReadStored(fs, dataPath, messagePath);
        entry = MboxrdEntry(ExportedMail(message), message.fileTime);
      } catch (const host::DosError& e) {
        report.skipped.push_back(file.name + ": it cannot be read: " + DescribeFailure(e).sentence);
      }
      // Still empty if reading failed. Writing stays outside the inner try so that an output error
      // ends the export instead of passing for an unreadable message.
      if (!entry.empty()) {
        out.Write(entry);
        ++report.exported;
      }
      // Messages left out count as done too, so the progress reaches the total.
      if (progress) progress(++done, static_cast<long long>(files.size()));
    }
    // The contents must be on the disk before the name appears.
    out.Sync();
    if (!out.Publish(host::BaseName(path))) {
      report.failure = path + " was made meanwhile by another program; it is left as it is";
      report.exported = 0;
    }
  } catch (const host::DosError& e) {
    report.failure =
        path + " cannot be written: " + DescribeFailure(e).sentence + "; nothing of it was kept";
    report.exported = 0;
  }
  return report;
}

}  // namespace wpost
