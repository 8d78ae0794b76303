/*
 * Keeps the record of received mail twice in memory, as a queue for age and a set for lookup, and
 * mirrors it in a file. Load has to come first, as it fills both and learns whether the file can
 * be appended to. Add then counts new entries until Save writes them, by appending or by writing
 * the file anew.
 */
#include "outside/wpost/transport/received_ids.h"

#include <algorithm>

#include "outside/wpost/transport/whole_lines.h"

namespace wpost {

namespace {

// Tabs and line ends inside a field would break the line apart; blanks around it are not
// part of the id.
std::string Field(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  std::string out(text);
  for (char& c : out)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return out;
}

}  // namespace

ReceivedIds::ReceivedIds(host::DosFs& fs, const std::string& dataPath, std::string login)
    : fs_(fs), path_(dataPath + "\\" + kReceivedIdsFile), login_(Field(login)) {}

std::string ReceivedIds::Entry(std::string_view messageId) const {
  return login_ + "\t" + Field(messageId);
}

void ReceivedIds::Load() {
  order_.clear();
  entries_.clear();
  unsaved_ = 0;
  const WholeLines whole = ReadWholeLines(fs_, path_);
  fileLines_ = whole.ended;
  // A line that stands twice in the file keeps its first, older place in the queue.
  for (const std::string& line : whole.lines)
    if (entries_.insert(line).second) order_.push_back(line);
  appendable_ = whole.appendable;
  while (order_.size() > kReceivedIdsKept) {
    entries_.erase(order_.front());
    order_.pop_front();
  }
}

bool ReceivedIds::Has(std::string_view messageId) const {
  return !Field(messageId).empty() && entries_.count(Entry(messageId)) > 0;
}

void ReceivedIds::Add(std::string_view messageId) {
  if (Field(messageId).empty()) return;
  std::string entry = Entry(messageId);
  // A known id is not moved to the newest end, so it ages from its first arrival.
  if (!entries_.insert(entry).second) return;
  order_.push_back(std::move(entry));
  if (order_.size() > kReceivedIdsKept) {
    entries_.erase(order_.front());
    order_.pop_front();
  }
  if (++unsaved_ >= kReceivedIdsSaveEvery) Save();
}

void ReceivedIds::Save() {
  if (unsaved_ == 0) return;
  // After failed saves unsaved_ can exceed what the queue still holds, and the iterator below must
  // not start before its beginning.
  const size_t added = std::min(static_cast<size_t>(unsaved_), order_.size());
  // The limit is 50000 + 12500 = 62500 lines: with 62400 in the file, 200 more lead to a rewrite.
  if (appendable_ && fileLines_ + added <= kReceivedIdsKept + kReceivedIdsKept / 4) {
    std::string contents;
    for (auto it = order_.end() - static_cast<long>(added); it != order_.end(); ++it)
      contents += *it + "\r\n";
    // If a call below throws, this stays false and unsaved_ stays as it is, so the next Save
    // rewrites the file instead of appending to a torn line.
    appendable_ = false;  // until the addition is whole
    auto file = fs_.Open(path_, host::OpenMode::Append);
    file->Write(contents);
    file->Close();
    appendable_ = true;
    fileLines_ += added;
  } else {
    std::string contents;
    for (const std::string& entry : order_) contents += entry + "\r\n";
    fs_.WriteFileAtomically(path_, contents, 0600);
    appendable_ = true;
    fileLines_ = order_.size();
  }
  unsaved_ = 0;
}

}  // namespace wpost
