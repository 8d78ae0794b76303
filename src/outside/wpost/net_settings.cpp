#include "outside/wpost/net_settings.h"

namespace wpost {

namespace {

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

}  // namespace

NetSettings ReadNetSettings(const kit::ParameterList& params) {
  NetSettings net;
  net.outgoingUrl = Trim(params.Line(param::kOutgoingUrl));
  net.incomingUrl = Trim(params.Line(param::kIncomingUrl));
  net.login = Trim(params.Line(param::kLoginName));
  if (net.login.empty()) net.login = Trim(params.Line(kit::param::kUserName));
  net.caFile = Trim(params.Line(param::kCaFile));
  // The stored password is taken as it is: its blanks are characters of the password.
  net.storedPassword = params.Line(kit::param::kPassword);
  net.pop3Delete = Trim(params.Line(param::kPop3Delete)) == "YES";
  return net;
}

std::string ServerText(const std::string& url, const std::string& login) {
  return url + " as " + login;
}

}  // namespace wpost
