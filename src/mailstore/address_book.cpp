/*
 * Keeps a file of mail addresses with names and reads further ones from an alias file. Entries
 * read from the book or added to it pass through WithAdded, which cleans names, drops bad and
 * repeated addresses and holds the limit, so what AddToAddressBook writes can be split again at
 * the TAB and line end. Alias lines go through AliasesOfLine, which breaks them into words and
 * pieces. AddressesOffered joins both sources and turns read failures into text, while
 * ReadAddressBook and AddToAddressBook let DosError out.
 */
#include "mailstore/address_book.h"

#include <cctype>
#include <map>
#include <set>

#include "host/files/dos_error.h"
#include "host/files/file_copy.h"
#include "host/text/utf8.h"

namespace mailstore {

namespace {

// The form addresses are compared in; the spelling stored stays as given. tolower needs the
// unsigned cast, as a negative char is undefined there.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A name as the book keeps it: control characters (a TAB would end the field) as blanks,
// enclosing quotes gone, cut to kLongestBookName at a whole UTF-8 character.
std::string CleanName(std::string_view raw) {
  std::string name;
  for (char c : Trimmed(raw)) {
    const auto u = static_cast<unsigned char>(c);
    name += u < 0x20 || u == 0x7F ? ' ' : c;
  }
  // Only one enclosing pair goes, and the last trim below removes blanks it held: " Ann " in
  // quotes becomes Ann.
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
    name = name.substr(1, name.size() - 2);
  name.resize(host::CutUtf8(name, kLongestBookName).size());  // at a whole UTF-8 character
  return std::string(Trimmed(name));
}

// "Name <addr>", "addr (Name)" or "addr" of one piece of an alias line.
BookEntry EntryOfPiece(std::string_view piece) {
  piece = Trimmed(piece);
  if (piece.empty()) return {};
  // The last "<" counts, since a quoted name may hold one.
  const size_t open = piece.rfind('<');
  if (open != std::string_view::npos && piece.back() == '>')
    return {CleanName(piece.substr(0, open)),
            std::string(Trimmed(piece.substr(open + 1, piece.size() - open - 2)))};
  const size_t paren = piece.find('(');
  if (paren != std::string_view::npos && piece.back() == ')')
    return {CleanName(piece.substr(paren + 1, piece.size() - paren - 2)),
            std::string(Trimmed(piece.substr(0, paren)))};
  return {"", std::string(piece)};
}

// The pieces of an address list, split at commas outside quotes, brackets and parentheses.
std::vector<std::string_view> Pieces(std::string_view list) {
  std::vector<std::string_view> pieces;
  // The list "Lee, Ann" <ann>, bob gives two pieces, the comma in quotes being passed over. An
  // unclosed quote or bracket makes the rest one piece.
  bool quoted = false;
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const char c = list[i];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '<' || c == '(') ++depth;
    // A stray closing sign must not take depth below 0, or later commas would no longer split.
    if ((c == '>' || c == ')') && depth > 0) --depth;
    if (c == ',' && depth == 0) {
      pieces.push_back(list.substr(start, i - start));
      start = i + 1;
    }
  }
  pieces.push_back(list.substr(start));
  return pieces;
}

// The next word of a line (blanks or TABs between words), taken off its front.
std::string_view NextWord(std::string_view& line) {
  line = Trimmed(line);
  size_t end = 0;
  while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
  std::string_view word = line.substr(0, end);
  line.remove_prefix(end);
  return word;
}

