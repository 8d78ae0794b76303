/*
 * Holds the one table that describes the settings file and two ways to reach it. ParameterSchema
 * hands out the whole table for code that walks the settings, and SchemaOf finds a single entry by
 * its line number in the file. The table is constant and has static storage, so the spans,
 * references and texts handed out stay valid while the program runs and need no copy. Nothing here
 * reads the settings or checks a value: an entry only names the check and carries the words that
 * go with it.
 */
#include "kit/param_schema.h"

#include <array>
#include <stdexcept>
#include <string>

namespace kit {

namespace {

constexpr unsigned kSuite = ReadByMainProgram | ReadByFilingProgram;

constexpr std::array<ParamLine, 21> kSchema = {{
    {param::kSystemDrive, "system drive", "C", "the system is not configured yet", kSuite,
     ParamCheck::DriveLetter, "THE SYSTEM DRIVE MUST BE ONE LETTER, A TO Z.",
     "The drive letter of the system: the mail data lives on it."},
    {param::kSystemDirectory, "system directory", "MAIL", "the mail data lies in the drive's root",
     ReadByMainProgram, ParamCheck::Directory, "",
     "The mail directory on that drive, without drive or \\ (MAIL). Empty: the root."},
    {param::kPrinterNumber, "printer number", "1", "no printer is named", kSuite,
     ParamCheck::PrinterNumber, "THE PRINTER NUMBER MUST BE ONE DIGIT, 1 TO 9 (1 IS LPT1).",
     "The printer to print on: 1 is LPT1 (the setting WIREPOST_LPT1)."},
    {param::kOutgoingCommand, "outgoing mail command", "", "the built-in local mail service",
     ReadByWpost, ParamCheck::MailCommand, "OUTGOING MAIL COMMAND",
     "The program that sends mail (sendmail -t -i); empty: the local service."},
    {param::kIncomingMaildir, "incoming Maildir", "", "the local service's Maildir", ReadByWpost,
     ParamCheck::Maildir, "THE MAILDIR IS A FULL PATH (/home/you/Maildir or ~/Maildir), OR EMPTY.",
     "The Maildir new mail is taken from (~/Maildir); empty: the local service's."},
    {param::kOwnAddress, "own mail address", "", "the user name", ReadByWpost,
     ParamCheck::MailAddress,
     "THE ADDRESS MUST BE you@example.org OR Ann Lee <you@example.org>, OR EMPTY.",
     "Sent as From: you@example.org or Ann Lee <you@example.org>; empty: user name."},
    {param::kOtherSystem, "other-system command", "", "no other system is set up", ReadByOther,
     ParamCheck::Command, "OTHER-SYSTEM COMMAND",
     "What F3 Connect to Other System runs (ssh you@host.example.org); empty: none."},
    {param::kOutgoingUrl, "outgoing server", "", "line 4", ReadByWpost, ParamCheck::OutgoingServer,
     "OUTGOING SERVER",
     "smtp://host:587 (STARTTLS) or smtps://host:465; empty: the outgoing command."},
    {param::kIncomingUrl, "incoming server", "", "line 5", ReadByWpost, ParamCheck::IncomingServer,
     "INCOMING SERVER",
     "imap://, imaps://, pop3:// or pop3s://, then host[:port]; empty: the Maildir."},
    {param::kLoginName, "login name", "", "the user name of line 12", ReadByWpost,
     ParamCheck::LoginName, "THE LOGIN NAME HOLDS NO BLANK (EMPTY: YOUR USER NAME).",
     "Your login on both servers; empty: your user name."},
    {param::kCaFile, "CA file", "", "the system's CAs", ReadByWpost, ParamCheck::CaFile,
     "THE CA FILE IS A FULL PATH (/etc/ca.pem, ~/ca.pem or C:\\CA.PEM), OR EMPTY.",
     "The CA (PEM) of servers with a certificate of their own; empty: the system's."},
    {param::kUserName, "user name", "", "the system is not configured yet",
     kSuite | ReadByCompose | ReadByWpost, ParamCheck::NotEmpty, "THE USER NAME MUST NOT BE EMPTY.",
     "Your user name on the mail service; it follows From: in your messages."},
    {param::kPassword, "password", "", "the system is not configured yet",
     ReadByMainProgram | ReadByWpost, ParamCheck::Password, "",
     "Your mail-service password, up to 20 characters; small letters are capitals."},
    {param::kPop3Delete, "POP3 delete", "", "nothing is deleted on the server", ReadByWpost,
     ParamCheck::YesNo, "POP3 DELETE IS YES OR NO (EMPTY: NO).",
     "YES: mail fetched over POP3 is deleted on the server; NO or empty: kept."},
    {param::kRepeatMinutes, "repeated receive", "", "a connection set for later is made once",
     ReadByMainProgram, ParamCheck::RepeatMinutes,
     "RECEIVE AGAIN EVERY: MINUTES FROM 1 TO 1440, OR EMPTY (0: ONCE ONLY).",
     "After a connection set for later, a receive this often until F10; empty: once."},
    {param::kPurgeKeepDays, "days purged mail is kept", "", "30 days",
     ReadByFilingProgram | ReadByUtility, ParamCheck::KeepDays,
     "KEEP PURGED MAIL: DAYS FROM 0 TO 3650, OR EMPTY (30).",
     "Purged messages the disk utilities can bring back, this many days; empty: 30."},
    {param::kServerPassword, "server password", "", "the servers take line 13's password",
     ReadByWpost, ParamCheck::ServerPassword, "",
     "The servers' own password, as typed (up to 255); \"-\" removes it."},
    {param::kPasswordCommand, "password command", "", "the servers take line 20's password",
     ReadByWpost, ParamCheck::Command, "PASSWORD COMMAND",
     "A program that prints the password first (pass show mail/imap); empty: none."},
    {param::kQuoteAnswers, "quoting in answers", "", "an answer starts with its envelope alone",
     ReadByFilingProgram, ParamCheck::YesNo, "QUOTE IN ANSWERS IS YES OR NO (EMPTY: NO).",
     "YES: an answer opens on the message answered, its lines after \"> \"; empty: NO."},
    {param::kOutCounter, "out-box counter", "", "the next out-box name is OUT.000",
     ReadByFilingProgram | ReadByCompose, ParamCheck::None, "", ""},
    {param::kMonochrome, "monochrome", "", "coloured menus", kSuite, ParamCheck::YesNo,
     "MONOCHROME IS YES OR NO.", "YES for white on black menus, NO for colours."},
}};

}  // namespace

std::span<const ParamLine> ParameterSchema() {
  return kSchema;
}

// Searches by the line field because the numbers have gaps, so the table cannot be indexed by
// line. The first match wins, which means a line number must stand in the table once only. The
// reference returned points into the table.
const ParamLine& SchemaOf(int line) {
  for (const ParamLine& entry : kSchema)
    if (entry.line == line) return entry;
  // Asking for a line without an entry is a mistake in the calling code, not in the user's file,
  // so it throws instead of returning a blank entry: SchemaOf(17) ends here.
  throw std::out_of_range("WPOST.PAR line " + std::to_string(line) + " has no meaning");
}

}  // namespace kit
