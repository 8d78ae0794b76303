// wpost's settings for mail servers on the network, in WPOST.PAR lines the suite carries
// without reading them (kit/param_schema.h). With both URL lines empty wpost keeps to the outgoing
// command and the Maildir of lines 4 and 5.
#pragma once

#include <string>

#include "kit/params.h"

namespace wpost {

struct NetSettings {
  std::string outgoingUrl;     // line 8: smtp://host:587 (STARTTLS) or smtps://host:465
  std::string incomingUrl;     // line 9: imap://, imaps://, pop3:// or pop3s://host[:port]
  std::string login;           // line 10, or line 12 when line 10 is empty
  std::string caFile;          // line 11, as written: a host path, "~/..." or a DOS path
  std::string storedPassword;  // line 13 as stored; decoded only when a server asks for it
  bool pop3Delete = false;     // line 14 exactly "YES"
};

NetSettings ReadNetSettings(const kit::ParameterList& params);

// A settings line without the blanks and tabs around it.
std::string SettingLine(const kit::ParameterList& params, int line);

// What the session screen shows for a server: "imaps://mail.example.com:993 as JANE".
std::string ServerText(const std::string& url, const std::string& login);

}  // namespace wpost
