// Reading what mail servers answer: the listings wpost asks for, and the reply line that says
// why a command was refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "outside/wpost/transport/net_url.h"

namespace wpost {

// The UIDs of the "* SEARCH ..." lines of an IMAP answer, in the order given.
std::vector<unsigned long> ParseImapSearch(std::string_view body);
// The UIDVALIDITY among IMAP reply lines ("* OK [UIDVALIDITY 1234] ...").
std::optional<unsigned long> ParseUidValidity(const std::vector<std::string>& lines);
// How many messages the mailbox holds: the last "* 5000 EXISTS" among the reply lines.
std::optional<unsigned long> ParseImapExists(const std::vector<std::string>& lines);

// What the server said of the message it sends in answer to a fetch: the line
// "* 2 FETCH (UID 7 BODY[] {1234}" gives UID 7 and a literal of 1234 bytes.
struct ImapFetchAnswer {
  std::optional<unsigned long> uid;
  std::optional<unsigned long long> literalSize;
};
// The last such line among the reply lines (a FETCH line of flags alone counts only when no
// line has a literal); both empty when there is none.
ImapFetchAnswer ParseImapFetchAnswer(const std::vector<std::string>& lines);

// One line of a POP3 listing: "3 1234" of LIST (the size) or "3 000a8c2e" of UIDL.
struct Pop3Item {
  int number = 0;
  std::string value;
};
// The lines of a POP3 listing; lines that are not "number value" are left out.
std::vector<Pop3Item> ParsePop3Listing(std::string_view body);

// The last line among a step's reply lines in which the server refused something: SMTP
// "550 5.1.1 ...", IMAP "A004 NO ..." or "A004 BAD ...", POP3 "-ERR ...". Empty when none.
std::string RefusalLine(MailProtocol protocol, const std::vector<std::string>& replies);
// The short form of a refusal line for the status log: "550 5.1.1", "NO", "-ERR".
std::string RefusalCode(MailProtocol protocol, std::string_view refusal);

// Text with LF line ends as SMTP carries it: every line ended by CR LF, the last one too.
std::string WithCrLf(std::string_view text);

}  // namespace wpost
