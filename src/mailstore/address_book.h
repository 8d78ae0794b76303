// The address book beside the boxes: the senders of the mail received and the addresses the
// user wrote to, newest first, in ADDRESS.DAT of the data directory (mode 0600, rewritten
// whole and atomically). Each line is an address, a TAB and the name that went with it, in
// UTF-8 as mail carries names (the PC character set cannot show them all). The book holds one
// entry per address, told apart without regard to case, and keeps only the newest entries.
//
// A mutt alias file ("alias nick Name <address>") is read beside it as data only: nothing in
// it is ever run, and a line that is not plainly an alias of addresses is passed over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/files/dosfs.h"

namespace mailstore {

inline constexpr std::string_view kAddressBookName = "ADDRESS.DAT";
inline constexpr size_t kAddressBookEntries = 5000;
// Longer names are cut (at a whole UTF-8 character), longer addresses are no addresses.
inline constexpr size_t kLongestBookName = 200;
inline constexpr size_t kLongestBookAddress = 254;
// The most of an alias file read, and the longest line taken from it.
inline constexpr long long kLargestAliasFile = 4 * 1024 * 1024;
inline constexpr size_t kLongestAliasLine = 1000;

struct BookEntry {
  std::string name;     // UTF-8; may be empty
  std::string address;  // "user@host", or a local user's name

  bool operator==(const BookEntry&) const = default;
};

// Whether the text can stand in the book as an address: printable ASCII without blanks, none
// of the characters that end or quote an address in a list ("<>()[],;:\"\\") and no backquote.
bool IsBookAddress(std::string_view address);

// `book` with `added` in front (the first of them newest): an address already there moves to
// the front, keeping its name when the new entry has none; entries that are no address are
// left out; then only the newest kAddressBookEntries.
std::vector<BookEntry> WithAdded(const std::vector<BookEntry>& book,
                                 const std::vector<BookEntry>& added);

std::string AddressBookPath(std::string_view dataPath);
// The book, newest first; empty when there is none. Lines that hold no entry are passed over.
// Throws DosError.
std::vector<BookEntry> ReadAddressBook(host::DosFs& fs, std::string_view dataPath);
// Puts `added` in front of the book (WithAdded) and writes it. Throws DosError; the book is
// then as it was.
void AddToAddressBook(host::DosFs& fs, std::string_view dataPath,
                      const std::vector<BookEntry>& added);

// The aliases of a mutt alias file's text, in the file's order: each address of a line
// "alias [-group NAME]... NICK ADDRESSES" ("Name <addr>", "addr (Name)", "addr", separated by
// commas). Comments, other commands, lines ended by "\" and the lines they continue, lines
// longer than kLongestAliasLine and addresses that are no book address are passed over.
std::vector<BookEntry> ParseAliases(std::string_view text);

// What the address list offers: the book, then the aliases of the file at aliasPath (a host
// path; none when empty or missing) whose addresses the book does not hold. `problem` tells
// what could not be read ("" when all was), and the rest is offered all the same.
struct OfferedAddresses {
  std::vector<BookEntry> entries;
  std::string problem;
};
OfferedAddresses AddressesOffered(host::DosFs& fs, std::string_view dataPath,
                                  const std::string& aliasPath);

}  // namespace mailstore
