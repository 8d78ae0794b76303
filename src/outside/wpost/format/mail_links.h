// What a mail's headers say beyond its envelope: its Message-ID and References (for the thread
// a reply joins), its Reply-To (where replies go) and the date it was written. Read from the
// header block alone, so a large mail is not parsed twice.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "host/files/random_reader.h"

namespace wpost {

struct MailLinks {
  std::string messageId;            // "<id>", or empty
  std::string references;           // "<a> <b> ...": References, else a lone In-Reply-To id
  std::string replyTo;              // the addresses in the box file's form and character set
  std::optional<std::time_t> date;  // nothing when there is no Date: or it cannot be read
};

MailLinks ReadMailLinks(std::string_view raw);

// The mail's header block as far as its empty line, at most `limit` bytes of it: what
// ReadMailLinks needs of a mail on the disk. Throws DosError.
std::string ReadHeaderText(const host::RandomReader& mail, size_t limit = 256 * 1024);

// The time a received message's file is given: the mail's date, unless it is missing, later
// than the arrival (a sender's clock ahead) or before 1980 (the earliest the directory's date
// can hold).
std::time_t FileTimeOf(const MailLinks& links, std::time_t arrival);

}  // namespace wpost
