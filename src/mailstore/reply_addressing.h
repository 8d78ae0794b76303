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

// The name of an "Name <address>" entry, without its quotes, trimmed, in small letters; empty
// for an entry without "<".
std::string EntryName(std::string_view entry);

// Whether the entry is one of the user's own: its address, or its name, is one of `own`
// ("ME", "<me>", "Me <me@example.org>" and "ME <anything>" for the user name "me").
bool IsOwnEntry(std::string_view entry, const std::vector<std::string>& own);

// The entries of a recipient line, split at the commas outside quotes and angle brackets,
// trimmed; empty ones left out.
std::vector<std::string> LineEntries(std::string_view line);

// The lines of one field (each without its label) with the entries `drop` names taken out:
// a line that loses some of its entries is written again from the others (its indentation
// and its closing comma kept), a line that loses all of them goes, and every other line
// stays as it came, except that a line left last loses the comma that led to lines now gone.
std::vector<std::string> WithoutEntries(const std::vector<std::string>& lines,
                                        const std::function<bool(std::string_view)>& drop);

}  // namespace mailstore
