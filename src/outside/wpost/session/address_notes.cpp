/*
 * Collects the addresses mail came from or goes to and adds them to the address book in one go.
 * Senders and recipients pass through the same noting step, which leaves out the user's own
 * address, appends to a list and maps each lowercased address to its latest place there. Saving
 * hands the list over newest first and empties it.
 */
#include "outside/wpost/session/address_notes.h"

#include <strings.h>

#include <algorithm>
#include <cctype>

#include "outside/wpost/format/address.h"
#include "outside/wpost/format/charset.h"
#include "outside/wpost/transport/failure_text.h"

namespace wpost {

namespace {

std::string Lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void AddressNotes::Note(const std::string& name, const std::string& address) {
  if (auto own = ParseMailbox(Cp437ToUtf8(t_.mail.ownAddress));
      own && strcasecmp(own->address.c_str(), address.c_str()) == 0)
    return;
  // The size is the place the push_back below will fill. A repeat blanks the older entry, since
  // erasing it would shift the indexes after it: noting a, b, a leaves blank, b, a with forgotten_
  // at 1.
  const auto [at, added] = latest_.try_emplace(Lowered(address), noted_.size());
  if (!added) {
    noted_[at->second].address.clear();
    at->second = noted_.size();
    ++forgotten_;
  }
  noted_.push_back({IsValidUtf8(name) ? name : "", address});
  if (forgotten_ > noted_.size() / 2) DropForgotten();
}

void AddressNotes::DropForgotten() {
  std::erase_if(noted_, [](const mailstore::BookEntry& entry) { return entry.address.empty(); });
  latest_.clear();
  for (size_t i = 0; i < noted_.size(); ++i) latest_[Lowered(noted_[i].address)] = i;
  forgotten_ = 0;
}

void AddressNotes::Sender(const ImportedMessage& message) {
  for (const HeaderField& field : message.headers) {
    if (strcasecmp(field.name.c_str(), "from") != 0) continue;
    if (auto from = ParseMailbox(field.value)) Note(from->name, from->address);
    // Only the first From field counts, even when it cannot be parsed.
    return;
  }
}

void AddressNotes::Recipients(const mailstore::MessageParts& message) {
  for (const auto* lines : {&message.to, &message.cc})
    for (const std::string& line : *lines)
      for (const std::string& piece : SplitAddressText(Cp437ToUtf8(line)))
        if (auto mailbox = ParseMailbox(piece)) Note(mailbox->name, mailbox->address);
}

void AddressNotes::Save() {
  DropForgotten();
  if (noted_.empty()) return;
  std::reverse(noted_.begin(), noted_.end());
  try {
    mailstore::AddToAddressBook(t_.host.fs, t_.dataPath, noted_);
  } catch (const host::DosError& e) {
    t_.progress.Result("The address book " + std::string(mailstore::kAddressBookName) +
                           " could not be written: " + DescribeFailure(e).sentence + ".",
                       true);
  }
  // Done after a failed write too; the reversal has made the indexes in latest_ wrong, so both go
  // together.
  noted_.clear();
  latest_.clear();
}

}  // namespace wpost
