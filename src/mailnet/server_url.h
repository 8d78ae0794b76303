// A mail server's URL from WPOST.PAR: which protocol, whether TLS starts at once (smtps,
// imaps, pop3s) or by STARTTLS (smtp, imap, pop3: always required, for the password never
// crosses the network in the clear), the host and the port.
#pragma once

#include <string>
#include <string_view>

namespace mailnet {

enum class MailProtocol { Smtp, Imap, Pop3 };

struct ServerUrl {
  MailProtocol protocol = MailProtocol::Smtp;
  bool implicitTls = false;
  std::string scheme;  // "smtp", "smtps", ...
  std::string host;    // a name, an IPv4 address, or an IPv6 address in brackets
  int port = 0;

  // "imaps://host:993": the start of every URL the library is given.
  std::string Base() const;
  // "host:port": names the account in the memory of fetched mail.
  std::string HostPort() const;
};

struct ParsedUrl {
  ServerUrl url;
  std::string error;  // why the text is no server URL; empty when it is one
};

// Reads "scheme://host[:port][/]". A port left out is the scheme's usual one (587, 465, 143,
// 993, 110, 995). A login or password in the URL is refused: they belong in lines 10 and 13.
// `outgoing` allows smtp and smtps, otherwise imap, imaps, pop3 and pop3s.
ParsedUrl ParseServerUrl(std::string_view text, bool outgoing);

}  // namespace mailnet
