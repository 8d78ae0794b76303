// Turns a message of the out box into an RFC 5322 message: From the user's own address, To
// and CC from the envelope, Subject, Date, Message-ID, and a MIME text/plain body in UTF-8
// converted from the PC character set; with attachments, the text and then each file in a
// multipart/mixed.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "mailstore/message_parts.h"

namespace wpost {

struct BuiltMail {
  std::string bytes;                    // the message, lines ended by LF (as sendmail -t reads)
  std::vector<std::string> recipients;  // the addresses of To and CC, without names
  std::string sender;                   // the envelope's: the From address, without its name
  std::string error;  // why the message cannot be sent ("no recipient", ...); bytes then empty
};

// The thread a reply joins: the id of the message answered, and the ids before it.
struct MailThread {
  std::string inReplyTo;   // "<id>"; empty: not a reply
  std::string references;  // "<a> <b> <id>"
};

// A file attached to the mail.
struct MailFile {
  std::string bytes;
  std::string type;     // "application/pdf"
  std::string name;     // the file name the mail gives it, UTF-8 (RFC 2231 when not ASCII)
  std::string charset;  // of a text/* file, the charset its bytes are in; may be empty
};

// ownAddress is WPOST.PAR's line 6 ("Name <user@host>" or "user@host"); like everything of
// the message it is in the PC character set. Recipient lines are split at "," and ";" outside
// quotes and angle brackets; a name without "@" is a local user's address. A reply carries
// In-Reply-To and References from `thread`; `files` are attached (a text/* one naming its
// charset when it has one), each in base64 but a mail
// (message/rfc822), which goes as it is in 7bit or 8bit with its lines ended by LF like the
// rest (as a file in base64 when it cannot: a NUL byte, a line longer than 998 octets).
BuiltMail BuildRfc5322(const mailstore::MessageParts& message, std::string_view ownAddress,
                       std::time_t date, std::string_view messageId, const MailThread& thread = {},
                       const std::vector<MailFile>& files = {});

// A new, unique Message-ID (without angle brackets) in the domain of the own address, or in
// "wirepost.invalid" when it has none.
std::string NewMessageId(std::string_view ownAddress);

}  // namespace wpost
