#include "mailstore/attachment_record.h"

#include "host/files/dos_names.h"
#include "host/files/host_files.h"
#include "mailstore/arrival_keys.h"

namespace mailstore {

namespace {

constexpr char kSeparator = '\t';
constexpr std::string_view kLinksField = "LINKS";
constexpr std::string_view kUnknownType = "application/octet-stream";
// The characters a MIME token may not hold, besides controls and blanks.
constexpr std::string_view kTokenSpecials = "()<>@,;:\\\"/[]?= \t";

// The directory part of a path ("C:\MAIL\IN.BOX" of "C:\MAIL\IN.BOX\MSG1") and the name.
std::pair<std::string, std::string> SplitPath(std::string_view path) {
  const size_t slash = path.find_last_of("\\/");
  // The empty directory returned here is also what ends the recursion of MakeDirectories.
  if (slash == std::string_view::npos) return {"", std::string(path)};
  return {std::string(path.substr(0, slash)), std::string(path.substr(slash + 1))};
}

// A name with a wildcard could stand for several files, so it does not count as one.
bool IsPlainName(std::string_view name) {
  return host::IsValidNewName(name) && !host::HasWildcards(name);
}

// "type/subtype" of the characters a MIME token may hold, in lower case; else the unknown type.
std::string CleanType(std::string_view type) {
  const size_t slash = type.find('/');
  bool good = slash != std::string_view::npos && slash > 0 && slash + 1 < type.size();
  std::string out;
  for (size_t i = 0; good && i < type.size(); ++i) {
    const auto c = static_cast<unsigned char>(type[i]);
    if (i == slash) {
      out += '/';
      continue;
    }
    good = c > 32 && c < 127 && kTokenSpecials.find(static_cast<char>(c)) == std::string_view::npos;
    out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return good ? out : std::string(kUnknownType);
}

// A charset name as MIME spells one (a token), in lower case; else none.
std::string CleanCharset(std::string_view charset) {
  std::string out;
  for (const char c : charset) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 32 || u >= 127 || kTokenSpecials.find(c) != std::string_view::npos) return "";
    out += static_cast<char>(u >= 'A' && u <= 'Z' ? u - 'A' + 'a' : u);
  }
  return out.size() <= 64 ? out : "";
}

// A name on one line of the record: control characters (the separator and line ends among
// them) become blanks.
std::string CleanName(std::string_view name) {
  std::string out(name);
  // The cast matters where char is signed: the bytes of a UTF-8 letter would be negative there,
  // count as below 32 and be blanked.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  return out;
}

// The result tells the callers whether a record went, and so whether directories may have become
// empty.
bool RemoveIfThere(host::DosFs& fs, const std::string& path) {
  if (!fs.Exists(path)) return false;
  fs.Kill(path);
  return true;
}

std::string RecordRoot(std::string_view dataPath) {
  return std::string(dataPath) + "\\" + std::string(kRecordDirectory);
}

// Whether `path` lies below `directory` (DOS paths, either case).
bool Below(std::string_view path, const std::string& directory) {
  // The length test comes first, so that reading the character after the directory stays in range,
  // and it asks for at least one character beyond the separator. The separator test keeps
  // "C:\MAILOLD\X" from lying below "C:\MAIL": the character at index 7 is "O".
  return path.size() > directory.size() + 1 &&
         host::EqualsIgnoringCase(path.substr(0, directory.size()), directory) &&
         (path[directory.size()] == '\\' || path[directory.size()] == '/');
}

// The directories of a record's path, made where they are missing.
void MakeDirectories(host::DosFs& fs, const std::string& directory) {
  if (directory.empty() || fs.IsDirectory(directory)) return;
  // Parents are made first; the climb stops at the first directory that exists.
  MakeDirectories(fs, SplitPath(directory).first);
  fs.MkDir(directory);
}

// The directories below ATTACHMENTS that the removal of a record left empty go, so that a
// record of a box or a purge that is gone leaves nothing; the first that holds something (or
// cannot be removed) stays, and so does everything outside ATTACHMENTS.
void RemoveEmptyDirectories(host::DosFs& fs, std::string_view dataPath, std::string directory) {
  const std::string root = RecordRoot(dataPath);
  // Below is false for ATTACHMENTS itself, so the climb ends there and that directory stays. A
  // directory outside it does not enter the loop at all, which lets callers pass the directory of
  // a work file.
  while (Below(directory, root)) {
    try {
      fs.RmDir(directory);
    } catch (const host::DosError&) {
      return;
    }
    directory = SplitPath(directory).first;
  }
}

// The record's lines as they stand, none when it is missing.
std::vector<std::string> ReadRecordLines(host::DosFs& fs, std::string_view recordPath) {
  std::vector<std::string> lines;
  if (!fs.Exists(recordPath)) return lines;
  auto file = fs.Open(recordPath, host::OpenMode::Input);
  std::string line;
  while (file->ReadLine(line)) lines.push_back(line);
  file->Close();
  return lines;
}

}  // namespace

