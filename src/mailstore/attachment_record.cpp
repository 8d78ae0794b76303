#include "mailstore/attachment_record.h"

#include "host/dos_names.h"

namespace mailstore {

namespace {

constexpr char kSeparator = '\t';
constexpr std::string_view kUnknownType = "application/octet-stream";

// The directory part of a path ("C:\MAIL\IN.BOX" of "C:\MAIL\IN.BOX\MSG1") and the name.
std::pair<std::string, std::string> SplitPath(std::string_view path) {
  const size_t slash = path.find_last_of("\\/");
  if (slash == std::string_view::npos) return {"", std::string(path)};
  return {std::string(path.substr(0, slash)), std::string(path.substr(slash + 1))};
}

bool IsPlainName(std::string_view name) {
  return host::IsValidNewName(name) && !host::HasWildcards(name);
}

// "type/subtype" of the characters a MIME token may hold, in lower case; else the unknown type.
std::string CleanType(std::string_view type) {
  static constexpr std::string_view kTokenSpecials = "()<>@,;:\\\"/[]?= \t";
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

// A name on one line of the record: control characters (the separator and line ends among
// them) become blanks.
std::string CleanName(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  return out;
}

bool RemoveIfThere(host::DosFs& fs, const std::string& path) {
  if (!fs.Exists(path)) return false;
  fs.Kill(path);
  return true;
}

// A record directory left empty goes, so that an emptied box can be removed; one that still
// holds records (or cannot be removed), and any other directory, stays.
void RemoveEmptyRecordDirectory(host::DosFs& fs, const std::string& directory) {
  if (!host::EqualsIgnoringCase(SplitPath(directory).second, kRecordDirectory)) return;
  try {
    fs.RmDir(directory);
  } catch (const host::DosError&) {
  }
}

}  // namespace

std::string AttachmentRecordPath(std::string_view messagePath) {
  auto [directory, name] = SplitPath(messagePath);
  std::string path = directory.empty() ? std::string() : directory + "\\";
  return path + std::string(kRecordDirectory) + "\\" + name;
}

std::string AttachmentFilePath(std::string_view dataPath, const Attachment& attachment) {
  return std::string(dataPath) + "\\" + attachment.file;
}

bool IsPartsPlace(std::string_view file) {
  const size_t first = file.find('\\');
  if (first == std::string_view::npos ||
      !host::EqualsIgnoringCase(file.substr(0, first), kPartsDirectory))
    return false;
  const size_t second = file.find('\\', first + 1);
  if (second == std::string_view::npos) return false;
  return IsPlainName(file.substr(first + 1, second - first - 1)) &&
         IsPlainName(file.substr(second + 1));
}

std::vector<std::string> RecordLines(const std::vector<Attachment>& attachments) {
  std::vector<std::string> lines;
  for (const Attachment& a : attachments)
    lines.push_back(a.file + kSeparator + CleanType(a.type) + kSeparator + CleanName(a.name));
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
    if (second != std::string::npos) a.name = CleanName(line.substr(second + 1));
    attachments.push_back(std::move(a));
  }
  return attachments;
}

std::vector<Attachment> ReadRecordFile(host::DosFs& fs, std::string_view recordPath) {
  if (!fs.Exists(recordPath)) return {};
  auto file = fs.Open(recordPath, host::OpenMode::Input);
  std::vector<std::string> lines;
  std::string line;
  while (file->ReadLine(line)) lines.push_back(line);
  file->Close();
  return ParseRecord(lines);
}

void WriteRecordFile(host::DosFs& fs, std::string_view recordPath,
                     const std::vector<Attachment>& attachments) {
  const std::string path(recordPath);
  if (attachments.empty()) {
    RemoveIfThere(fs, path);
    return;
  }
  const std::string directory = SplitPath(path).first;
  if (!directory.empty() && !fs.IsDirectory(directory)) fs.MkDir(directory);
  std::string text;
  for (const std::string& line : RecordLines(attachments)) text += line + "\r\n";
  fs.WriteFileAtomically(path, text, 0600);
}

std::vector<Attachment> ReadAttachments(host::DosFs& fs, std::string_view messagePath) {
  return ReadRecordFile(fs, AttachmentRecordPath(messagePath));
}

void WriteAttachments(host::DosFs& fs, std::string_view messagePath,
                      const std::vector<Attachment>& attachments) {
  if (attachments.empty()) return ForgetAttachments(fs, messagePath);
  WriteRecordFile(fs, AttachmentRecordPath(messagePath), attachments);
}

void MoveRecordFile(host::DosFs& fs, std::string_view from, std::string_view to) {
  const std::string fromRecord(from), toRecord(to);
  if (fs.HostPath(fromRecord) == fs.HostPath(toRecord)) return;
  const std::string toDirectory = SplitPath(toRecord).first;
  if (!fs.Exists(fromRecord)) {
    if (RemoveIfThere(fs, toRecord)) RemoveEmptyRecordDirectory(fs, toDirectory);
    return;
  }
  RemoveIfThere(fs, toRecord);
  if (!toDirectory.empty() && !fs.IsDirectory(toDirectory)) fs.MkDir(toDirectory);
  try {
    fs.Rename(fromRecord, toRecord);
  } catch (const host::DosError& e) {
    if (e.code != host::dos::kRenameAcrossDisks) throw;
    WriteRecordFile(fs, toRecord, ReadRecordFile(fs, fromRecord));
    fs.Kill(fromRecord);
  }
  RemoveEmptyRecordDirectory(fs, SplitPath(fromRecord).first);
}

void MoveAttachments(host::DosFs& fs, std::string_view from, std::string_view to) {
  MoveRecordFile(fs, AttachmentRecordPath(from), AttachmentRecordPath(to));
}

void ForgetAttachments(host::DosFs& fs, std::string_view messagePath) {
  const std::string record = AttachmentRecordPath(messagePath);
  if (RemoveIfThere(fs, record)) RemoveEmptyRecordDirectory(fs, SplitPath(record).first);
}

}  // namespace mailstore
