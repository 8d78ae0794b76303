/*
 * Brings mail from an mbox file, a Maildir or a single mail file into one box and reports what
 * became of it. ImportArchive finds out which of the three it has, checks that the box may be used
 * and feeds the messages one by one to an Importer, which refuses, skips or stores them. The
 * Importer and the progress calls share the counts in the report. Trouble with one mail costs that
 * mail, while trouble with writing the box ends the import.
 */
#include "outside/wpost/archive/box_import.h"

#include <ctime>
#include <memory>
#include <optional>

#include "host/files/archive_paths.h"
#include "host/files/dos_error.h"
#include "host/files/host_files.h"
#include "host/files/read_only_file.h"
#include "mailstore/box_listing.h"
#include "mailstore/boxes.h"
#include "mailstore/count_text.h"
#include "outside/wpost/archive/import_record.h"
#include "outside/wpost/archive/mail_check.h"
#include "outside/wpost/archive/mbox_reader.h"
#include "outside/wpost/archive/thread_record.h"
#include "outside/wpost/format/header_block.h"
#include "outside/wpost/format/mail_links.h"
#include "outside/wpost/format/received_box.h"
#include "outside/wpost/session/transfer.h"
#include "outside/wpost/transport/failure_text.h"

namespace wpost {

namespace {

// The filing program lists this many boxes; one more would not be seen.
constexpr size_t kBoxesListed = 120;
// Refusals named one by one; past them they are counted.
constexpr size_t kRefusalsNamed = 50;

// A type of its own, so that ImportArchive can tell a box that cannot take mail from an archive
// that cannot be read. The text is a finished message for the report.
struct BoxWriteFailed {
  std::string text;
};

class Importer {
 public:
  Importer(host::DosFs& fs, const std::string& dataPath, const std::string& box,
           std::string_view date, ImportReport& report)
      : fs_(fs),
        dataPath_(dataPath),
        box_(box),
        boxPath_(mailstore::BoxPath(dataPath, box)),
        report_(report),
        receiving_(fs, dataPath, date, box),
        record_(fs, dataPath, box, receiving_.Taken()) {}

  // One message: refused, already there, or written into the box.
  void Take(const host::RandomReader& mail, const std::string& label, bool endsMidLine) {
    // Header, links and keys are read before the box is touched, so a mail that fails here leaves
    // nothing behind.
    std::string header;
    std::vector<std::string> keys;
    MailLinks links;
    try {
      header = ReadHeaderText(mail);
      if (std::string why = NotAMail(header, mail.Size()); !why.empty()) return Refuse(label, why);
      links = ReadMailLinks(header);
      // Comes after the links because the keys are made with the message ID found there.
      keys = MailKeys(mail, links.messageId);
    } catch (const host::DosError& e) {
      return Refuse(label, "it cannot be read: " + DescribeFailure(e).sentence);
    }
    // Tested before Receive, so a mail the record knows leaves the box as it is.
    if (record_.Has(keys)) {
      ++report_.counts.alreadyThere;
      return;
    }
    ReceivingBox::Received received;
    try {
      received = receiving_.Receive(mail);
    } catch (const host::DosError& e) {
      // Not a refusal: a box that cannot be written, on a full disk for instance, would fail the
      // following messages too, so the exception stops the whole import.
      throw BoxWriteFailed{label + " could not be written into " + box_ + ": " +
                           DescribeFailure(e).sentence};
    }
    // Counted as soon as the message is in the box; a failure to record its keys below does not
    // undo it.
    ++report_.counts.imported;
    KeepThreadRecord(fs_, dataPath_, boxPath_ + "\\" + received.name, links);
    try {
      record_.Add(received.name, keys);
    } catch (const host::DosError& e) {
      // The note is given once, however many messages fail to be recorded, while the import goes
      // on and tries the record again for the next one.
      if (!recordFailed_)
        report_.notes.push_back(std::string(kImportRecordFile) + " cannot be written (" +
                                DescribeFailure(e).sentence +
                                "): an import of the same mail again would bring it twice");
      recordFailed_ = true;
    }
    // The message is kept; the note just warns that its end may be missing.
    if (endsMidLine)
      report_.notes.push_back(label + " (" + received.name +
                              ") ends in the middle of a line: the file may have been cut "
                              "short, and the message is there as far as it goes");
  }

  void Refuse(const std::string& label, const std::string& why) {
    ++report_.counts.refused;
    // The first 50 reasons are kept and later ones just counted, so a large file of rubbish does
    // not fill the report.
    if (report_.refusals.size() < kRefusalsNamed) report_.refusals.push_back(label + ": " + why);
  }

  size_t Entries() const { return receiving_.Entries(); }

