#include "outside/wpost/session/address_notes.h"

#include <strings.h>

#include <algorithm>

#include "outside/wpost/format/address.h"
#include "outside/wpost/format/charset.h"
#include "outside/wpost/transport/failure_text.h"

namespace wpost {

void AddressNotes::Note(const std::string& name, const std::string& address) {
  if (auto own = ParseMailbox(Cp437ToUtf8(t_.mail.ownAddress));
      own && strcasecmp(own->address.c_str(), address.c_str()) == 0)
    return;
  noted_.push_back({IsValidUtf8(name) ? name : "", address});
}

void AddressNotes::Sender(const ImportedMessage& message) {
  for (const HeaderField& field : message.headers) {
    if (strcasecmp(field.name.c_str(), "from") != 0) continue;
    if (auto from = ParseMailbox(field.value)) Note(from->name, from->address);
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
  if (noted_.empty()) return;
  std::reverse(noted_.begin(), noted_.end());
  try {
    mailstore::AddToAddressBook(t_.host.fs, t_.dataPath, noted_);
  } catch (const host::DosError& e) {
    t_.progress.Result("The address book " + std::string(mailstore::kAddressBookName) +
                           " could not be written: " + DescribeFailure(e).sentence + ".",
                       true);
  }
  noted_.clear();
}

}  // namespace wpost