std::string AttachmentRecordPath(std::string_view dataPath, std::string_view messagePath) {
  if (!Below(messagePath, std::string(dataPath))) return "";
  // The rest of the path brings its own separator: with "C:\MAIL", the message
  // "C:\MAIL\IN.BOX\MSG1" leaves "\IN.BOX\MSG1", giving "C:\MAIL\ATTACHMENTS\IN.BOX\MSG1".
  return RecordRoot(dataPath) + std::string(messagePath.substr(dataPath.size()));
}

std::string AttachmentFilePath(std::string_view dataPath, const Attachment& attachment) {
  return std::string(dataPath) + "\\" + attachment.file;
}

bool IsPartsPlace(std::string_view file) {
  const size_t first = file.find('\\');
  if (first == std::string_view::npos ||
      !host::EqualsIgnoringCase(file.substr(0, first), kPartsDirectory))
    return false;
  // In "PARTS\ATT00001\REPORT.PDF" the backslashes are at 5 and 14, so the folder is the 8
  // characters from 6. Everything after the second one, further backslashes included, is judged as
  // the file name.
  const size_t second = file.find('\\', first + 1);
  if (second == std::string_view::npos) return false;
  return IsPlainName(file.substr(first + 1, second - first - 1)) &&
         IsPlainName(file.substr(second + 1));
}