// The aliases of one line; none for anything but a plain alias command.
std::vector<BookEntry> AliasesOfLine(std::string_view line) {
  if (NextWord(line) != "alias") return {};
  std::string_view nick = NextWord(line);
  // At the line's end NextWord gives an empty word, which ends this loop and leaves no nick.
  while (nick == "-group") {
    NextWord(line);  // the group's name
    nick = NextWord(line);
  }
  if (nick.empty()) return {};
  std::vector<BookEntry> entries;
  for (std::string_view piece : Pieces(Trimmed(line))) {
    BookEntry entry = EntryOfPiece(piece);
    if (IsBookAddress(entry.address)) entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string Reason(const host::DosError& e) {
  // Worded for reading, the only thing its caller does, so kDiskFull is told as a matter of size
  // and not as a full disk.
  switch (e.code) {
    case host::dos::kPermissionDenied:
      return "permission denied";
    case host::dos::kDiskFull:
      return "it is too large";
    case host::dos::kPathFileAccess:
      return "it is no regular file";
    default:
      return "error " + std::to_string(e.code);
  }
}

bool Missing(const host::DosError& e) {
  return e.code == host::dos::kFileNotFound || e.code == host::dos::kPathNotFound;
}

}  // namespace

bool IsBookAddress(std::string_view address) {
  if (address.empty() || address.size() > kLongestBookAddress) return false;
  for (char c : address) {
    // The cast puts UTF-8 bytes at 0x80 and above, so they are refused. Blanks, TABs and line ends
    // fall under the first test, which keeps an address from breaking its line in the book.
    const auto u = static_cast<unsigned char>(c);
    if (u <= ' ' || u >= 0x7F) return false;
    if (std::string_view("<>()[],;:\"\\`").find(c) != std::string_view::npos) return false;
  }
  return true;
}

std::vector<BookEntry> WithAdded(const std::vector<BookEntry>& book,
                                 const std::vector<BookEntry>& added) {
  std::vector<BookEntry> merged;
  std::set<std::string> seen;
  auto take = [&](BookEntry entry) {
    // With 5000 entries held and one new address added, the new one is taken first and the last
    // old one finds the book full.
    if (merged.size() >= kAddressBookEntries || !IsBookAddress(entry.address)) return;
    entry.name = CleanName(entry.name);
    // The first entry of an address wins; added ones are taken before the old, which is how a
    // known address moves to the front.
    if (seen.insert(Lower(entry.address)).second) merged.push_back(std::move(entry));
  };
  std::map<std::string, std::string> oldNames;  // by address in small letters
  // emplace keeps the first name met, so a repeated address in the book gives its newest name.
  for (const BookEntry& old : book) oldNames.emplace(Lower(old.address), old.name);
  for (const BookEntry& entry : added) {
    BookEntry taken = entry;
    if (CleanName(taken.name).empty())  // the name the book had for it stays
      if (auto old = oldNames.find(Lower(taken.address)); old != oldNames.end())
        taken.name = old->second;
    take(std::move(taken));
  }
  for (const BookEntry& entry : book) take(entry);
  return merged;
}

std::string AddressBookPath(std::string_view dataPath) {
  return std::string(dataPath) + "\\" + std::string(kAddressBookName);
}

std::vector<BookEntry> ReadAddressBook(host::DosFs& fs, std::string_view dataPath) {
  const std::string path = AddressBookPath(dataPath);
  std::vector<BookEntry> read;
  try {
    auto file = fs.Open(path, host::OpenMode::Input);
    std::string line;
    while (file->ReadLine(line)) {
      // A line without a TAB is an address alone. An empty line becomes an empty address, which
      // WithAdded drops.
      const size_t tab = line.find('\t');
      if (tab == std::string::npos)
        read.push_back({"", line});
      else
        read.push_back({line.substr(tab + 1), line.substr(0, tab)});
    }
    file->Close();
  } catch (const host::DosError& e) {
    if (Missing(e)) return {};
    throw;
  }
  return WithAdded({}, read);  // a book edited by hand is still one entry an address
}

void AddToAddressBook(host::DosFs& fs, std::string_view dataPath,
                      const std::vector<BookEntry>& added) {
  if (added.empty()) return;
  // An unreadable book throws here, before the write, so it is not replaced by the new entries
  // alone; a missing one reads as empty.
  const std::vector<BookEntry> book = WithAdded(ReadAddressBook(fs, dataPath), added);
  std::string text;
  for (const BookEntry& entry : book) text += entry.address + "\t" + entry.name + "\r\n";
  fs.WriteFileAtomically(AddressBookPath(dataPath), text, host::kNewFileMode);
}

std::vector<BookEntry> ParseAliases(std::string_view text) {
  std::vector<BookEntry> entries;
  bool continued = false;  // the line before ended with "\": this one is passed over too
  for (std::string_view line : LinesOf(text)) {
    const bool skip = continued || line.size() > kLongestAliasLine;
    // Set for skipped lines too, so a chain holds: with "a\", "b\" and "c" in a row, all three are
    // passed over.
    continued = !line.empty() && line.back() == '\\';
    if (skip || continued) continue;
    for (BookEntry& entry : AliasesOfLine(line)) entries.push_back(std::move(entry));
  }
  return entries;
}

OfferedAddresses AddressesOffered(host::DosFs& fs, std::string_view dataPath,
                                  const std::string& aliasPath) {
  OfferedAddresses offered;
  try {
    offered.entries = ReadAddressBook(fs, dataPath);
  } catch (const host::DosError& e) {
    offered.problem = std::string(kAddressBookName) + " cannot be read: " + Reason(e) + ".";
  }
  if (aliasPath.empty()) return offered;
  std::vector<BookEntry> aliases;
  try {
    aliases = ParseAliases(host::ReadRegularFile(aliasPath, kLargestAliasFile));
  } catch (const host::DosError& e) {
    if (!Missing(e))
      offered.problem += (offered.problem.empty() ? "" : " ") +
                         std::string("The alias file cannot be read: ") + Reason(e) + ".";
  }
  std::set<std::string> held;
  for (const BookEntry& entry : offered.entries) held.insert(Lower(entry.address));
  // Inserting as it goes also drops an address repeated among the aliases; kAddressBookEntries
  // does not limit them here.
  for (BookEntry& alias : aliases)
    if (held.insert(Lower(alias.address)).second) offered.entries.push_back(std::move(alias));
  return offered;
}

}  // namespace mailstore
