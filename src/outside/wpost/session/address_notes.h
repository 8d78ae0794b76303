// The address book's new entries of a session step: the senders of the mail received and the
// recipients of the mail sent, put into the book once, when the step ends (the book is
// rewritten whole, which a step of many messages would otherwise do for each).
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "mailstore/address_book.h"
#include "mailstore/message_parts.h"
#include "outside/wpost/format/mail_import.h"
#include "outside/wpost/session/transfer.h"

namespace wpost {

class AddressNotes {
 public:
  explicit AddressNotes(Transfer& t) : t_(t) {}
  // The mail's From (its name decoded), unless it is the user's own address.
  void Sender(const ImportedMessage& message);
  // Every address of the message's To and CC lines.
  void Recipients(const mailstore::MessageParts& message);
  // Puts what was noted into the book, the last noted newest; a book that cannot be written
  // is said on the screen, and the mail is no worse for it.
  void Save();

 private:
  void Note(const std::string& name, const std::string& address);
  void DropForgotten();

  Transfer& t_;
  // Only the last noting of an address counts in the book (its name, its place), so an earlier
  // one is forgotten (its address emptied) and dropped now and then: a long backlog from a few
  // senders takes the memory of a few entries.
  std::vector<mailstore::BookEntry> noted_;
  std::unordered_map<std::string, size_t> latest_;  // by address in small letters
  size_t forgotten_ = 0;
};

}  // namespace wpost
