/*
 * Turns parameter lines into the form's text values, checks them, and turns them back into lines.
 * LineOf ties a field to its line, and the schema of that line picks the check, so form, check and
 * file share one table. ApplyValues expects values that CheckValues has passed and does not test
 * them again. Passwords go one way only: they are never read back into the form, and an empty one
 * keeps what is stored.
 */
#include "outside/config/config_values.h"

#include <cctype>

#include "host/files/dos_names.h"
#include "kit/server_password.h"
#include "mailnet/own_address.h"
#include "mailnet/server_url.h"
#include "outside/common/command_words.h"
#include "outside/common/mail_program.h"

namespace config {

namespace {

std::string Trimmed(std::string_view s) {
  // Text of blanks and tabs alone has no first character to find and gives an empty string; blanks
  // inside the text are kept.
  const size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  return b == std::string_view::npos ? "" : std::string(s.substr(b, e - b + 1));
}

std::string Capitals(std::string_view s) {
  std::string out(s);
  // Changes a to z only, whatever the locale; bytes above 127 stay as they are.
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool IsYes(const std::string& value) {
  // Case and outer blanks do not matter: " yes " and "y" both count.
  const std::string v = Capitals(Trimmed(value));
  return v == "YES" || v == "Y";
}

bool IsNo(const std::string& value) {
  const std::string v = Capitals(Trimmed(value));
  // An empty value counts as NO, so a YES/NO field may be left blank and still pass.
  return v.empty() || v == "NO" || v == "N";
}

std::optional<std::string> DirectoryProblem(const std::string& value) {
  const std::string dir = Trimmed(value);
  // No directory means the data lies on the drive itself; DataPathOf then gives "C:".
  if (dir.empty()) return std::nullopt;
  if (dir.find(':') != std::string::npos)
    return "GIVE THE DIRECTORY WITHOUT DRIVE OR COLON, FOR EXAMPLE MAIL.";
  if (dir.front() == '\\' || dir.front() == '/' || dir.back() == '\\' || dir.back() == '/')
    return "THE DIRECTORY MAY NOT BEGIN OR END WITH \\.";
  size_t start = 0;
  // For "MAIL\WIRE" (9 characters) the parts start at 0 and 5. After the last one start becomes
  // 10, which ends the loop.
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
std::optional<std::string> CommandProblem(const std::string& value, std::string_view what,
                                          const ProgramFinder& programFound,
                                          bool mailProgram = false) {
  // An empty command is allowed.
  if (Trimmed(value).empty()) return std::nullopt;
  auto words = outside::SplitCommandWords(value);
  if (!words) return std::string(what) + ": A QUOTE IS NOT CLOSED.";
  // A command can have words and still no program, as when it begins with an empty pair of quotes.
  if (words->empty() || (*words)[0].empty()) return std::string(what) + ": NO PROGRAM GIVEN.";
  // Only the first word is looked up. The words after it are arguments and are not checked.
  const bool found = mailProgram ? outside::FindMailProgram((*words)[0], programFound).has_value()
                                 : programFound((*words)[0]);
  // The name is cut because the form shows 78 characters: the fixed words take 21 and the name up
  // to 30, which leaves 27 for the text in front.
  if (!found) return std::string(what) + ": PROGRAM " + (*words)[0].substr(0, 30) + " NOT FOUND.";
  return std::nullopt;
}

bool MaildirFits(const std::string& value) {
  const std::string dir = Trimmed(value);
  // A relative name such as "MAIL" is refused, since its meaning would depend on the directory a
  // program is started in. Whether the directory exists is not checked here.
  return dir.empty() || dir.front() == '/' || dir == "~" || dir.starts_with("~/");
}

// A bare address or one with a name, as the communications program sends it as From.
std::optional<std::string> AddressProblem(const std::string& value, std::string_view what) {
  const mailnet::OwnAddress own = mailnet::ParseOwnAddress(value);
  if (own.error.empty()) return std::nullopt;
  // This one error gets an example of the right form; the others share the schema's text.
  if (own.error == mailnet::kNameNeedsQuotes)
    return "A NAME WITH A COMMA OR SUCH GOES IN QUOTES: \"Lee, Ann\" <you@example.org>.";
  return std::string(what);
}

// The communications program's own reading of a server URL, so that what is saved here is
// what it can use.
std::optional<std::string> ServerUrlProblem(const std::string& value, bool outgoing,
                                            std::string_view what) {
  const std::string url = Trimmed(value);
  if (url.empty()) return std::nullopt;
  // `outgoing` tells the parser which of the two servers the URL is for. Only its error is used
  // here; the text itself is what gets stored.
  const std::string error = mailnet::ParseServerUrl(url, outgoing).error;
  if (error.empty()) return std::nullopt;
  return std::string(what) + ": " + Capitals(error) + ".";
}

bool LoginFits(const std::string& value) {
  // Outer blanks are cut off on saving and so do no harm; "ann lee" is refused, and an empty name
  // passes.
  return Trimmed(value).find_first_of(" \t") == std::string::npos;
}

// A host path, one below the home directory, or a DOS path: as the communications program
// finds the file.
bool CaFileFits(const std::string& value) {
  const std::string path = Trimmed(value);
  // The length is tested first, so the three characters looked at exist. "C:\A" is the shortest
  // DOS path accepted, as "C:\" names no file. The cast is needed because isalpha is undefined for
  // negative values.
  const bool dosPath = path.size() > 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
                       path[1] == ':' && path[2] == '\\';
  return path.empty() || path.front() == '/' || path.starts_with("~/") || dosPath;
}

bool DriveFits(const std::string& value) {
  const std::string drive = Capitals(Trimmed(value));
  // The letter stands alone: "c" passes, "C:" does not, and neither does an empty value.
  return drive.size() == 1 && drive[0] >= 'A' && drive[0] <= 'Z';
}

bool PrinterFits(const std::string& value) {
  const std::string printer = Trimmed(value);
  // One digit from 1 to 9, so "0" and "10" are refused.
  return printer.size() == 1 && printer[0] >= '1' && printer[0] <= '9';
}

// Empty, or a whole number from 0 to `most`.
bool NumberUpTo(const std::string& value, long most) {
  const std::string digits = Trimmed(value);
  if (digits.empty()) return true;
  // At most five digits reach std::stol, which would throw on a number too large for a long. A
  // sign or a decimal point is refused as well, so the value cannot be negative.
  if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
    return false;
  return std::stol(digits) <= most;
}

std::optional<std::string> PasswordProblem(const ConfigValues& v, bool passwordStored, int offset) {
  // Compared first and exactly, case included, so the tests below need to look at one copy only.
  if (v.password != v.passwordAgain)
    return "THE TWO PASSWORDS DIFFER: TYPE THE SAME PASSWORD TWICE.";
  // Empty here means both fields are empty. That is accepted only when there is a stored password
  // to keep.
  if (v.password.empty())
    return passwordStored ? std::nullopt
                          : std::optional<std::string>("TYPE A PASSWORD, THEN AGAIN BELOW IT.");
  // The form's field takes 30 characters, so a longer password is reported here instead of being
  // cut without a word.
  if (v.password.size() > static_cast<size_t>(kMaxPasswordLength))
    return "A PASSWORD HAS AT MOST 20 CHARACTERS.";
  // The password's length and the offset are added to each character, and the sum must fit in a
  // byte. With offset 64, a password of 6 characters has a shift of 70: code 185 gives 255 and
  // fits, 186 does not.
  const int shift = static_cast<int>(v.password.size()) + offset;
  // The capitals are tested because ApplyValues stores the password in capitals.
  for (unsigned char c : Capitals(v.password))
    if (c < 32 || c + shift > 255) return "THE PASSWORD HOLDS A CHARACTER THAT CANNOT BE STORED.";
  return std::nullopt;
}

// Any characters a terminal types, case kept; only its length is bounded.
std::optional<std::string> ServerPasswordProblem(const ConfigValues& v) {
  // Two empty fields agree and pass all the tests, whether or not a password is stored;
  // ApplyValues then leaves the line alone.
  if (v.serverPassword != v.serverPasswordAgain)
    return "THE TWO SERVER PASSWORDS DIFFER: TYPE THE SAME PASSWORD TWICE.";
  if (v.serverPassword.size() > kit::kMaxServerPasswordLength)
    return "A SERVER PASSWORD HAS AT MOST 255 CHARACTERS.";
  // The unsigned type matters: bytes from 128 up would be negative in a signed char and be refused
  // as control characters.
  for (unsigned char c : v.serverPassword)
    if (c < 32 || c == 127) return "THE SERVER PASSWORD HOLDS A CONTROL CHARACTER.";
  return std::nullopt;
}

// Holds the finder by reference, so it may live only as long as the call that it is built for in
// CheckValues.
struct CheckContext {
  bool passwordStored;
  int passwordOffset;
  const ProgramFinder& programFound;
};

// The field's value checked as its line's schema says; why it cannot be stored, or nothing.
std::optional<std::string> ProblemOf(const kit::ParamLine& line, const ConfigValues& v, Field field,
                                     const CheckContext& context) {
  const std::string& value = v.Of(field);
  // For checks that only say yes or no: the line's problem text is then the whole message. The
  // command and server checks use the same text as the beginning of a longer one.
  const auto unless = [&](bool fits) -> std::optional<std::string> {
    if (fits) return std::nullopt;
    return std::string(line.problem);
  };
  // A new kind of check needs a case here; without one its values pass unchecked.
  switch (line.check) {
    case kit::ParamCheck::None:
      return std::nullopt;
    case kit::ParamCheck::DriveLetter:
      return unless(DriveFits(value));
    case kit::ParamCheck::Directory:
      return DirectoryProblem(value);
    case kit::ParamCheck::PrinterNumber:
      return unless(PrinterFits(value));
    case kit::ParamCheck::NotEmpty:
      return unless(!Trimmed(value).empty());
    case kit::ParamCheck::Password:
      // Both password checks take all the values, since they must compare two fields and `value`
      // is only one.
      return PasswordProblem(v, context.passwordStored, context.passwordOffset);
    case kit::ParamCheck::YesNo:
      return unless(IsYes(value) || IsNo(value));
    case kit::ParamCheck::Command:
      return CommandProblem(value, line.problem, context.programFound);
    case kit::ParamCheck::MailCommand:
      return CommandProblem(value, line.problem, context.programFound, true);
    case kit::ParamCheck::Maildir:
      return unless(MaildirFits(value));
    case kit::ParamCheck::MailAddress:
      return AddressProblem(value, line.problem);
    case kit::ParamCheck::OutgoingServer:
      return ServerUrlProblem(value, true, line.problem);
    case kit::ParamCheck::IncomingServer:
      return ServerUrlProblem(value, false, line.problem);
    case kit::ParamCheck::LoginName:
      return unless(LoginFits(value));
    case kit::ParamCheck::CaFile:
      return unless(CaFileFits(value));
    case kit::ParamCheck::ServerPassword:
      return ServerPasswordProblem(v);
    case kit::ParamCheck::RepeatMinutes:
      return unless(NumberUpTo(value, kit::kMaxRepeatMinutes));
    case kit::ParamCheck::KeepDays:
      return unless(NumberUpTo(value, kit::kMaxPurgeKeepDays));
  }
  return std::nullopt;
}

}  // namespace

// Not one to one: a password and its repetition share a line. Code that goes through the fields to
// write lines must therefore leave the repetitions out.
int LineOf(Field field) {
  switch (field) {
    case Field::Drive:
      return kit::param::kSystemDrive;
    case Field::Directory:
      return kit::param::kSystemDirectory;
    case Field::Printer:
      return kit::param::kPrinterNumber;
    case Field::UserName:
      return kit::param::kUserName;
    case Field::Password:
    case Field::PasswordAgain:
      return kit::param::kPassword;
    case Field::Monochrome:
      return kit::param::kMonochrome;
    case Field::OutgoingCommand:
      return kit::param::kOutgoingCommand;
    case Field::IncomingMaildir:
      return kit::param::kIncomingMaildir;
    case Field::OwnAddress:
      return kit::param::kOwnAddress;
    case Field::OtherSystem:
      return kit::param::kOtherSystem;
    case Field::OutgoingUrl:
      return kit::param::kOutgoingUrl;
    case Field::IncomingUrl:
      return kit::param::kIncomingUrl;
    case Field::LoginName:
      return kit::param::kLoginName;
    case Field::CaFile:
      return kit::param::kCaFile;
    case Field::Pop3Delete:
      return kit::param::kPop3Delete;
    case Field::ServerPassword:
    case Field::ServerPasswordAgain:
      return kit::param::kServerPassword;
    case Field::PasswordCommand:
      return kit::param::kPasswordCommand;
    case Field::RepeatMinutes:
      return kit::param::kRepeatMinutes;
    case Field::PurgeKeepDays:
      return kit::param::kPurgeKeepDays;
    case Field::QuoteAnswers:
      break;
  }
  return kit::param::kQuoteAnswers;
}

std::string& ConfigValues::Of(Field field) {
  // The cast is sound because the object is not const in this overload. A new field is added to
  // the const overload alone.
  return const_cast<std::string&>(static_cast<const ConfigValues&>(*this).Of(field));
}

// The reference points into this object, so it must not outlive it. The form relies on that to
// edit a value in place.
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
      return passwordCommand;
    case Field::RepeatMinutes:
      return repeatMinutes;
    case Field::PurgeKeepDays:
      return purgeKeepDays;
    case Field::QuoteAnswers:
      break;
  }
  return quoteAnswers;
}

ConfigValues ValuesFromParameters(const kit::ParameterList& list) {
  // Both passwords stay empty: the file holds them encoded, and an empty field means that the
  // stored one is kept.
  ConfigValues v;
  v.drive = list.Line(kit::param::kSystemDrive);
  v.directory = list.Line(kit::param::kSystemDirectory);
  v.printer = list.Line(kit::param::kPrinterNumber);
  v.userName = list.Line(kit::param::kUserName);
  v.monochrome = kit::IsMonochrome(list) ? "YES" : "NO";
  v.outgoingCommand = list.Line(kit::param::kOutgoingCommand);
  v.incomingMaildir = list.Line(kit::param::kIncomingMaildir);
  v.ownAddress = list.Line(kit::param::kOwnAddress);
  v.otherSystem = list.Line(kit::param::kOtherSystem);
  v.outgoingUrl = list.Line(kit::param::kOutgoingUrl);
  v.incomingUrl = list.Line(kit::param::kIncomingUrl);
  v.loginName = list.Line(kit::param::kLoginName);
  v.caFile = list.Line(kit::param::kCaFile);
  const std::string pop3Delete = Trimmed(list.Line(kit::param::kPop3Delete));
  // Three states are kept apart: "YES", nothing, and any other text, which becomes "NO". An empty
  // line stays empty, so saving does not turn a setting never made into a choice.
  v.pop3Delete = pop3Delete == "YES" ? "YES" : pop3Delete.empty() ? "" : "NO";
  v.passwordCommand = list.Line(kit::param::kPasswordCommand);
  v.repeatMinutes = list.Line(kit::param::kRepeatMinutes);
  v.purgeKeepDays = list.Line(kit::param::kPurgeKeepDays);
  const std::string quote = Trimmed(list.Line(kit::param::kQuoteAnswers));
  v.quoteAnswers = quote == "YES" ? "YES" : quote.empty() ? "" : "NO";
  return v;
}

std::optional<Problem> CheckValues(const ConfigValues& v, bool passwordStored, int offset,
                                   const ProgramFinder& programFound) {
  // Stops at the first problem in field order, so the user is led through several mistakes one at
  // a time, from the first page to the last.
  for (int f = 0; f < kFieldCount; ++f) {
    const Field field = static_cast<Field>(f);
    // Checked with the password they repeat.
    if (field == Field::PasswordAgain || field == Field::ServerPasswordAgain) continue;
    if (auto message = ProblemOf(kit::SchemaOf(LineOf(field)), v, field,
                                 {passwordStored, offset, programFound}))
      return Problem{field, *message};
  }
  return std::nullopt;
}

std::string DataPathOf(const ConfigValues& v) {
  // The drive is expected to be a checked single letter. "c" with "mail" gives "C:\MAIL". The save
  // and the record handed back both use this function, so they name the same place.
  const std::string drive = Capitals(Trimmed(v.drive));
  const std::string dir = Capitals(Trimmed(v.directory));
  return dir.empty() ? drive + ":" : drive + ":\\" + dir;
}

// Lines that no field stands for keep what the list already held, so the list must be the one read
// from the file.
void ApplyValues(const ConfigValues& v, int offset, kit::ParameterList& list) {
  list.SetLine(kit::param::kSystemDrive, Capitals(Trimmed(v.drive)));
  std::string dir = Capitals(Trimmed(v.directory));
  // The check accepts both separators, but the line is stored with backslashes: "mail/wire"
  // becomes "MAIL\WIRE".
  for (char& c : dir)
    if (c == '/') c = '\\';
  list.SetLine(kit::param::kSystemDirectory, dir);
  list.SetLine(kit::param::kPrinterNumber, Trimmed(v.printer));
  list.SetLine(kit::param::kUserName, Trimmed(v.userName));
  // Setting the line for an empty password would wipe out the stored one. The offset must be the
  // one the check used, or its byte limit would not hold.
  if (!v.password.empty())
    list.SetLine(kit::param::kPassword, kit::EncodePassword(Capitals(v.password), offset));
  // Has no empty state, unlike the two YES/NO lines below: a blank becomes "NO".
  list.SetLine(kit::param::kMonochrome, IsYes(v.monochrome) ? "YES" : "NO");
  list.SetLine(kit::param::kOutgoingCommand, Trimmed(v.outgoingCommand));
  list.SetLine(kit::param::kIncomingMaildir, Trimmed(v.incomingMaildir));
  list.SetLine(kit::param::kOwnAddress, Trimmed(v.ownAddress));
  list.SetLine(kit::param::kOtherSystem, Trimmed(v.otherSystem));
  list.SetLine(kit::param::kOutgoingUrl, Trimmed(v.outgoingUrl));
  list.SetLine(kit::param::kIncomingUrl, Trimmed(v.incomingUrl));
  list.SetLine(kit::param::kLoginName, Trimmed(v.loginName));
  list.SetLine(kit::param::kCaFile, Trimmed(v.caFile));
  // Trimmed before the test for empty, so a field of blanks counts as not set.
  const std::string pop3Delete = Trimmed(v.pop3Delete);
  list.SetLine(kit::param::kPop3Delete, IsYes(pop3Delete) ? "YES" : pop3Delete.empty() ? "" : "NO");
  // An empty field already means "keep", so removing the stored password needs a value of its own.
  // Other text is stored with its case kept, unlike the password above.
  if (v.serverPassword == kNoServerPassword)
    list.SetLine(kit::param::kServerPassword, "");
  else if (!v.serverPassword.empty())
    list.SetLine(kit::param::kServerPassword,
                 kit::ScrambleServerPassword(v.serverPassword, offset));
  list.SetLine(kit::param::kPasswordCommand, Trimmed(v.passwordCommand));
  list.SetLine(kit::param::kRepeatMinutes, Trimmed(v.repeatMinutes));
  list.SetLine(kit::param::kPurgeKeepDays, Trimmed(v.purgeKeepDays));
  const std::string quote = Trimmed(v.quoteAnswers);
  list.SetLine(kit::param::kQuoteAnswers, IsYes(quote) ? "YES" : quote.empty() ? "" : "NO");
}

}  // namespace config
