/*
 * Takes a mail server's address apart into protocol, TLS mode, host and port, or gives the reason
 * it cannot. ParseServerUrl checks the scheme first, then what follows it, then host and port, and
 * returns at the first failure with a text that continues a sentence about the address. Scheme and
 * host come out in small letters, with the port filled in.
 */
#include "mailnet/server_url.h"

#include <cctype>

namespace mailnet {

namespace {

struct SchemeInfo {
  const char* name;
  MailProtocol protocol;
  bool implicitTls;
  int port;
};

// The port is used when the address names none. The TLS flag is true for the schemes ending in
// "s", where TLS starts with the connection.
constexpr SchemeInfo kSchemes[] = {
    {"smtp", MailProtocol::Smtp, false, 587}, {"smtps", MailProtocol::Smtp, true, 465},
    {"imap", MailProtocol::Imap, false, 143}, {"imaps", MailProtocol::Imap, true, 993},
    {"pop3", MailProtocol::Pop3, false, 110}, {"pop3s", MailProtocol::Pop3, true, 995},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool HostCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
}

}  // namespace

std::string ServerUrl::Base() const {
  return scheme + "://" + HostPort();
}

std::string ServerUrl::HostPort() const {
  // An IPv6 host keeps its brackets, so the port stays distinct: "[::1]:993".
  return host + ":" + std::to_string(port);
}

ParsedUrl ParseServerUrl(std::string_view text, bool outgoing) {
  ParsedUrl parsed;
  const char* expected = outgoing ? "smtp:// or smtps://" : "imap(s):// or pop3(s)://";
  size_t colon = text.find("://");
  if (colon == std::string_view::npos)
    return {{}, "it does not begin with " + std::string(expected)};
  std::string scheme = Lower(text.substr(0, colon));
  const SchemeInfo* info = nullptr;
  for (const SchemeInfo& s : kSchemes)
    if (scheme == s.name) info = &s;
  if (!info || (info->protocol == MailProtocol::Smtp) != outgoing)
    return {{}, "it does not begin with " + std::string(expected)};

  std::string_view rest = text.substr(colon + 3);
  if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  if (rest.find('@') != std::string_view::npos)
    return {{}, "it holds a login; put the login name into line 10 instead"};
  if (rest.find_first_of("/?#") != std::string_view::npos)
    return {{}, "only a host and a port may follow the scheme"};

  std::string_view host = rest, port;
  bool hasPort = false;
  // Must be settled before looking for a port, because an IPv6 address holds colons itself.
  if (!rest.empty() && rest.front() == '[') {  // [IPv6]
    size_t close = rest.find(']');
    if (close == std::string_view::npos) return {{}, "its host has no closing bracket"};
    host = rest.substr(0, close + 1);
    std::string_view after = rest.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return {{}, "something follows its host"};
      port = after.substr(1);
      hasPort = true;
    }
    for (char c : host.substr(1, host.size() - 2))
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
        return {{}, "its host is not an IPv6 address"};
  } else {
    // Splits at the first colon. An address like "::1" without brackets leaves an empty host and
    // is refused below.
    size_t portColon = rest.find(':');
    if (portColon != std::string_view::npos) {
      host = rest.substr(0, portColon);
      port = rest.substr(portColon + 1);
      hasPort = true;
    }
    for (char c : host)
      if (!HostCharacter(c)) return {{}, "its host name holds a character no host name has"};
  }
  if (host.empty() || host == "[]") return {{}, "it names no host"};

  int number = info->port;
  if (hasPort) {
    // Five digits at most keep the sum small enough for an int. "host:" has a colon but no digits
    // and is refused, which is why hasPort is kept apart from the port text.
    if (port.empty() || port.size() > 5) return {{}, "its port is not a number from 1 to 65535"};
    number = 0;
    for (char c : port) {
      if (!std::isdigit(static_cast<unsigned char>(c)))
        return {{}, "its port is not a number from 1 to 65535"};
      number = number * 10 + (c - '0');
    }
    if (number < 1 || number > 65535) return {{}, "its port is not a number from 1 to 65535"};
  }
  parsed.url = {info->protocol, info->implicitTls, scheme, Lower(host), number};
  return parsed;
}

}  // namespace mailnet
