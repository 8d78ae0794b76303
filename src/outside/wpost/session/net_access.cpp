/*
 * Turns the mail server settings into what a connection needs: a password and a checked server
 * with its login, time-out and CA file. The caller gets the password first and passes it by
 * reference to the second function, which returns either a filled access or an error sentence with
 * short words for the log.
 */
#include "outside/wpost/session/net_access.h"

#include "host/process/environment.h"
#include "kit/param_schema.h"
#include "kit/server_password.h"
#include "outside/wpost/format/printable_text.h"
#include "outside/wpost/transport/password_command.h"

namespace wpost {

Secret ServicePassword(const Transfer& t) {
  if (!t.mail.net.passwordCommand.empty())
    return PasswordFromCommand(t.mail.net.passwordCommand, t.commandTimeout);
  const int offset = t.host.settings.passwordOffset;
  // A stored server password that does not unscramble gives no value, and the choice falls through
  // to the stored mail-service password.
  if (!t.mail.net.storedServerPassword.empty())
    if (auto own = kit::UnscrambleServerPassword(t.mail.net.storedServerPassword, offset))
      return Secret(std::move(*own));
  return Secret(kit::DecodePassword(t.mail.net.storedPassword, offset));
}

PreparedServer PrepareServer(const Transfer& t, bool outgoing, const Secret& password) {
  PreparedServer prepared;
  const std::string& text = outgoing ? t.mail.net.outgoingUrl : t.mail.net.incomingUrl;
  ParsedUrl parsed = ParseServerUrl(text, outgoing);
  if (!parsed.error.empty()) {
    prepared.error =
        std::string("the ") + (outgoing ? "outgoing" : "incoming") + " server URL \"" +
        PrintableText(text.substr(0, 60)) + "\" (WPOST.PAR line " +
        std::to_string(outgoing ? kit::param::kOutgoingUrl : kit::param::kIncomingUrl) +
        ") cannot be used: " + parsed.error;
    prepared.words = "bad URL";
    return prepared;
  }
  // The URL is judged first, so with both wrong the user reads about the URL.
  if (!password.Problem().empty()) {
    prepared.error = password.Problem();
    prepared.words = "no password";
    return prepared;
  }
  prepared.access.url = parsed.url;
  prepared.access.login = t.mail.net.login;
  prepared.access.password = &password;
  prepared.access.timeoutSeconds = t.commandTimeout;
  const std::string& ca = t.mail.net.caFile;
  if (!ca.empty()) {
    std::string path = host::ExpandHome(ca);
    // After the home directory is put in, a leading slash marks a host path; anything else is
    // mapped as a DOS path.
    prepared.access.caFile = path[0] == '/' ? path : t.host.fs.HostPath(path);  // C:\CERTS\CA.PEM
  }
  return prepared;
}

}  // namespace wpost