std::vector<std::string> RecordLines(const std::vector<Attachment>& attachments,
                                     std::string_view linksKey) {
  std::vector<std::string> lines;
  if (!linksKey.empty())
    lines.push_back(std::string(kLinksField) + kSeparator + CleanName(linksKey));
  for (const Attachment& a : attachments) {
    std::string line = a.file + kSeparator + CleanType(a.type) + kSeparator + CleanName(a.name);
    if (const std::string charset = CleanCharset(a.charset); !charset.empty())
      line += kSeparator + charset;
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<Attachment> ParseRecord(const std::vector<std::string>& lines) {
  std::vector<Attachment> attachments;
  for (const std::string& line : lines) {
    const size_t first = line.find(kSeparator);
    if (first == std::string::npos) continue;
    const size_t second = line.find(kSeparator, first + 1);
    Attachment a;
    a.file = line.substr(0, first);
    if (!IsPartsPlace(a.file)) continue;
    a.type = CleanType(line.substr(
        first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
    if (second != std::string::npos) {
      const size_t third = line.find(kSeparator, second + 1);
      a.name = CleanName(line.substr(
          second + 1, third == std::string::npos ? std::string::npos : third - second - 1));
      if (third != std::string::npos) a.charset = CleanCharset(line.substr(third + 1));
    }
    attachments.push_back(std::move(a));
  }
  return attachments;
}

std::string LinksKeyOf(const std::vector<std::string>& lines) {
  const std::string prefix = std::string(kLinksField) + kSeparator;
  for (const std::string& line : lines)
    if (line.starts_with(prefix)) return line.substr(prefix.size());
  return "";
}

std::vector<Attachment> ReadRecordFile(host::DosFs& fs, std::string_view recordPath) {
  return ParseRecord(ReadRecordLines(fs, recordPath));
}

void WriteRecordFile(host::DosFs& fs, std::string_view recordPath,
                     const std::vector<Attachment>& attachments, std::string_view linksKey) {
  const std::string path(recordPath);
  if (attachments.empty() && linksKey.empty()) {
    RemoveIfThere(fs, path);
    ForgetArrivedKey(fs, path);
    return;
  }
  MakeDirectories(fs, SplitPath(path).first);
  std::string text;
  for (const std::string& line : RecordLines(attachments, linksKey)) text += line + "\r\n";
  fs.WriteFileAtomically(path, text, 0600);
}

void MoveRecordFile(host::DosFs& fs, std::string_view dataPath, std::string_view from,
                    std::string_view to) {
  const std::string fromRecord(from), toRecord(to);
  if (fs.HostPath(fromRecord) == fs.HostPath(toRecord)) return;
  if (!fs.Exists(fromRecord)) {
    // A key kept for the arrivals of the box goes into a record of its own at the new place.
    if (const std::string key = ArrivedKeyOf(fs, fromRecord); !key.empty()) {
      WriteRecordFile(fs, toRecord, {}, key);
      ForgetArrivedKey(fs, fromRecord);
      return;
    }
    if (RemoveIfThere(fs, toRecord))
      RemoveEmptyDirectories(fs, dataPath, SplitPath(toRecord).first);
    ForgetArrivedKey(fs, toRecord);
    return;
  }
  RemoveIfThere(fs, toRecord);
  MakeDirectories(fs, SplitPath(toRecord).first);
  try {
    fs.Rename(fromRecord, toRecord);
  } catch (const host::DosError& e) {
    if (e.code != host::dos::kRenameAcrossDisks) throw;
    std::string text;  // every line, the key's among them
    for (const std::string& line : ReadRecordLines(fs, fromRecord)) text += line + "\r\n";
    fs.WriteFileAtomically(toRecord, text, 0600);
    fs.Kill(fromRecord);
  }
  ForgetArrivedKey(fs, fromRecord);
  RemoveEmptyDirectories(fs, dataPath, SplitPath(fromRecord).first);
}

std::vector<Attachment> ReadAttachments(host::DosFs& fs, std::string_view dataPath,
                                        std::string_view messagePath) {
  const std::string record = AttachmentRecordPath(dataPath, messagePath);
  return record.empty() ? std::vector<Attachment>{} : ReadRecordFile(fs, record);
}

void WriteAttachments(host::DosFs& fs, std::string_view dataPath, std::string_view messagePath,
                      const std::vector<Attachment>& attachments, std::string_view linksKey) {
  if (attachments.empty() && linksKey.empty()) return ForgetAttachments(fs, dataPath, messagePath);
  const std::string record = AttachmentRecordPath(dataPath, messagePath);
  if (record.empty())
    throw host::DosError(host::dos::kBadFileName,
                         std::string(messagePath) + ": no message of the data directory");
  WriteRecordFile(fs, record, attachments, linksKey);
}

std::string ReadLinksKey(host::DosFs& fs, std::string_view dataPath, std::string_view messagePath) {
  const std::string record = AttachmentRecordPath(dataPath, messagePath);
  if (record.empty()) return "";
  if (fs.Exists(record)) return LinksKeyOf(ReadRecordLines(fs, record));
  return ArrivedKeyOf(fs, record);
}

void MoveAttachments(host::DosFs& fs, std::string_view dataPath, std::string_view from,
                     std::string_view to) {
  const std::string fromRecord = AttachmentRecordPath(dataPath, from),
                    toRecord = AttachmentRecordPath(dataPath, to);
  if (fromRecord.empty() || toRecord.empty()) return;
  MoveRecordFile(fs, dataPath, fromRecord, toRecord);
}

void ForgetAttachments(host::DosFs& fs, std::string_view dataPath, std::string_view messagePath) {
  const std::string record = AttachmentRecordPath(dataPath, messagePath);
  if (record.empty()) return;
  if (RemoveIfThere(fs, record)) RemoveEmptyDirectories(fs, dataPath, SplitPath(record).first);
  ForgetArrivedKey(fs, record);
}

}  // namespace mailstore

namespace mailstore {

BoxRecords::BoxRecords(host::DosFs& fs, std::string dataPath, std::string boxPath)
    : fs_(fs), dataPath_(std::move(dataPath)), boxPath_(std::move(boxPath)) {}

BoxRecords::~BoxRecords() = default;

void BoxRecords::Write(const std::string& name, const std::vector<Attachment>& attachments,
                       std::string_view linksKey) {
  const std::string message = boxPath_ + "\\" + name;
  if (!attachments.empty()) return WriteAttachments(fs_, dataPath_, message, attachments, linksKey);
  if (!keys_) {
    const std::string directory = AttachmentRecordPath(dataPath_, boxPath_);
    if (linksKey.empty() && !fs_.IsDirectory(directory)) return;  // no record, no key to undo
    MakeDirectories(fs_, directory);
    try {
      CompactArrivedKeys(fs_, directory);
    } catch (const host::DosError&) {
      // Not written again (a full disk): the file stays as it was, every key in it.
    }
    hostDirectory_ = fs_.HostDirectory(directory);
    keys_ = std::make_unique<ArrivedKeys>(hostDirectory_);
  }
  // A record a former message of the name left would count before the line: the careful way
  // replaces it (or removes it, for a message without a key).
  if (host::HostPathExists(hostDirectory_ + "/" + name))
    return WriteAttachments(fs_, dataPath_, message, attachments, linksKey);
  try {
    keys_->Note(name, linksKey);
  } catch (const host::DosError&) {
    // The file of keys cannot be written: the key gets a record of its own, the careful way,
    // which makes what is missing; the file is opened again for the next message.
    keys_.reset();
    WriteAttachments(fs_, dataPath_, message, attachments, linksKey);
  }
}

}  // namespace mailstore
