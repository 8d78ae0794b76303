/*
 * Turns a libcurl result code into a problem kind, a sentence for the screen and short words for
 * the log. DescribeCurlFailure first settles the codes that name a cause by themselves, then looks
 * for a refusal in the server's reply lines, and falls back on a broken connection or libcurl's
 * own text last. EndsStep reads the kind chosen there, so the order of these tests also decides
 * whether a session goes on after a failure.
 */
#include "outside/wpost/transport/net_failure.h"

#include <curl/curl.h>

#include "outside/wpost/format/printable_text.h"
#include "outside/wpost/transport/net_replies.h"

namespace wpost {

namespace {

// Server text on the screen: no control characters, and not a whole screen of it.
std::string Quoted(std::string_view text) {
  // Cut before it is made printable, so the 100 counts bytes as the server sent them.
  std::string clean = PrintableText(text.substr(0, 100));
  return "\"" + clean + "\"";
}

std::string WithDetail(std::string sentence, std::string_view errorText) {
  if (!errorText.empty()) sentence += " (" + PrintableText(errorText.substr(0, 100)) + ")";
  return sentence;
}

}  // namespace

// Rejected, TooLarge and Gone concern a single message, so the next one is still worth trying. The
// default covers the rest, and a kind added to the enum later ends the step unless it is listed
// here.
bool NetFailure::EndsStep() const {
  switch (problem) {
    case NetProblem::Rejected:
    case NetProblem::TooLarge:
    case NetProblem::Gone:
    case NetProblem::None:
      return false;
    default:
      return true;
  }
}

NetFailure DescribeCurlFailure(int code, std::string_view errorText, MailProtocol protocol,
                               const std::vector<std::string>& replies, std::string_view server,
                               int timeoutSeconds) {
  const std::string name(server);
  // Used only for codes the first switch leaves open: CURLE_LOGIN_DENIED stays LoginDenied even
  // when a reply line holds a refusal.
  const std::string refusal = RefusalLine(protocol, replies);
  switch (static_cast<CURLcode>(code)) {
    case CURLE_OK:
      return {};
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return {NetProblem::BadSetting, "the server URL cannot be used", "bad URL"};
    case CURLE_COULDNT_RESOLVE_HOST:
      return {NetProblem::NoHost, "the server name " + name + " is not known", "no host"};
    case CURLE_COULDNT_CONNECT:
      return {NetProblem::Refused, name + " refused the connection (no mail server answers there)",
              "refused"};
    // This is a time-out libcurl found itself; the deadline in OnProgress is reported by Perform
    // and does not get here.
    case CURLE_OPERATION_TIMEDOUT:
      return {NetProblem::TimedOut,
              name + " stopped answering: nothing came for " + std::to_string(timeoutSeconds) +
                  " seconds",
              "time-out"};
    case CURLE_LOGIN_DENIED:
      return {NetProblem::LoginDenied,
              name + " refused the login name or password (WPOST.PAR lines 10 and 13)",
              "bad login"};
    case CURLE_AUTH_ERROR:
      return {NetProblem::LoginDenied, name + " offers no way of logging in that wpost knows",
              "no login"};
    case CURLE_PEER_FAILED_VERIFICATION:
      return {NetProblem::BadCertificate,
              WithDetail("the certificate of " + name + " could not be verified", errorText),
              "bad cert"};
    case CURLE_SSL_CACERT_BADFILE:
      return {NetProblem::BadSetting, "the CA file of WPOST.PAR line 11 cannot be read",
              "bad CA file"};
    case CURLE_USE_SSL_FAILED:
      return {NetProblem::NoStartTls,
              name + " offers no STARTTLS, and the password never goes unencrypted", "no STARTTLS"};
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_SHUTDOWN_FAILED:
      return {NetProblem::TlsFailed,
              WithDetail("the secure connection to " + name + " failed", errorText), "TLS failed"};
    case CURLE_REMOTE_FILE_NOT_FOUND:
      return {NetProblem::Gone, "the message is no longer on " + name, "gone"};
    // Perform also puts this code in when one of its callbacks stopped a transfer at the limit.
    case CURLE_FILESIZE_EXCEEDED:
      return {NetProblem::TooLarge, "the message is larger than wpost takes", "too large"};
    default:
      break;
  }
  // Tested before the broken connections: a server that refuses and then hangs up can leave
  // CURLE_RECV_ERROR together with a refusal line. That gives Rejected, and the session goes on,
  // where Broken would end it. The reply code is cut to the 11 characters the log takes.
  if (!refusal.empty())
    return {NetProblem::Rejected, name + " refused it: " + Quoted(refusal),
            RefusalCode(protocol, refusal).substr(0, 11)};
  switch (static_cast<CURLcode>(code)) {
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
      return {NetProblem::Broken, "the connection to " + name + " broke off", "broken"};
    case CURLE_WEIRD_SERVER_REPLY:
      return {NetProblem::Other, WithDetail(name + " gave an answer wpost cannot read", errorText),
              "bad reply"};
    // Code 23, for example, gets the words "error 23", within the 11 characters.
    default:
      return {NetProblem::Other,
              WithDetail(name + ": " + curl_easy_strerror(static_cast<CURLcode>(code)), errorText),
              "error " + std::to_string(code)};
  }
}

}  // namespace wpost
