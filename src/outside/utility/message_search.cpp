#include "outside/utility/message_search.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/files/listed_file_reader.h"
#include "mailstore/box_listing.h"
#include "mailstore/boxes.h"
#include "mailstore/envelope.h"

namespace utility {

namespace {

using mailstore::HasLabel;
using mailstore::kCcMark;
using mailstore::kFromMark;
using mailstore::kSubjMark;
using mailstore::kToMark;

constexpr size_t kValueWidth = 30;  // what a scan shows of a name or a subject
constexpr size_t kListed = kScanCapacity;

// The value of an envelope line: from column 9 on.
std::string_view ValueOf(std::string_view line) {
  return line.size() > 8 ? line.substr(8) : std::string_view();
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

void LowerInto(std::string_view text, std::string& lower) {
  lower.assign(text);
  for (char& c : lower) c = Lower(c);
}

// The first `c` in [from, end), or end.
const char* Find(const char* from, const char* end, char c) {
  const void* at = std::memchr(from, c, static_cast<size_t>(end - from));
  return at ? static_cast<const char*>(at) : end;
}

// Whether `text` holds `word` (in small letters), capitals and small letters alike. The
// places to compare are those of the word's first letter in either case, each found by
// memchr, so that the text is neither copied nor folded.
bool HoldsFolded(std::string_view text, std::string_view word) {
  if (word.empty()) return true;
  if (word.size() > text.size()) return false;
  const char* end = text.data() + (text.size() - word.size() + 1);  // past the last start
  const char small = word[0], capital = Upper(small);
  const char* nextSmall = Find(text.data(), end, small);
  const char* nextCapital = capital == small ? end : Find(text.data(), end, capital);
  for (;;) {
    const char* at = std::min(nextSmall, nextCapital);
    if (at == end) return false;
    size_t i = 1;
    while (i < word.size() && Lower(at[i]) == word[i]) ++i;
    if (i == word.size()) return true;
    if (at == nextSmall) {
      nextSmall = Find(at + 1, end, small);
    } else {
      nextCapital = Find(at + 1, end, capital);
    }
  }
}

// The words of one part of the query, and how many of them a message has not shown yet.
class Words {
 public:
  explicit Words(std::string_view text) {
    std::string lower;
    LowerInto(text, lower);
    size_t at = 0;
    while (at < lower.size()) {
      const size_t end = std::min(lower.find(' ', at), lower.size());
      if (end > at) words_.push_back(lower.substr(at, end - at));
      at = end + 1;
    }
  }
  bool Asked() const { return !words_.empty(); }
  void Start() {
    found_.assign(words_.size(), false);
    missing_ = words_.size();
  }
  // `text`: a line, part of one, or whole lines with their ends (see InLineEnds).
  void Look(std::string_view text) {
    for (size_t i = 0; i < words_.size() && missing_ > 0; ++i) {
      if (found_[i] || !HoldsFolded(text, words_[i])) continue;
      found_[i] = true;
      --missing_;
    }
  }
  bool AllFound() const { return missing_ == 0; }
  // Whether a word holds a character of a line end, and so could be found across lines, or
  // in a line end that a line read alone has not.
  bool InLineEnds() const {
    return std::any_of(words_.begin(), words_.end(), [](const std::string& word) {
      return word.find_first_of("\r\n") != std::string::npos;
    });
  }

 private:
  std::vector<std::string> words_;
  std::vector<bool> found_;
  size_t missing_ = 0;
};

struct Query {
  explicit Query(const SearchQuery& q) : from(q.from), to(q.to), subject(q.subject), text(q.text) {}
  Words from, to, subject, text;
  void Start() {
    for (Words* w : {&from, &to, &subject, &text}) w->Start();
  }
  bool Matched() const {
    return from.AllFound() && to.AllFound() && subject.AllFound() && text.AllFound();
  }
};

// "MM/DD/YY" as the scans show a file's date: each part two wide, blank filled.
std::string ScanDate(const host::DirFields& entry) {
  char date[16];
  std::snprintf(date, sizeof date, "%2d/%2d/%2d", entry.month, entry.day, entry.year % 100);
  return date;
}

// Reads one message, looking for the words part by part; fills the hit's person and subject.
// False when the message does not hold them all.
bool Matches(host::DosFile& file, Query& query, bool recipients, SearchHit& hit) {
  query.Start();
  hit.person.clear();
  hit.subject.clear();
  const bool wantText = query.text.Asked();
  std::string line;
  // The envelope, line by line, up to the subject line that ends it.
  for (;;) {
    if (!file.ReadLine(line)) return query.Matched();  // all of it envelope, or text without one
    // Until a subject line ends the envelope, the lines may as well be a text without one.
    query.text.Look(line);
    const bool subjectLine = HasLabel(line, kSubjMark);
    if (HasLabel(line, kFromMark)) {
      query.from.Look(ValueOf(line));
      if (!recipients) hit.person.assign(ValueOf(line).substr(0, kValueWidth));
    } else if (HasLabel(line, kToMark) || HasLabel(line, kCcMark)) {
      query.to.Look(ValueOf(line));
      if (recipients && HasLabel(line, kToMark))
        hit.person.assign(ValueOf(line).substr(0, kValueWidth));
    } else if (!subjectLine) {
      query.to.Look(line);  // a recipient line that goes on without a label
    }
    if (subjectLine) {
      query.subject.Look(ValueOf(line));
      hit.subject.assign(ValueOf(line).substr(0, kValueWidth));
      break;
    }
  }
  query.text.Start();
  if (!wantText) return query.Matched();
  // The label line that ends the envelope is no text of the message.
  if (!file.ReadLine(line)) return query.Matched();
  if (!line.starts_with(mailstore::kTextLine.substr(0, 5))) query.text.Look(line);
  if (query.text.InLineEnds()) {
    while (!query.text.AllFound() && file.ReadLine(line)) query.text.Look(line);
    return query.Matched();
  }
  // The rest in the pieces the file is read in, many lines at once: no word holds a line
  // end, so none is found across two lines.
  std::string_view lines;
  while (!query.text.AllFound() && file.ReadLines(lines)) query.text.Look(lines);
  return query.Matched();
}

}  // namespace

MessageSummary SummaryOf(host::DosFs& fs, std::string_view path, bool recipients) {
  Query nothing{SearchQuery{}};
  SearchHit hit;
  try {
    auto file = fs.Open(path, host::OpenMode::Input);
    Matches(*file, nothing, recipients, hit);
    file->Close();
  } catch (const host::DosError&) {
  }
  return {hit.person, hit.subject};
}

bool SearchQuery::Empty() const {
  return !Words(from).Asked() && !Words(to).Asked() && !Words(subject).Asked() &&
         !Words(text).Asked();
}

const BoxScan* SearchResult::ScanOf(std::string_view box) const {
  for (const BoxScan& scan : scans)
    if (scan.box == box) return &scan;
  return nullptr;
}

SearchResult SearchBoxes(host::DosFs& fs, std::string_view dataPath, const SearchQuery& asked) {
  SearchResult result;
  Query query(asked);
  // Each box's messages, opened relative to it (its path is looked up once) and read ahead.
  host::ListedFileReader reader(fs);
  for (const std::string& box : mailstore::ListBoxes(fs, dataPath)) {
    // The box's entries as its scan lists them; a box that cannot be searched is named.
    const std::string boxPath = mailstore::BoxPath(dataPath, box);
    std::vector<host::DirRecord> entries;
    try {
      entries = mailstore::ListDirectory(fs, mailstore::FilesPattern(boxPath)).records;
    } catch (const host::DosError&) {
      result.unreadable.push_back(box);
      continue;
    }
    const bool recipients = mailstore::ListsRecipients(box);
    // The scan of a fuller box lists its newest entries: the oldest ones are left out.
    const size_t leftOut = entries.size() - std::min(entries.size(), kListed);
    std::vector<size_t> listed;  // the entries that are files, in the listing's order
    std::vector<host::ListedFile> files;
    for (size_t i = 0; i < entries.size(); ++i) {
      if (mailstore::IsDirectory(entries[i])) continue;
      listed.push_back(i);
      files.push_back(
          {std::string(host::DirRecordName(entries[i])), host::DecodeDirRecord(entries[i]).size});
    }
    reader.Start(boxPath, std::move(files));
    bool anyHit = false;
    SearchHit hit;  // made whole only for a message found
    for (const size_t i : listed) {
      try {
        auto file = reader.Next();
        ++result.searched;
        const bool matched = Matches(*file, query, recipients, hit);
        file->Close();
        if (!matched) continue;
      } catch (const host::DosError&) {
        result.unreadable.push_back(box + "\\" + std::string(host::DirRecordName(entries[i])));
        continue;
      }
      const host::DirFields fields = host::DecodeDirRecord(entries[i]);
      const int number = i < leftOut ? 0 : static_cast<int>(i - leftOut + 1);
      hit.box = box;
      hit.number = number;
      hit.name = fields.name;
      hit.date = ScanDate(fields);
      result.hits.push_back(hit);
      anyHit = true;
    }
    if (!anyHit) continue;
    BoxScan scan{box, {}, entries.size()};
    for (size_t i = leftOut; i < entries.size(); ++i)
      scan.names.push_back(host::DecodeDirRecord(entries[i]).name);
    result.scans.push_back(std::move(scan));
  }
  return result;
}

}  // namespace utility
