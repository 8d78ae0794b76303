/*
 * Makes a configured mail server ready for connecting. PrepareServer parses the URL for the chosen
 * direction and fills in login, password, time-out and CA file; a URL that cannot be parsed comes
 * back as error texts, which the caller must check before using the access.
 */
#include "outside/wpost/session/net_access.h"

#include "host/environment.h"
#include "kit/param_schema.h"
#include "outside/wpost/format/printable_text.h"

namespace wpost {

Secret ServicePassword(const Transfer& t) {
  return Secret(kit::DecodePassword(t.mail.net.storedPassword, t.host.settings.passwordOffset));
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
  prepared.access.url = parsed.url;
  prepared.access.login = t.mail.net.login;
  prepared.access.password = &password;
  prepared.access.timeoutSeconds = t.commandTimeout;
  const std::string& ca = t.mail.net.caFile;
  if (!ca.empty()) {
    // The home directory is expanded first, so that "~/ca.pem" is already absolute when the test
    // below tells host paths from DOS paths.
    std::string path = host::ExpandHome(ca);
    prepared.access.caFile = path[0] == '/' ? path : t.host.fs.HostPath(path);  // C:\CERTS\CA.PEM
  }
  return prepared;
}

}  // namespace wpost
