#include "outside/config/config_values.h"

#include <cctype>

#include "host/dos_names.h"
#include "kit/server_password.h"
#include "outside/common/command_words.h"
#include "outside/common/mail_program.h"
#include "outside/wpost/transport/net_url.h"

namespace config {

namespace {

std::string Trimmed(std::string_view s) {
  const size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  return b == std::string_view::npos ? "" : std::string(s.substr(b, e - b + 1));
}

std::string Capitals(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool IsYes(const std::string& value) {
  const std::string v = Capitals(Trimmed(value));
  return v == "YES" || v == "Y";
}

bool IsNo(const std::string& value) {
  const std::string v = Capitals(Trimmed(value));
  return v.empty() || v == "NO" || v == "N";
}

std::optional<std::string> DirectoryProblem(const std::string& value) {
  const std::string dir = Trimmed(value);
  if (dir.empty()) return std::nullopt;
  if (dir.find(':') != std::string::npos)
    return "GIVE THE DIRECTORY WITHOUT DRIVE OR COLON, FOR EXAMPLE MAIL.";
  if (dir.front() == '\\' || dir.front() == '/' || dir.back() == '\\' || dir.back() == '/')
    return "THE DIRECTORY MAY NOT BEGIN OR END WITH \\.";
  size_t start = 0;
  while (start <= dir.size()) {
    size_t end = dir.find_first_of("\\/", start);
    if (end == std::string::npos) end = dir.size();
    std::string part = dir.substr(start, end - start);
    if (!host::FitsDos83(part) || host::HasWildcards(part))
      return "EACH PART OF THE DIRECTORY MUST BE A DOS NAME (UP TO 8 LETTERS, DOT, 3).";
    start = end + 1;
  }
  return std::nullopt;
}

// `mailProgram`: the program is looked for where the communications program looks for it.
std::optional<std::string> CommandProblem(const std::string& value, const char* what,
                                          const ProgramFinder& programFound,
                                          bool mailProgram = false) {
  if (Trimmed(value).empty()) return std::nullopt;
  auto words = outside::SplitCommandWords(value);
  if (!words) return std::string(what) + ": A QUOTE IS NOT CLOSED.";
  if (words->empty() || (*words)[0].empty()) return std::string(what) + ": NO PROGRAM GIVEN.";
  const bool found = mailProgram ? outside::FindMailProgram((*words)[0], programFound).has_value()
                                 : programFound((*words)[0]);
  if (!found) return std::string(what) + ": PROGRAM " + (*words)[0].substr(0, 30) + " NOT FOUND.";
  return std::nullopt;
}

std::optional<std::string> MaildirProblem(const std::string& value) {
  const std::string dir = Trimmed(value);
  if (dir.empty() || dir.front() == '/' || dir == "~" || dir.starts_with("~/")) return std::nullopt;
  return "THE MAILDIR IS A FULL PATH (/home/you/Maildir or ~/Maildir), OR EMPTY.";
}

std::optional<std::string> AddressProblem(const std::string& value) {
  const std::string address = Trimmed(value);
  if (address.empty()) return std::nullopt;
  const size_t at = address.find('@');
  const bool wellFormed = at != std::string::npos && at > 0 && at + 1 < address.size() &&
                          address.find('@', at + 1) == std::string::npos &&
                          address.find_first_of(" \t<>,;:\"()[]\\") == std::string::npos;
  if (wellFormed) return std::nullopt;
  return "THE MAIL ADDRESS MUST LOOK LIKE you@example.org, OR BE EMPTY.";
}

// The communications program's own reading of a server URL, so that what is saved here is
// what it can use.
std::optional<std::string> ServerUrlProblem(const std::string& value, bool outgoing) {
  const std::string url = Trimmed(value);
  if (url.empty()) return std::nullopt;
  const std::string error = wpost::ParseServerUrl(url, outgoing).error;
  if (error.empty()) return std::nullopt;
  return std::string(outgoing ? "OUTGOING" : "INCOMING") + " SERVER: " + Capitals(error) + ".";
}

std::optional<std::string> LoginProblem(const std::string& value) {
  if (Trimmed(value).find_first_of(" \t") == std::string::npos) return std::nullopt;
  return "THE LOGIN NAME HOLDS NO BLANK (EMPTY: YOUR USER NAME).";
}

// A host path, one below the home directory, or a DOS path: as the communications program
// finds the file.
std::optional<std::string> CaFileProblem(const std::string& value) {
  const std::string path = Trimmed(value);
  const bool dosPath = path.size() > 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
                       path[1] == ':' && path[2] == '\\';
  if (path.empty() || path.front() == '/' || path.starts_with("~/") || dosPath) return std::nullopt;
  return "THE CA FILE IS A FULL PATH (/etc/ca.pem, ~/ca.pem or C:\\CA.PEM), OR EMPTY.";
}

std::optional<std::string> PasswordProblem(const ConfigValues& v, bool passwordStored, int offset) {
  if (v.password != v.passwordAgain)
    return "THE TWO PASSWORDS DIFFER: TYPE THE SAME PASSWORD TWICE.";
  if (v.password.empty())
    return passwordStored ? std::nullopt
                          : std::optional<std::string>("TYPE A PASSWORD, THEN AGAIN BELOW IT.");
  if (v.password.size() > static_cast<size_t>(kMaxPasswordLength))
    return "A PASSWORD HAS AT MOST 20 CHARACTERS.";
  const int shift = static_cast<int>(v.password.size()) + offset;
  for (unsigned char c : Capitals(v.password))
    if (c < 32 || c + shift > 255) return "THE PASSWORD HOLDS A CHARACTER THAT CANNOT BE STORED.";
  return std::nullopt;
}

// Any characters a terminal types, case kept; only its length is bounded.
std::optional<std::string> ServerPasswordProblem(const ConfigValues& v) {
  if (v.serverPassword != v.serverPasswordAgain)
    return "THE TWO SERVER PASSWORDS DIFFER: TYPE THE SAME PASSWORD TWICE.";
  if (v.serverPassword.size() > kit::kMaxServerPasswordLength)
    return "A SERVER PASSWORD HAS AT MOST 255 CHARACTERS.";
  for (unsigned char c : v.serverPassword)
    if (c < 32 || c == 127) return "THE SERVER PASSWORD HOLDS A CONTROL CHARACTER.";
  return std::nullopt;
}

}  // namespace

std::string& ConfigValues::Of(Field field) {
  return const_cast<std::string&>(static_cast<const ConfigValues&>(*this).Of(field));
}

const std::string& ConfigValues::Of(Field field) const {
  switch (field) {
    case Field::Drive:
      return drive;
    case Field::Directory:
      return directory;
    case Field::Printer:
      return printer;
    case Field::UserName:
      return userName;
    case Field::Password:
      return password;
    case Field::PasswordAgain:
      return passwordAgain;
    case Field::Monochrome:
      return monochrome;
    case Field::OutgoingCommand:
      return outgoingCommand;
    case Field::IncomingMaildir:
      return incomingMaildir;
    case Field::OwnAddress:
      return ownAddress;
    case Field::OtherSystem:
      return otherSystem;
    case Field::OutgoingUrl:
      return outgoingUrl;
    case Field::IncomingUrl:
      return incomingUrl;
    case Field::LoginName:
      return loginName;
    case Field::CaFile:
      return caFile;
    case Field::Pop3Delete:
      return pop3Delete;
    case Field::ServerPassword:
      return serverPassword;
    case Field::ServerPasswordAgain:
      return serverPasswordAgain;
    case Field::PasswordCommand:
      break;
  }
  return passwordCommand;
}

ConfigValues ValuesFromParameters(const kit::ParameterList& list) {
  ConfigValues v;
  v.drive = list.Line(kit::param::kSystemDrive);
  v.directory = list.Line(kit::param::kSystemDirectory);
  v.printer = list.Line(kit::param::kPrinterNumber);
  v.userName = list.Line(kit::param::kUserName);
  v.monochrome = kit::IsMonochrome(list) ? "YES" : "NO";
  v.outgoingCommand = list.Line(param::kOutgoingCommand);
  v.incomingMaildir = list.Line(param::kIncomingMaildir);
  v.ownAddress = list.Line(param::kOwnAddress);
  v.otherSystem = list.Line(param::kOtherSystem);
  v.outgoingUrl = list.Line(param::kOutgoingUrl);
  v.incomingUrl = list.Line(param::kIncomingUrl);
  v.loginName = list.Line(param::kLoginName);
  v.caFile = list.Line(param::kCaFile);
  const std::string pop3Delete = Trimmed(list.Line(param::kPop3Delete));
  v.pop3Delete = pop3Delete == "YES" ? "YES" : pop3Delete.empty() ? "" : "NO";
  v.passwordCommand = list.Line(param::kPasswordCommand);
  return v;
}

std::optional<Problem> CheckValues(const ConfigValues& v, bool passwordStored, int offset,
                                   const ProgramFinder& programFound) {
  const std::string drive = Capitals(Trimmed(v.drive));
  if (drive.size() != 1 || drive[0] < 'A' || drive[0] > 'Z')
    return Problem{Field::Drive, "THE SYSTEM DRIVE MUST BE ONE LETTER, A TO Z."};
  if (auto p = DirectoryProblem(v.directory)) return Problem{Field::Directory, *p};
  const std::string printer = Trimmed(v.printer);
  if (printer.size() != 1 || printer[0] < '1' || printer[0] > '9')
    return Problem{Field::Printer, "THE PRINTER NUMBER MUST BE ONE DIGIT, 1 TO 9 (1 IS LPT1)."};
  if (Trimmed(v.userName).empty())
    return Problem{Field::UserName, "THE USER NAME MUST NOT BE EMPTY."};
  if (auto p = PasswordProblem(v, passwordStored, offset)) return Problem{Field::Password, *p};
  if (!IsYes(v.monochrome) && !IsNo(v.monochrome))
    return Problem{Field::Monochrome, "MONOCHROME IS YES OR NO."};
  if (auto p = CommandProblem(v.outgoingCommand, "OUTGOING MAIL COMMAND", programFound, true))
    return Problem{Field::OutgoingCommand, *p};
  if (auto p = MaildirProblem(v.incomingMaildir)) return Problem{Field::IncomingMaildir, *p};
  if (auto p = AddressProblem(v.ownAddress)) return Problem{Field::OwnAddress, *p};
  if (auto p = CommandProblem(v.otherSystem, "OTHER-SYSTEM COMMAND", programFound))
    return Problem{Field::OtherSystem, *p};
  if (auto p = ServerUrlProblem(v.outgoingUrl, true)) return Problem{Field::OutgoingUrl, *p};
  if (auto p = ServerUrlProblem(v.incomingUrl, false)) return Problem{Field::IncomingUrl, *p};
  if (auto p = LoginProblem(v.loginName)) return Problem{Field::LoginName, *p};
  if (auto p = CaFileProblem(v.caFile)) return Problem{Field::CaFile, *p};
  if (!IsYes(v.pop3Delete) && !IsNo(v.pop3Delete))
    return Problem{Field::Pop3Delete, "POP3 DELETE IS YES OR NO (EMPTY: NO)."};
  if (auto p = ServerPasswordProblem(v)) return Problem{Field::ServerPassword, *p};
  if (auto p = CommandProblem(v.passwordCommand, "PASSWORD COMMAND", programFound))
    return Problem{Field::PasswordCommand, *p};
  return std::nullopt;
}

std::string DataPathOf(const ConfigValues& v) {
  const std::string drive = Capitals(Trimmed(v.drive));
  const std::string dir = Capitals(Trimmed(v.directory));
  return dir.empty() ? drive + ":" : drive + ":\\" + dir;
}

void ApplyValues(const ConfigValues& v, int offset, kit::ParameterList& list) {
  list.SetLine(kit::param::kSystemDrive, Capitals(Trimmed(v.drive)));
  std::string dir = Capitals(Trimmed(v.directory));
  for (char& c : dir)
    if (c == '/') c = '\\';
  list.SetLine(kit::param::kSystemDirectory, dir);
  list.SetLine(kit::param::kPrinterNumber, Trimmed(v.printer));
  list.SetLine(kit::param::kUserName, Trimmed(v.userName));
  if (!v.password.empty())
    list.SetLine(kit::param::kPassword, kit::EncodePassword(Capitals(v.password), offset));
  list.SetLine(kit::param::kMonochrome, IsYes(v.monochrome) ? "YES" : "NO");
  list.SetLine(param::kOutgoingCommand, Trimmed(v.outgoingCommand));
  list.SetLine(param::kIncomingMaildir, Trimmed(v.incomingMaildir));
  list.SetLine(param::kOwnAddress, Trimmed(v.ownAddress));
  list.SetLine(param::kOtherSystem, Trimmed(v.otherSystem));
  list.SetLine(param::kOutgoingUrl, Trimmed(v.outgoingUrl));
  list.SetLine(param::kIncomingUrl, Trimmed(v.incomingUrl));
  list.SetLine(param::kLoginName, Trimmed(v.loginName));
  list.SetLine(param::kCaFile, Trimmed(v.caFile));
  const std::string pop3Delete = Trimmed(v.pop3Delete);
  list.SetLine(param::kPop3Delete, IsYes(pop3Delete) ? "YES" : pop3Delete.empty() ? "" : "NO");
  if (v.serverPassword == kNoServerPassword)
    list.SetLine(param::kServerPassword, "");
  else if (!v.serverPassword.empty())
    list.SetLine(param::kServerPassword, kit::ScrambleServerPassword(v.serverPassword, offset));
  list.SetLine(param::kPasswordCommand, Trimmed(v.passwordCommand));
}

}  // namespace config
