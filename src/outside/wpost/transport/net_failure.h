// Why a step with a mail server failed, in words for the session screen and the status log.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "outside/wpost/transport/net_url.h"

namespace wpost {

enum class NetProblem {
  None,
  BadSetting,      // a URL or the CA file setting cannot be used
  NoHost,          // the host name is not known
  Refused,         // nothing accepts connections there
  TimedOut,        // the server stopped answering
  TlsFailed,       // the secure connection could not be made
  NoStartTls,      // smtp://, imap://, pop3:// to a server without STARTTLS
  BadCertificate,  // the server's certificate does not verify
  LoginDenied,     // wrong login name or password
  Rejected,        // the server refused a command (a recipient, the message)
  Broken,          // the connection broke off
  TooLarge,        // a message larger than wpost takes
  Gone,            // the message is no longer on the server
  Stopped,         // the user ended the session (F10, Ctrl-C)
  Other,
};

struct NetFailure {
  NetProblem problem = NetProblem::None;
  std::string sentence;  // for the screen: "127.0.0.1:587 refused the login name or password"
  std::string words;     // for the status log, at most 11 characters: "bad login"

  bool Failed() const { return problem != NetProblem::None; }
  // Whether every further message of the session would meet the same failure, so that the
  // step stops instead of trying each one.
  bool EndsStep() const;
};

// A libcurl result code (CURLcode) with the library's error text and the server's reply lines
// of the step, described. `server` names the server ("127.0.0.1:587"); `timeoutSeconds` is the
// time-out of each step.
NetFailure DescribeCurlFailure(int code, std::string_view errorText, MailProtocol protocol,
                               const std::vector<std::string>& replies, std::string_view server,
                               int timeoutSeconds);

}  // namespace wpost
