#include "outside/wpost/format/received_box.h"

#include <memory>
#include <set>

#include "host/files/dos_error.h"
#include "host/files/new_file.h"
#include "mailstore/attachment_record.h"
#include "mailstore/boxes.h"
#include "outside/wpost/format/box_files.h"
#include "outside/wpost/format/part_names.h"

namespace wpost {

namespace {

constexpr int kNamesTried = 100;  // names taken meanwhile, by a program that holds no lock

struct NameTaken {};

// Every entry of a directory (files and directories) noted in `taken`; how many there are.
size_t NoteEntries(host::DosFs& fs, const std::string& dir, TakenNames& taken) {
  size_t entries = 0;
  for (host::FindResult found = fs.FindFirst(dir + "\\*.*"); found.status == 0;
       found = fs.FindNext()) {
    if (found.record[30] == '.') continue;  // "." and ".."
    taken.Add(host::DecodeDirRecord(found.record).name);
    ++entries;
  }
  return entries;
}

class PartWriter : public PartFile {
 public:
  explicit PartWriter(host::NewFile& file) : file_(file) {}
  void Write(std::string_view bytes) override { file_.Write(bytes); }

 private:
  host::NewFile& file_;
};

// The box file and the parts of one message until the box file has its name; dropped
// without that, it leaves nothing behind.
class MessageFiles : public ImportSink {
 public:
  MessageFiles(host::DosFs& fs, const std::string& dataPath, const std::string& inBoxHost,
               std::string& partsHost, const std::string& name)
      : fs_(fs), dataPath_(dataPath), inBoxHost_(inBoxHost), partsHost_(partsHost), name_(name) {}
  ~MessageFiles() override {
    if (!named_ && !folderHost_.empty()) host::RemoveNewDirectory(folderHost_, made_);
  }

  // The box file is opened with its first line, once the envelope is read (so that a failure
  // can say which mail it was).
  void Line(std::string_view line) override {
    if (!box_) box_ = std::make_unique<host::NewFile>(inBoxHost_);
    box_->WriteLine(line);
  }

  std::string SavePart(std::string_view name, std::string_view fallback,
                       const std::function<void(PartFile&)>& write) override {
    if (folderHost_.empty()) MakeFolder();
    host::NewFile file(folderHost_);
    PartWriter writer(file);
    write(writer);
    file.Sync();
    std::string safe = SafePartName(name, fallback, taken_);
    while (!file.Publish(safe)) {  // never over a file that is there
      taken_.insert(safe);
      safe = SafePartName(name, fallback, taken_);
    }
    taken_.insert(safe);
    made_.push_back(safe);
    return dataPath_ + "\\" + kPartsDir + "\\" + name_ + "\\" + safe;
  }

  // Flushes the box file and gives it its name; false when the name was taken meanwhile.
  bool Name(const std::function<void()>& flushed, long long modified) {
    if (modified >= 0) box_->SetModified(modified);
    box_->Sync();
    if (flushed) flushed();
    named_ = box_->Publish(name_);
    return named_;
  }

 private:
  void MakeFolder() {
    if (partsHost_.empty()) {
      const std::string dosParts = dataPath_ + "\\" + kPartsDir;
      if (!fs_.IsDirectory(dosParts)) fs_.MkDir(dosParts);
      partsHost_ = fs_.HostDirectory(dosParts);
    }
    if (!host::MakeNewDirectory(partsHost_ + "/" + name_)) throw NameTaken{};
    folderHost_ = partsHost_ + "/" + name_;
  }

  host::DosFs& fs_;
  const std::string& dataPath_;
  const std::string& inBoxHost_;
  std::string& partsHost_;
  std::string name_;
  std::unique_ptr<host::NewFile> box_;
  std::string folderHost_;
  std::set<std::string> taken_;
  std::vector<std::string> made_;
  bool named_ = false;
};

// The record of the parts kept: each part's place under the data directory, its type, the
// name the mail gave it and, of a text, its charset.
std::vector<mailstore::Attachment> PartsRecord(const std::string& dataPath,
                                               const std::vector<SavedPart>& saved) {
  std::vector<mailstore::Attachment> record;
  const std::string prefix = dataPath + "\\";
  for (const SavedPart& part : saved)
    if (part.path.starts_with(prefix))
      record.push_back({part.path.substr(prefix.size()), part.type, part.fileName, part.charset});
  return record;
}

}  // namespace

ReceivingBox::ReceivingBox(host::DosFs& fs, const std::string& dataPath, std::string_view date,
                           std::string_view box)
    : fs_(fs),
      dataPath_(dataPath),
      box_(box),
      names_(date),
      records_(fs, dataPath, mailstore::BoxPath(dataPath, box_)) {
  const std::string inBox = mailstore::BoxPath(dataPath, box_);
  EnsureBox(fs, inBox);
  inBoxHost_ = fs.HostDirectory(inBox);
  inBoxEntries_ = NoteEntries(fs, inBox, taken_);
  const std::string records =
      mailstore::AttachmentRecordPath(dataPath, mailstore::MessagePath(dataPath, box_, "NAME"));
  partsRecords_ = fs.IsDirectory(records.substr(0, records.rfind('\\')));
  const std::string parts = dataPath + "\\" + kPartsDir;
  if (fs.IsDirectory(parts)) {
    partsHost_ = fs.HostDirectory(parts);
    NoteEntries(fs, parts, taken_);
  }
}

ReceivingBox::Received ReceivingBox::Receive(const host::RandomReader& mail,
                                             const std::function<void()>& flushed,
                                             std::string_view linksKey, long long modified) {
  for (int tried = 0; tried < kNamesTried; ++tried) {
    std::string name = names_.Next(taken_);
    try {
      MessageFiles files(fs_, dataPath_, inBoxHost_, partsHost_, name);
      ImportMail(mail, files, attempted_);
      ++inBoxEntries_;  // this message, or the one that took its name meanwhile
      // The record of its parts and its key is there before the message has its name, so that
      // it is never seen without it (and replaces one a former message of the name left).
      const std::string message = mailstore::MessagePath(dataPath_, box_, name);
      const std::vector<mailstore::Attachment> record = PartsRecord(dataPath_, attempted_.saved);
      // Without records of the box's messages there is none a former message of the name left.
      const bool kept = !record.empty() || !linksKey.empty();
      if (kept || partsRecords_) {
        records_.Write(name, record, linksKey);
        partsRecords_ |= kept;
      }
      if (files.Name(flushed, modified)) return {name, attempted_};
      if (partsRecords_) mailstore::ForgetAttachments(fs_, dataPath_, message);
    } catch (const NameTaken&) {
      // Its parts folder is there already: the next name.
    }
  }
  throw host::DosError(host::dos::kFileExists, inBoxHost_ + ": no free name");
}

}  // namespace wpost
