// The values of the configuration form, the check of each, and how they go into WPOST.PAR.
// Which line a field sets, how it is checked and what the form says of it are the parameter
// schema's (kit/param_schema.h).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "kit/param_schema.h"
#include "kit/params.h"

namespace config {

inline constexpr int kMaxPasswordLength = 20;  // the sign-on field takes 20 characters

// The fields of the form, in the order they are shown.
enum class Field {
  Drive,
  Directory,
  Printer,
  UserName,
  Password,
  PasswordAgain,
  Monochrome,
  OutgoingCommand,
  IncomingMaildir,
  OwnAddress,
  OtherSystem,
  OutgoingUrl,
  IncomingUrl,
  LoginName,
  CaFile,
  Pop3Delete,
  ServerPassword,
  ServerPasswordAgain,
  PasswordCommand,
  RepeatMinutes,
  PurgeKeepDays,
  QuoteAnswers,
};
inline constexpr int kFieldCount = 22;

// Typed as the servers' password, it removes the stored one (the servers then take line 13's).
inline constexpr const char* kNoServerPassword = "-";

// The WPOST.PAR line a field sets (both password fields set line 13).
int LineOf(Field field);

struct ConfigValues {
  std::string drive, directory, printer, userName, password, passwordAgain, monochrome;
  std::string outgoingCommand, incomingMaildir, ownAddress, otherSystem;
  std::string outgoingUrl, incomingUrl, loginName, caFile, pop3Delete;
  std::string serverPassword, serverPasswordAgain, passwordCommand;
  std::string repeatMinutes, purgeKeepDays, quoteAnswers;
  std::string& Of(Field field);
  const std::string& Of(Field field) const;
};

// The form as the parameter file fills it (the password fields start empty; POP3 delete is
// "YES" only for a line that is exactly YES, as the communications program reads it).
ConfigValues ValuesFromParameters(const kit::ParameterList& list);

struct Problem {
  Field field;
  std::string message;
};

// Whether the program of a command (its first word) can be run: a path, or a name on PATH.
using ProgramFinder = std::function<bool(const std::string&)>;

// The first value that cannot be stored, with why. Empty passwords keep a stored one.
std::optional<Problem> CheckValues(const ConfigValues& values, bool passwordStored,
                                   int passwordOffset, const ProgramFinder& programFound);

// The data directory the values give: "C:" or "C:\MAIL".
std::string DataPathOf(const ConfigValues& values);

// Puts the checked values into the list: drive and directory in capitals, the password in
// capitals (the sign-on compares capitals) scrambled with the offset, monochrome "YES" or
// "NO", POP3 delete "YES", "NO" or empty as it was; an empty password keeps the stored line.
// The servers' password keeps its case in a scrambled form of its own (kNoServerPassword
// empties its line, an empty one keeps it). Every other line stays as it was.
void ApplyValues(const ConfigValues& values, int passwordOffset, kit::ParameterList& list);

}  // namespace config
