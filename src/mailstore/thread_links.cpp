/*
 * Stores and finds the message ids that tie a reply to the mail it answers, in two files of
 * tab-separated records. A received mail's links are filed under a key; FindLinksOfMessage gets
 * that key back from the message and looks them up. LinksOfReplyTo turns them into the ids a reply
 * carries, which AppendReplyLinks files under the out-box name and subject for FindReplyLinks.
 * Records are only appended, and a lookup takes the last match, so a newer record overrides an
 * older one.
 */
#include "mailstore/thread_links.h"

#include <cstdint>
#include <random>

#include "mailstore/attachment_record.h"

namespace mailstore {

namespace {

constexpr std::size_t kMostReferences = 20;

std::string LinksPath(const std::string& dataPath, const char* file) {
  std::string path = dataPath;
  if (path.empty() || path.back() != '\\') path += '\\';
  return path + file;
}

// A field of a record: tabs and line ends would break the record, so they become blanks.
std::string Field(std::string_view value) {
  // Each such character becomes one blank, so the stored text can differ from the value passed in;
  // a lookup has to convert its key the same way to match.
  std::string field(value);
  for (char& c : field)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return field;
}

std::vector<std::string> SplitTabs(std::string_view line) {
  std::vector<std::string> fields;
  for (;;) {
    // Empty fields are kept, so positions stay fixed: "a", two tabs and "b" give three fields, the
    // middle one empty.
    const std::size_t tab = line.find('\t');
    fields.emplace_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

std::string Trimmed(std::string_view s) {
  const std::size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  return b == std::string_view::npos ? "" : std::string(s.substr(b, e - b + 1));
}

// The last record of the file whose first fields are `keys`, with at least `fields` fields.
std::optional<std::vector<std::string>> LastRecord(host::DosFs& fs, const std::string& path,
                                                   const std::vector<std::string>& keys,
                                                   std::size_t fields) {
  // The whole file is read even after a match, since a later record may replace it.
  std::optional<std::vector<std::string>> found;
  try {
    if (!fs.Exists(path)) return std::nullopt;
    auto file = fs.Open(path, host::OpenMode::Input);
    std::string line;
    while (file->ReadLine(line)) {
      std::vector<std::string> record = SplitTabs(line);
      // Shorter records are passed over. The loop below relies on this to index record, so
      // `fields` must be at least the number of keys.
      if (record.size() < fields) continue;
      bool match = true;
      for (std::size_t i = 0; i < keys.size(); ++i) match = match && record[i] == keys[i];
      if (match) found = std::move(record);
    }
    file->Close();
  } catch (const host::DosError&) {
    return std::nullopt;  // without the links a reply is only not threaded
  }
  return found;
}

std::string RecordLine(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + Field(fields[i]);
  return line;
}

void Append(host::DosFs& fs, const std::string& path, const std::vector<std::string>& fields) {
  // Nothing is caught here: unlike a failed lookup, a failed write reaches the caller as a
  // DosError.
  auto file = fs.Open(path, host::OpenMode::Append);
  file->WriteLine(RecordLine(fields));
  file->Close();
}

// The ids of a References text: each "<...>" in turn.
std::vector<std::string> Ids(std::string_view text) {
  std::vector<std::string> ids;
  for (;;) {
    const std::size_t open = text.find('<');
    const std::size_t close = text.find('>', open);
    // An id left open at the end of the text is dropped, as is anything between the ids.
    if (open == std::string_view::npos || close == std::string_view::npos) return ids;
    ids.emplace_back(text.substr(open, close - open + 1));
    text.remove_prefix(close + 1);
  }
}

}  // namespace

std::string NewReceivedKey() {
  static constexpr char kDigits[] = "0123456789abcdef";
  // Made once: setting one up asks the processor what it has, which costs more than the key
  // (a trap to the host in a virtual machine).
  static std::random_device random;
  // The key is "R" and 32 hex digits, eight from each of four random words. MessageKey gives 16
  // hex digits and no "R", so the two kinds of key can't be equal.
  std::string key = "R";
  for (int word = 0; word < 4; ++word)
    for (std::uint32_t bits = random(), i = 0; i < 8; ++i, bits >>= 4) key += kDigits[bits & 15];
  return key;
}

std::string MessageKey(const std::vector<std::string>& lines) {
  // FNV-1a over the lines up to "Text: " and the one after it, each ended by a line feed.
  std::uint64_t hash = 14695981039346656037ull;
  auto feed = [&](std::string_view line) {
    for (char c : line) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    // The line feed keeps the line breaks in the hash: "ab", "c" and "a", "bc" would otherwise
    // give the same key.
    hash = (hash ^ '\n') * 1099511628211ull;
  };
  bool textSeen = false;
  for (const std::string& line : lines) {
    feed(line);
    // Checked before textSeen is set, so exactly one line after "Text: " is hashed.
    if (textSeen) break;
    textSeen = line == "Text: ";
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string key(16, '0');
  // Filled from the right, lowest four bits last, so leading zeros stay and the key has 16 digits.
  for (int i = 15; i >= 0; --i, hash >>= 4) key[static_cast<std::size_t>(i)] = kDigits[hash & 15];
  return key;
}

// Stops at the same line as MessageKey, so hashing these lines gives the key of the whole message
// without reading all of it. Change the two together. The caller closes the file.
std::vector<std::string> KeyLines(host::DosFile& file) {
  std::vector<std::string> lines;
  std::string line;
  bool textSeen = false;
  while (file.ReadLine(line)) {
    lines.push_back(line);
    if (textSeen) break;
    textSeen = line == "Text: ";
  }
  return lines;
}

void AppendReceivedLinks(host::DosFs& fs, const std::string& dataPath, const std::string& key,
                         const ReceivedLinks& links) {
  Append(fs, LinksPath(dataPath, kReceivedLinksFile),
         {key, links.messageId, links.references, links.replyTo});
}

void ReceivedLinksFile::Append(const std::string& key, const ReceivedLinks& links) {
  // The file stays open from one call to the next. Closing it when it reports itself unlinked
  // makes the next line open the path again.
  if (file_.Unlinked()) file_.Close();
  if (!file_.IsOpen()) file_.Open(fs_.HostPath(LinksPath(dataPath_, kReceivedLinksFile)), true);
  try {
    file_.Add(RecordLine({key, links.messageId, links.references, links.replyTo}));
  } catch (const host::DosError&) {
    // Closed before the error goes on, so that the next Append starts with a fresh open.
    file_.Close();
    throw;
  }
}

std::optional<ReceivedLinks> FindReceivedLinks(host::DosFs& fs, const std::string& dataPath,
                                               const std::string& key) {
  auto record = LastRecord(fs, LinksPath(dataPath, kReceivedLinksFile), {key}, 4);
  if (!record) return std::nullopt;
  return ReceivedLinks{(*record)[1], (*record)[2], (*record)[3]};
}

std::optional<ReceivedLinks> FindLinksOfMessage(host::DosFs& fs, const std::string& dataPath,
                                                const std::string& messagePath) {
  std::string key;
  try {
    key = ReadLinksKey(fs, dataPath, messagePath);
    // A message with no key on record is looked up by the hash of its own first lines instead.
    if (key.empty()) {
      auto file = fs.Open(messagePath, host::OpenMode::Input);
      key = MessageKey(KeyLines(*file));
      file->Close();
    }
  } catch (const host::DosError&) {
    return std::nullopt;  // an unreadable record is not taken for one without a key
  }
  return FindReceivedLinks(fs, dataPath, key);
}

std::optional<ReplyLinks> LinksOfReplyTo(const ReceivedLinks& answered) {
  const std::string id = Trimmed(answered.messageId);
  if (id.empty()) return std::nullopt;
  std::vector<std::string> ids = Ids(answered.references);
  // The answered message comes last, after the ids it referred to itself.
  ids.push_back(id);
  if (ids.size() > kMostReferences)
    ids.erase(ids.begin() + 1, ids.end() - static_cast<long>(kMostReferences - 1));
  ReplyLinks links{id, ""};
  for (const std::string& each : ids)
    links.references += (links.references.empty() ? "" : " ") + each;
  return links;
}

void AppendReplyLinks(host::DosFs& fs, const std::string& dataPath, const std::string& outName,
                      std::string_view subject, const ReplyLinks& links) {
  Append(fs, LinksPath(dataPath, kReplyLinksFile),
         {outName, Trimmed(subject), links.inReplyTo, links.references});
}

std::optional<ReplyLinks> FindReplyLinks(host::DosFs& fs, const std::string& dataPath,
                                         const std::string& outName, std::string_view subject) {
  auto record =
      LastRecord(fs, LinksPath(dataPath, kReplyLinksFile), {outName, Field(Trimmed(subject))}, 4);
  if (!record) return std::nullopt;
  return ReplyLinks{(*record)[2], (*record)[3]};
}

}  // namespace mailstore