 private:
  host::DosFs& fs_;
  std::string dataPath_;
  std::string box_;
  std::string boxPath_;
  // Refers to the caller's report, which therefore has to outlive the importer.
  ImportReport& report_;
  // Must stay declared before record_: members are built in this order, and record_ is given
  // receiving_.Taken().
  ReceivingBox receiving_;
  ImportRecord record_;
  bool recordFailed_ = false;
};

// The counts are the ones the importer updates, so progress called after Take already includes the
// message just handled.
void ImportMbox(host::DosFs& fs, const std::string& dataPath, const host::RandomReader& file,
                Importer& importer, const ImportCounts& counts, const ImportProgress& progress) {
  MboxReader reader(file);
  // Each message is spooled on the disk it goes to, then imported from there.
  host::SpoolFile spool(fs.HostDirectory(dataPath));
  MboxMessage message;
  long long number = 0;
  for (;;) {
    // The reader hands a message over in pieces that are appended, so the previous one has to be
    // gone first.
    spool.Clear();
    if (!reader.Next([&](std::string_view bytes) { spool.Append(bytes); }, message)) break;
    // Refused and known messages are numbered as well, so the label tells the position in the
    // file.
    ++number;
    std::string label = "message " + mailstore::WithThousands(number);
    if (!message.fromLine.empty()) label += " (" + message.fromLine + ")";
    importer.Take(spool, label, message.endsMidLine);
    // Measured in bytes of the file, as the number of messages is not known before the end.
    if (progress) progress(reader.Offset(), file.Size(), counts);
  }
}

void ImportMaildir(const std::string& path, Importer& importer, const ImportCounts& counts,
                   const ImportProgress& progress) {
  const std::vector<host::FolderEntry> entries = host::MaildirEntries(path);
  long long done = 0;
  for (const host::FolderEntry& entry : entries) {
    ++done;
    // A link is refused by its own kind, without looking at what it points to.
    if (entry.kind == host::EntryKind::Link) {
      importer.Refuse(entry.name, "it is a symbolic link, which is not followed");
    } else if (entry.kind != host::EntryKind::File) {
      importer.Refuse(entry.name, "it is not a file");
    } else {
      std::optional<host::ReadOnlyFile> file;
      try {
        file.emplace(path + "/" + entry.name);
      } catch (const host::DosError& e) {
        importer.Refuse(entry.name, "it cannot be read: " + DescribeFailure(e).sentence);
      }
      // Outside the try, so that an error thrown by Take is not reported as this file being
      // unreadable. The optional is empty if opening failed, and that entry has been refused
      // already.
      if (file) importer.Take(*file, entry.name, false);
    }
    if (progress) progress(done, static_cast<long long>(entries.size()), counts);
  }
}

// Makes the box when it is missing, unless the filing program could not list one more.
void PrepareBox(host::DosFs& fs, const std::string& dataPath, const std::string& box) {
  // A box that is there takes mail whatever the number of boxes. A missing one passes with 119
  // listed and is turned away with 120.
  if (fs.IsDirectory(mailstore::BoxPath(dataPath, box))) return;
  if (mailstore::ListBoxes(fs, dataPath).size() >= kBoxesListed)
    throw BoxWriteFailed{"there are " + std::to_string(kBoxesListed) +
                         " boxes already, as many as the filing program lists; " + box +
                         " was not made"};
}

}  // namespace

std::string CountsText(const ImportCounts& counts) {
  return mailstore::WithThousands(counts.imported) + " imported, " +
         mailstore::WithThousands(counts.alreadyThere) + " already there, " +
         mailstore::WithThousands(counts.refused) + " refused";
}

ImportReport ImportArchive(host::DosFs& fs, const std::string& dataPath, const std::string& box,
                           const std::string& archivePath, std::string_view date,
                           const ImportProgress& progress) {
  ImportReport report;
  const host::EntryKind kind = host::KindOfEntry(archivePath);
  std::unique_ptr<host::ReadOnlyFile> file;
  try {
    if (kind == host::EntryKind::Missing) {
      report.failure = archivePath + " is not there";
      return report;
    }
    // Opened for a plain file alone; the null pointer later tells that the archive is a directory.
    if (kind == host::EntryKind::File) file = std::make_unique<host::ReadOnlyFile>(archivePath);
    // One of the two subdirectories is enough for a Maildir.
    if (kind == host::EntryKind::Directory &&
        host::KindOfEntry(archivePath + "/new") == host::EntryKind::Missing &&
        host::KindOfEntry(archivePath + "/cur") == host::EntryKind::Missing) {
      report.failure = archivePath + " is a directory but no Maildir (it has no new/ or cur/)";
      return report;
    }
    if (kind == host::EntryKind::Link || kind == host::EntryKind::Other) {
      report.failure = archivePath + " is no mbox file, Maildir or mail file";
      return report;
    }
  } catch (const host::DosError& e) {
    report.failure = archivePath + " cannot be read: " + DescribeFailure(e).sentence;
    return report;
  }
  // Declared outside the try, because the handlers and the lines after them need to know whether
  // it was made.
  std::unique_ptr<Importer> importer;
  try {
    PrepareBox(fs, dataPath, box);
    importer = std::make_unique<Importer>(fs, dataPath, box, date, report);
    if (!file) {
      ImportMaildir(archivePath, *importer, report.counts, progress);
    } else if (MboxReader::IsMbox(*file)) {
      ImportMbox(fs, dataPath, *file, *importer, report.counts, progress);
    } else {
      // A file that is not an mbox is taken as one mail; if it is none, Take refuses it.
      importer->Take(*file, host::BaseName(archivePath), false);
      if (progress) progress(1, 1, report.counts);
    }
  } catch (const BoxWriteFailed& failed) {
    report.failure = failed.text;
  } catch (const host::DosError& e) {
    // With an importer the box was ready, so the archive is named as the cause; without one, the
    // error came from preparing or opening the box.
    report.failure =
        (importer ? archivePath + " could not be read on: " : box + " cannot be made or read: ") +
        DescribeFailure(e).sentence;
  }
  // Done after a failure as well, since the messages stored before it are in the box.
  if (importer) report.entries = importer->Entries();
  if (report.entries > kEntriesListed)
    report.notes.push_back(box + " now holds " +
                           mailstore::WithThousands(static_cast<long long>(report.entries)) +
                           " messages; the filing program shows the newest " +
                           mailstore::WithThousands(static_cast<long long>(kEntriesListed)));
  return report;
}

}  // namespace wpost
