/*
 * Gathers the settings of a mail session from the parameter list, with SettingLine trimming the
 * text lines and ReadNetSettings filling in the servers.
 */
#include "outside/wpost/session/mail_settings.h"

namespace wpost {

MailSettings ReadMailSettings(const kit::ParameterList& params) {
  MailSettings settings;
  settings.outgoingCommand = SettingLine(params, kit::param::kOutgoingCommand);
  settings.incomingMaildir = SettingLine(params, kit::param::kIncomingMaildir);
  settings.userName = SettingLine(params, kit::param::kUserName);
  settings.ownAddress = SettingLine(params, kit::param::kOwnAddress);
  // Needs userName, so it must stay after that line.
  if (settings.ownAddress.empty()) settings.ownAddress = settings.userName;
  settings.net = ReadNetSettings(params);
  return settings;
}

}  // namespace wpost
