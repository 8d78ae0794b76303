/*
 * Splits recipient lines into entries, compares entries with the user's own addresses, and
 * rebuilds the lines without unwanted ones. Comparisons work on trimmed, small-letter text:
 * OwnAddresses and BareAddress bring both sides to that form, so IsOwnEntry can use plain
 * equality. WithoutEntries leaves the choice of what goes to its caller's predicate, and cares
 * only for keeping the remaining lines well formed.
 */
#include "mailstore/reply_addressing.h"

namespace mailstore {

namespace {

std::string Trimmed(std::string_view s) {
  const std::size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  return b == std::string_view::npos ? "" : std::string(s.substr(b, e - b + 1));
}

std::string Small(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string WithoutEndingComma(std::string line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == ',')) line.pop_back();
  return line;
}

}  // namespace

std::vector<std::string> OwnAddresses(std::string_view ownAddress, std::string_view userName) {
  std::vector<std::string> own;
  for (std::string_view text : {ownAddress, userName}) {
    const std::string address = BareAddress(text);
    // An empty string must not get into the list: EntryName gives "" for an entry without "<", so
    // IsOwnEntry would then take each such entry for the user's own.
    if (!address.empty()) own.push_back(address);
  }
  return own;
}

std::string BareAddress(std::string_view entry) {
  const std::size_t open = entry.rfind('<');
  // An entry with "<" but no ">" after it is not cut; the whole of it serves as the address.
  const std::size_t close = open == std::string_view::npos ? open : entry.find('>', open);
  if (close != std::string_view::npos) entry = entry.substr(open + 1, close - open - 1);
  return Small(Trimmed(entry));
}

std::string EntryName(std::string_view entry) {
  const std::size_t open = entry.rfind('<');
  if (open == std::string_view::npos) return "";
  std::string name;
  for (char c : entry.substr(0, open))
    if (c != '"') name += c;
  return Small(Trimmed(name));
}

bool IsOwnEntry(std::string_view entry, const std::vector<std::string>& own) {
  const std::string address = BareAddress(entry), name = EntryName(entry);
  for (const std::string& a : own)
    if (a == address || a == name) return true;
  return false;
}

std::vector<std::string> LineEntries(std::string_view line) {
  std::vector<std::string> entries;
  std::string entry;
  // Quotes count only outside angle brackets and brackets only outside quotes, so "Green, Alice"
  // <alice>, bob gives two entries, not three.
  bool quoted = false, angled = false;
  auto take = [&] {
    std::string trimmed = Trimmed(entry);
    if (!trimmed.empty()) entries.push_back(std::move(trimmed));
    entry.clear();
  };
  for (char c : line) {
    if (c == '"' && !angled) quoted = !quoted;
    if (c == '<' && !quoted) angled = true;
    if (c == '>' && !quoted) angled = false;
    if (c == ',' && !quoted && !angled) {
      take();
      continue;
    }
    entry += c;
  }
  // The last entry has no comma after it to trigger this.
  take();
  return entries;
}

std::vector<std::string> WithoutEntries(const std::vector<std::string>& lines,
                                        const std::function<bool(std::string_view)>& drop) {
  std::vector<std::string> kept;
  bool lastGone = false;  // whether the line last kept was followed by lines that went
  for (const std::string& line : lines) {
    std::string rebuilt;
    bool dropped = false;
    for (const std::string& entry : LineEntries(line)) {
      if (drop(entry)) {
        dropped = true;
        continue;
      }
      rebuilt += (rebuilt.empty() ? "" : ", ") + entry;
    }
    if (!dropped) {
      kept.push_back(line);
      lastGone = false;
    } else if (!rebuilt.empty()) {
      // Something was kept from this line, so it has a character that is not blank and the search
      // finds one. Dropping "me" from "    ann, me, bob," gives "    ann, bob,".
      const std::string indent = line.substr(0, line.find_first_not_of(" \t"));
      const bool comma = Trimmed(line).ends_with(',');
      kept.push_back(indent + rebuilt + (comma ? "," : ""));
      lastGone = false;
    } else {
      lastGone = true;
    }
  }
  // A closing comma announces another line. Once the lines after this one are gone, it would make
  // a reader take whatever follows for a continuation.
  if (lastGone && !kept.empty()) kept.back() = WithoutEndingComma(kept.back());
  return kept;
}

}  // namespace mailstore
