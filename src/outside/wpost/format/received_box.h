// A received mail's way into IN.BOX: its box file is written into a file with no name yet,
// the parts it keeps into a folder of their own (DataPath\PARTS\ and the message's name),
// each part and the folder flushed to the disk; only then does the box file get its name, so
// that a message is never seen without its parts and nothing can be half there. Nothing is
// ever replaced. The names are the ones the program makes, so no search of the box is needed.
#pragma once

#include <functional>
#include <string>

#include "host/files/random_reader.h"
#include "host/host.h"
#include "mailstore/attachment_record.h"
#include "outside/wpost/format/mail_import.h"
#include "outside/wpost/format/received_names.h"

namespace wpost {

inline constexpr const char* kPartsDir = "PARTS";

// IN.BOX (or another box mail is brought into) and PARTS of one session: made when missing,
// and the names taken in either.
class ReceivingBox {
 public:
  // Throws DosError (the box cannot be made or read).
  ReceivingBox(host::DosFs& fs, const std::string& dataPath, std::string_view date,
               std::string_view box = "IN.BOX");

  struct Received {
    std::string name;  // in IN.BOX
    ImportedMessage message;
  };
  // Imports the mail under the next free name, its record (or, without parts, the box's file
  // of arrived keys) holding linksKey when it is not empty (mailstore/thread_links.h).
  // `flushed` is called once the box file and all parts are on the disk, before the box file
  // has its name; `modified`, when given, is the box file's time (the scan's date). Throws
  // DosError.
  Received Receive(const host::RandomReader& mail, const std::function<void()>& flushed = {},
                   std::string_view linksKey = {}, long long modified = -1);

  // How many entries the box has (what the filing program lists).
  size_t Entries() const { return inBoxEntries_; }
  // The names taken in the box and in PARTS when the session began.
  const TakenNames& Taken() const { return taken_; }
  // The last message as far as it was read, for saying which one could not be received.
  const ImportedMessage& Attempted() const { return attempted_; }

 private:
  host::DosFs& fs_;
  std::string dataPath_;
  std::string box_;
  std::string inBoxHost_;
  std::string partsHost_;     // made when the first part is kept
  bool partsRecords_ = true;  // the box's records may be there (a name may have one)
  ReceivedNames names_;
  mailstore::BoxRecords records_;  // of the box's messages
  TakenNames taken_;               // in the box and in PARTS when the session began
  size_t inBoxEntries_ = 0;
  ImportedMessage attempted_;
};

}  // namespace wpost
