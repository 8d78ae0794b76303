/*
 * Gathers the mail settings from lines of the parameter list. Text lines lose the blanks and tabs
 * around them, so a line of blanks alone counts as empty, and the server settings are read from
 * the same list by ReadNetSettings.
 */
#include "outside/wpost/mail_settings.h"

namespace wpost {

namespace {

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

}  // namespace

MailSettings ReadMailSettings(const kit::ParameterList& params) {
  MailSettings settings;
  settings.outgoingCommand = Trim(params.Line(param::kOutgoingCommand));
  settings.incomingMaildir = Trim(params.Line(param::kIncomingMaildir));
  settings.userName = Trim(params.Line(kit::param::kUserName));
  settings.ownAddress = Trim(params.Line(param::kOwnAddress));
  // The user name must have been read by now, since it stands in for an empty own address.
  if (settings.ownAddress.empty()) settings.ownAddress = settings.userName;
  settings.net = ReadNetSettings(params);
  return settings;
}

}  // namespace wpost
