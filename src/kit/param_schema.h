// WPOST.PAR line by line: every line a program of the suite reads or the configuration form
// sets, who reads it, what a first configuration offers, what an empty line means, how the
// form checks a value and the help the form shows for it. The readers take their line numbers
// from here, and the form its checks and help.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace kit {

namespace param {
inline constexpr int kSystemDrive = 1;
inline constexpr int kSystemDirectory = 2;
inline constexpr int kPrinterNumber = 3;
inline constexpr int kOutgoingCommand = 4;
inline constexpr int kIncomingMaildir = 5;
inline constexpr int kOwnAddress = 6;
inline constexpr int kOtherSystem = 7;
inline constexpr int kOutgoingUrl = 8;
inline constexpr int kIncomingUrl = 9;
inline constexpr int kLoginName = 10;
inline constexpr int kCaFile = 11;
inline constexpr int kUserName = 12;
inline constexpr int kPassword = 13;
inline constexpr int kPop3Delete = 14;
inline constexpr int kRepeatMinutes = 15;
inline constexpr int kPurgeKeepDays = 16;
inline constexpr int kServerPassword = 20;   // the servers' own password, scrambled
inline constexpr int kPasswordCommand = 21;  // a command whose first output line is it
inline constexpr int kQuoteAnswers = 22;     // YES: an answer opens on the message, quoted
inline constexpr int kOutCounter = 33;
inline constexpr int kMonochrome = 46;
}  // namespace param

// The programs that read a line (CONFIG writes every line of the table but the counter).
enum ParamReader : unsigned {
  ReadByMainProgram = 1u << 0,
  ReadByFilingProgram = 1u << 1,
  ReadByCompose = 1u << 2,
  ReadByWpost = 1u << 3,
  ReadByOther = 1u << 4,
  ReadByUtility = 1u << 5,
};

// How the configuration form checks a value before it saves it.
enum class ParamCheck {
  None,            // not on the form
  DriveLetter,     // one letter, A to Z
  Directory,       // DOS names joined by "\", no drive, no "\" at either end; may be empty
  PrinterNumber,   // one digit, 1 to 9
  NotEmpty,        // any text but none
  Password,        // typed twice, at most 20 characters the scrambling can store
  YesNo,           // YES or NO (Y, N, any case; empty counts as NO)
  Command,         // a program that can be found, with its arguments; may be empty
  MailCommand,     // the same, the program looked for where mail programs are (/usr/sbin)
  Maildir,         // a full path or "~/..."; may be empty
  MailAddress,     // user@host; may be empty
  OutgoingServer,  // smtp:// or smtps:// as wpost reads it; may be empty
  IncomingServer,  // imap://, imaps://, pop3:// or pop3s://; may be empty
  LoginName,       // no blank
  CaFile,          // a host path, "~/..." or a DOS path; may be empty
  RepeatMinutes,   // a whole number of minutes, 0 to 1440; may be empty
  KeepDays,        // a whole number of days, 0 to 3650; may be empty
  ServerPassword,  // typed twice, case kept, at most 255 characters without control ones
};

struct ParamLine {
  int line;
  std::string_view name;       // as the form's messages name it, in small letters
  std::string_view offered;    // what a first configuration starts from; empty: nothing
  std::string_view whenEmpty;  // what an empty line means to its readers
  unsigned readers;            // ParamReader bits
  ParamCheck check;
  // What the form says when the check fails; for a command and a server, the words its
  // reasons follow. Empty where the check has reasons of its own (directory, password).
  std::string_view problem;
  std::string_view help;  // the form's help line; empty for a line not on the form
};

// A help line is shown on row 23 from column 2, and column 80 is left free so that the line
// never runs on into row 24.
inline constexpr std::size_t kHelpWidth = 78;

// Every line of the table, in the order of the file.
std::span<const ParamLine> ParameterSchema();
// The entry of a line. Every line named in kit::param has one.
const ParamLine& SchemaOf(int line);

}  // namespace kit
