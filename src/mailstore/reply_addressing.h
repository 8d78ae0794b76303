// Who a reply goes to beyond what the message file says: the Reply-To of the message answered
// (kept by wpost beside the boxes) instead of its sender, and, in an answer to all, none of the
// user's own addresses among the recipients and copies.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mailstore {

struct ReplyAddressing {
  std::string replyTo;           // empty: the reply goes to the sender
  std::vector<std::string> own;  // bare addresses, small letters
};

// The user's own addresses: the mail address (WPOST.PAR line 6, "Name <address>" allowed) and
// the user name (line 12), which is the address on the local service.
std::vector<std::string> OwnAddresses(std::string_view ownAddress, std::string_view userName);

// The address of an entry: what stands between its last "<" and ">", else the entry trimmed;
// in small letters.
std::string BareAddress(std::string_view entry);

// The entries of a recipient line, split at the commas outside quotes and angle brackets,
// trimmed; empty ones left out.
std::vector<std::string> LineEntries(std::string_view line);

// The lines of one field (each without its label) with the entries `drop` names taken out:
// emptied lines go, and every line but the last ends with ",". Lines are returned as they
// came when no entry is dropped.
std::vector<std::string> WithoutEntries(const std::vector<std::string>& lines,
                                        const std::function<bool(std::string_view)>& drop);

}  // namespace mailstore
