/*
 * Reads the mail server settings from the parameter list. SettingLine is the shared trimmer, and
 * the password line alone bypasses it.
 */
#include "outside/wpost/session/net_settings.h"

namespace wpost {

std::string SettingLine(const kit::ParameterList& params, int line) {
  const std::string& s = params.Line(line);
  size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  // For "  YES" followed by a tab, b is 2 and e is 4, so three characters remain. A line of blanks
  // gives an empty string.
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

NetSettings ReadNetSettings(const kit::ParameterList& params) {
  NetSettings net;
  net.outgoingUrl = SettingLine(params, kit::param::kOutgoingUrl);
  net.incomingUrl = SettingLine(params, kit::param::kIncomingUrl);
  net.login = SettingLine(params, kit::param::kLoginName);
  // Tested after trimming, so a login line of blanks also falls back to the user name.
  if (net.login.empty()) net.login = SettingLine(params, kit::param::kUserName);
  net.caFile = SettingLine(params, kit::param::kCaFile);
  // The stored password is taken as it is: its blanks are characters of the password.
  net.storedPassword = params.Line(kit::param::kPassword);
  // Case counts: "yes" leaves deletion off.
  net.pop3Delete = SettingLine(params, kit::param::kPop3Delete) == "YES";
  return net;
}

std::string ServerText(const std::string& url, const std::string& login) {
  return url + " as " + login;
}

}  // namespace wpost
