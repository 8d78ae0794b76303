// The check of every configuration value, and how the values go into WPOST.PAR.
#include "outside/config/config_values.h"

#include <gtest/gtest.h>

namespace config {
namespace {

// Every test starts from this set and changes only what it is about, so a problem that CheckValues
// reports comes from that change. The set must therefore pass as it stands. Drive, directory and
// password are in small letters on purpose: the test of the saved lines expects C, MAIL and SECRET
// from them, which shows that ApplyValues turns them into capitals.
ConfigValues Good() {
  ConfigValues v;
  v.drive = "c";
  v.directory = "mail";
  v.printer = "1";
  v.userName = "BOB";
  // Both fields must be set together, because CheckValues compares them and refuses a pair that
  // differs.
  v.password = v.passwordAgain = "secret";
  v.monochrome = "NO";
  v.outgoingCommand = "sendmail -t -i";
  v.incomingMaildir = "~/Maildir";
  v.ownAddress = "bob@example.org";
  v.otherSystem = "ssh 'bob@host.example.org'";
  v.outgoingUrl = "smtp://mail.example.org:587";
  v.incomingUrl = "imaps://mail.example.org";
  v.loginName = "bob@example.org";
  v.caFile = "~/certs/ca.pem";
  v.pop3Delete = "YES";
  v.repeatMinutes = "15";
  v.purgeKeepDays = "60";
  return v;
}

// The program finder handed to CheckValues. It matches the bare name exactly, so "sendmail -t -i"
// passes only if the check splits off the first word before asking.
bool Found(const std::string& program) {
  return program == "sendmail" || program == "ssh";
}

TEST(ConfigValues, GoodValuesPass) {
  // An empty result means that no problem was found. The false says that no password is stored
  // yet, and 64 is the offset with which the password will be encoded.
  EXPECT_FALSE(CheckValues(Good(), false, 64, Found));
  ConfigValues v = Good();
  // Drive, printer, user name, both passwords and monochrome keep their good values, since those
  // may not be empty here. The others are emptied all at once, so a rule that made one optional
  // line depend on another would show up too.
  v.directory = v.outgoingCommand = v.incomingMaildir = v.ownAddress = v.otherSystem = "";
  v.outgoingUrl = v.incomingUrl = v.loginName = v.caFile = v.pop3Delete = "";
  v.repeatMinutes = v.purgeKeepDays = "";
  EXPECT_FALSE(CheckValues(v, false, 64, Found)) << "the optional lines may be empty";
}

// The quoted form is needed for the comma: the table of bad values holds the same kind of name
// without quotes and expects a refusal. The last address has \x81, the u with dots of the PC
// character set, so bytes above 127 must pass in the name part.
TEST(ConfigValues, TheOwnAddressMayCarryAName) {
  for (const char* address :
       {"alice@example.test", "Alice Example <alice@example.test>",
        "\"Example, Alice\" <alice@example.test>", "J\x81rgen M\x81ller <j@example.test>"}) {
    ConfigValues v = Good();
    v.ownAddress = address;
    EXPECT_FALSE(CheckValues(v, false, 64, Found)) << address;
  }
}

// The rows sit on the edges of what is allowed: 0 and 1440 minutes, 0 and 3650 days. Their
// neighbours 1441 and 3651 are refused in the table of bad values. Two rows have blanks around the
// value, which must not count against it, and one has the scheme in capitals.
TEST(ConfigValues, EveryFormOfAServerLineThatWpostTakesPasses) {
  struct Case {
    const char* name;
    // Each row changes the good values through a function, so a row can set one field or several
    // and the loop need not know which.
    std::function<void(ConfigValues&)> change;
  } cases[] = {
      {"smtps with its port",
       [](ConfigValues& v) { v.outgoingUrl = "smtps://mail.example.org:465"; }},
      {"capitals, a slash", [](ConfigValues& v) { v.outgoingUrl = "SMTP://Mail.Example.org/"; }},
      {"IPv6 host", [](ConfigValues& v) { v.outgoingUrl = "smtp://[::1]:2525"; }},
      {"imap", [](ConfigValues& v) { v.incomingUrl = "imap://127.0.0.1:1143"; }},
      {"pop3", [](ConfigValues& v) { v.incomingUrl = "pop3://pop.example.org"; }},
      {"pop3s", [](ConfigValues& v) { v.incomingUrl = "  pop3s://pop.example.org:995  "; }},
      {"host CA path", [](ConfigValues& v) { v.caFile = "/etc/ssl/certs/my-ca.pem"; }},
      {"DOS CA path", [](ConfigValues& v) { v.caFile = "C:\\CERTS\\CA.PEM"; }},
      {"POP3 delete no", [](ConfigValues& v) { v.pop3Delete = "no"; }},
      {"receive again every day", [](ConfigValues& v) { v.repeatMinutes = "1440"; }},
      {"receive once", [](ConfigValues& v) { v.repeatMinutes = "0"; }},
      {"purged mail gone at once", [](ConfigValues& v) { v.purgeKeepDays = " 0 "; }},
      {"purged mail kept ten years", [](ConfigValues& v) { v.purgeKeepDays = "3650"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each row, so that no change carries over into the next one.
    ConfigValues v = Good();
    c.change(v);
    EXPECT_FALSE(CheckValues(v, false, 64, Found));
  }
}

// Each row breaks one rule only, so the expected field and text do not depend on the order in
// which CheckValues looks at the fields. The numbers lie just past the limit: 21 characters where
// 20 are allowed, port 65536 after 65535, 1441 minutes, 3651 days. A new rule needs a row here
// and, if it has a limit, a passing row at that limit in the test above.
TEST(ConfigValues, EachBadValueNamesItsFieldAndWhy) {
  struct Case {
    const char* name;
    std::function<void(ConfigValues&)> change;
    // The field that gets the blame. For two passwords that differ it is Field::Password, even
    // though the row changes passwordAgain.
    Field field;
    // The whole text is compared, so rewording a message in the check means changing it here as
    // well.
    const char* message;
  } cases[] = {
      {"drive a digit", [](ConfigValues& v) { v.drive = "1"; }, Field::Drive,
       "THE SYSTEM DRIVE MUST BE ONE LETTER, A TO Z."},
      {"drive empty", [](ConfigValues& v) { v.drive = ""; }, Field::Drive,
       "THE SYSTEM DRIVE MUST BE ONE LETTER, A TO Z."},
      {"drive a sign", [](ConfigValues& v) { v.drive = "?"; }, Field::Drive,
       "THE SYSTEM DRIVE MUST BE ONE LETTER, A TO Z."},
      {"printer a letter", [](ConfigValues& v) { v.printer = "A"; }, Field::Printer,
       "THE PRINTER NUMBER MUST BE ONE DIGIT, 1 TO 9 (1 IS LPT1)."},
      {"printer zero", [](ConfigValues& v) { v.printer = "0"; }, Field::Printer,
       "THE PRINTER NUMBER MUST BE ONE DIGIT, 1 TO 9 (1 IS LPT1)."},
      {"passwords differ", [](ConfigValues& v) { v.passwordAgain = "secrte"; }, Field::Password,
       "THE TWO PASSWORDS DIFFER: TYPE THE SAME PASSWORD TWICE."},
      {"password of 21",
       [](ConfigValues& v) { v.password = v.passwordAgain = std::string(21, 'x'); },
       Field::Password, "A PASSWORD HAS AT MOST 20 CHARACTERS."},
      {"no password at all", [](ConfigValues& v) { v.password = v.passwordAgain = ""; },
       Field::Password, "TYPE A PASSWORD, THEN AGAIN BELOW IT."},
      {"directory with a drive", [](ConfigValues& v) { v.directory = "C:\\MAIL"; },
       Field::Directory, "GIVE THE DIRECTORY WITHOUT DRIVE OR COLON, FOR EXAMPLE MAIL."},
      {"directory from the root", [](ConfigValues& v) { v.directory = "\\MAIL"; }, Field::Directory,
       "THE DIRECTORY MAY NOT BEGIN OR END WITH \\."},
      {"directory part too long", [](ConfigValues& v) { v.directory = "MAIL\\TOOLONGNAME"; },
       Field::Directory,
       "EACH PART OF THE DIRECTORY MUST BE A DOS NAME (UP TO 8 LETTERS, DOT, 3)."},
      {"user name blank", [](ConfigValues& v) { v.userName = "   "; }, Field::UserName,
       "THE USER NAME MUST NOT BE EMPTY."},
      {"monochrome maybe", [](ConfigValues& v) { v.monochrome = "MAYBE"; }, Field::Monochrome,
       "MONOCHROME IS YES OR NO."},
      {"outgoing open quote", [](ConfigValues& v) { v.outgoingCommand = "sendmail '-t"; },
       Field::OutgoingCommand, "OUTGOING MAIL COMMAND: A QUOTE IS NOT CLOSED."},
      {"outgoing not installed", [](ConfigValues& v) { v.outgoingCommand = "mailer -x"; },
       Field::OutgoingCommand, "OUTGOING MAIL COMMAND: PROGRAM mailer NOT FOUND."},
      {"maildir relative", [](ConfigValues& v) { v.incomingMaildir = "Maildir"; },
       Field::IncomingMaildir,
       "THE MAILDIR IS A FULL PATH (/home/you/Maildir or ~/Maildir), OR EMPTY."},
      {"address without domain", [](ConfigValues& v) { v.ownAddress = "bob"; }, Field::OwnAddress,
       "THE ADDRESS MUST BE you@example.org OR Ann Lee <you@example.org>, OR EMPTY."},
      {"address with a blank", [](ConfigValues& v) { v.ownAddress = "bob smith@example.org"; },
       Field::OwnAddress,
       "THE ADDRESS MUST BE you@example.org OR Ann Lee <you@example.org>, OR EMPTY."},
      {"name with a comma unquoted",
       [](ConfigValues& v) { v.ownAddress = "Lee, Ann <ann@example.org>"; }, Field::OwnAddress,
       "A NAME WITH A COMMA OR SUCH GOES IN QUOTES: \"Lee, Ann\" <you@example.org>."},
      {"other-system open quote", [](ConfigValues& v) { v.otherSystem = "ssh \"host"; },
       Field::OtherSystem, "OTHER-SYSTEM COMMAND: A QUOTE IS NOT CLOSED."},
      {"outgoing URL of a receiving scheme",
       [](ConfigValues& v) { v.outgoingUrl = "imap://mail.example.org"; }, Field::OutgoingUrl,
       "OUTGOING SERVER: IT DOES NOT BEGIN WITH SMTP:// OR SMTPS://."},
      {"outgoing URL with a blank",
       [](ConfigValues& v) { v.outgoingUrl = "smtp://mail example.org"; }, Field::OutgoingUrl,
       "OUTGOING SERVER: ITS HOST NAME HOLDS A CHARACTER NO HOST NAME HAS."},
      {"outgoing URL port too big",
       [](ConfigValues& v) { v.outgoingUrl = "smtps://mail.example.org:65536"; },
       Field::OutgoingUrl, "OUTGOING SERVER: ITS PORT IS NOT A NUMBER FROM 1 TO 65535."},
      {"outgoing URL port zero", [](ConfigValues& v) { v.outgoingUrl = "smtp://host:0"; },
       Field::OutgoingUrl, "OUTGOING SERVER: ITS PORT IS NOT A NUMBER FROM 1 TO 65535."},
      {"incoming URL of a sending scheme",
       [](ConfigValues& v) { v.incomingUrl = "smtp://mail.example.org"; }, Field::IncomingUrl,
       "INCOMING SERVER: IT DOES NOT BEGIN WITH IMAP(S):// OR POP3(S)://."},
      {"incoming URL without a host", [](ConfigValues& v) { v.incomingUrl = "pop3s://:995"; },
       Field::IncomingUrl, "INCOMING SERVER: IT NAMES NO HOST."},
      {"incoming URL with a login",
       [](ConfigValues& v) { v.incomingUrl = "imaps://bob@mail.example.org"; }, Field::IncomingUrl,
       "INCOMING SERVER: IT HOLDS A LOGIN; PUT THE LOGIN NAME INTO LINE 10 INSTEAD."},
      {"incoming URL not a URL", [](ConfigValues& v) { v.incomingUrl = "mail.example.org"; },
       Field::IncomingUrl, "INCOMING SERVER: IT DOES NOT BEGIN WITH IMAP(S):// OR POP3(S)://."},
      {"login with a blank", [](ConfigValues& v) { v.loginName = "bob smith"; }, Field::LoginName,
       "THE LOGIN NAME HOLDS NO BLANK (EMPTY: YOUR USER NAME)."},
      {"CA file relative", [](ConfigValues& v) { v.caFile = "certs/ca.pem"; }, Field::CaFile,
       "THE CA FILE IS A FULL PATH (/etc/ca.pem, ~/ca.pem or C:\\CA.PEM), OR EMPTY."},
      {"CA file a bare drive", [](ConfigValues& v) { v.caFile = "C:CA.PEM"; }, Field::CaFile,
       "THE CA FILE IS A FULL PATH (/etc/ca.pem, ~/ca.pem or C:\\CA.PEM), OR EMPTY."},
      {"POP3 delete maybe", [](ConfigValues& v) { v.pop3Delete = "MAYBE"; }, Field::Pop3Delete,
       "POP3 DELETE IS YES OR NO (EMPTY: NO)."},
      {"receive every word", [](ConfigValues& v) { v.repeatMinutes = "ten"; }, Field::RepeatMinutes,
       "RECEIVE AGAIN EVERY: MINUTES FROM 1 TO 1440, OR EMPTY (0: ONCE ONLY)."},
      {"receive every minus", [](ConfigValues& v) { v.repeatMinutes = "-5"; }, Field::RepeatMinutes,
       "RECEIVE AGAIN EVERY: MINUTES FROM 1 TO 1440, OR EMPTY (0: ONCE ONLY)."},
      {"receive every day and a minute", [](ConfigValues& v) { v.repeatMinutes = "1441"; },
       Field::RepeatMinutes,
       "RECEIVE AGAIN EVERY: MINUTES FROM 1 TO 1440, OR EMPTY (0: ONCE ONLY)."},
      {"keep purged too long", [](ConfigValues& v) { v.purgeKeepDays = "3651"; },
       Field::PurgeKeepDays, "KEEP PURGED MAIL: DAYS FROM 0 TO 3650, OR EMPTY (30)."},
      {"keep purged a fraction", [](ConfigValues& v) { v.purgeKeepDays = "1.5"; },
       Field::PurgeKeepDays, "KEEP PURGED MAIL: DAYS FROM 0 TO 3650, OR EMPTY (30)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigValues v = Good();
    c.change(v);
    auto problem = CheckValues(v, false, 64, Found);
    // This has to be an ASSERT: the lines below read through problem, which is empty when the
    // value was wrongly accepted. It also ends the test, so the rows after a failing one are not
    // tried.
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->field, c.field);
    EXPECT_EQ(problem->message, c.message);
    // The finished message is measured, not the table's text, because a message may have a part of
    // the user's value put into it, as "PROGRAM mailer NOT FOUND" does.
    EXPECT_LE(problem->message.size(), 78u) << "row 22 shows 78 characters";
  }
}

TEST(ConfigValues, TheOutgoingProgramIsAlsoLookedForInUsrSbinAndUsrLib) {
  // Only the mail command: an ordinary user's PATH lacks /usr/sbin, where sendmail lives.
  struct Case {
    const char* installed;  // the one path the finder knows
    // What is expected when the same program stands in the mail command and when it stands in the
    // other-system command. With only /usr/sbin/exim4 known, "exim4" itself is not found, so the
    // mail command passes through the added directory and the other command fails.
    bool outgoingOk, otherOk;
  } cases[] = {
      {"/usr/sbin/exim4", true, false},
      {"/usr/lib/exim4", true, false},
      {"exim4", true, true},  // on PATH
      {"/opt/exim4", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.installed);
    // ssh is always found, because the good values name it as the other-system command. Without it
    // the first check would fail for that line and say nothing about the mail command.
    auto found = [&](const std::string& p) { return p == c.installed || p == "ssh"; };
    ConfigValues v = Good();
    v.outgoingCommand = "exim4 -t";
    EXPECT_EQ(!CheckValues(v, false, 64, found), c.outgoingOk);
    v = Good();
    v.otherSystem = "exim4 -bV";
    // The mail command is emptied because this finder does not know sendmail. Left as it was, it
    // would be refused and hide the result for the other-system command.
    v.outgoingCommand = "";
    EXPECT_EQ(!CheckValues(v, false, 64, found), c.otherOk);
  }
}

// The same empty pair is refused in the table of bad values, where the second argument is false.
// Here it is true, a password being stored already, and leaving both fields empty means no change.
TEST(ConfigValues, EmptyPasswordsKeepAStoredOne) {
  ConfigValues v = Good();
  v.password = v.passwordAgain = "";
  EXPECT_FALSE(CheckValues(v, true, 64, Found));
  kit::ParameterList list;
  // This text was never encoded, so finding it again afterwards shows that ApplyValues leaves the
  // line alone and does not decode and encode it anew.
  list.SetLine(kit::param::kPassword, "stored");
  ApplyValues(v, 64, list);
  EXPECT_EQ(list.Line(kit::param::kPassword), "stored");
}

TEST(ConfigValues, TheValuesGoIntoTheirLinesAndTheRestIsKept) {
  kit::ParameterList list;
  list.SetLine(17, "seventeen");
  list.SetLine(33, " 12");
  list.SetLine(45, "forty-five");
  ApplyValues(Good(), 64, list);
  // The line numbers are written out instead of taken from kit::param, so this test holds the
  // layout of the parameter file itself: a value that moves to another line fails here.
  EXPECT_EQ(list.Line(1), "C");
  EXPECT_EQ(list.Line(2), "MAIL");
  EXPECT_EQ(list.Line(3), "1");
  EXPECT_EQ(list.Line(12), "BOB");
  EXPECT_EQ(kit::DecodePassword(list.Line(13), 64), "SECRET")
      << "stored in capitals: the sign-on turns what is typed into capitals";
  // Decoding alone would also pass for a line with another form that decodes to the same text;
  // this pins the stored characters.
  EXPECT_EQ(list.Line(13), kit::EncodePassword("SECRET", 64));
  EXPECT_EQ(list.Line(46), "NO");
  EXPECT_EQ(list.Line(4), "sendmail -t -i");
  EXPECT_EQ(list.Line(5), "~/Maildir");
  EXPECT_EQ(list.Line(6), "bob@example.org");
  EXPECT_EQ(list.Line(7), "ssh 'bob@host.example.org'");
  EXPECT_EQ(list.Line(8), "smtp://mail.example.org:587");
  EXPECT_EQ(list.Line(9), "imaps://mail.example.org");
  EXPECT_EQ(list.Line(10), "bob@example.org");
  EXPECT_EQ(list.Line(11), "~/certs/ca.pem");
  EXPECT_EQ(list.Line(14), "YES");
  EXPECT_EQ(list.Line(15), "15");
  EXPECT_EQ(list.Line(16), "60");
  EXPECT_EQ(list.Line(17), "seventeen");
  EXPECT_EQ(list.Line(33), " 12");
  EXPECT_EQ(list.Line(45), "forty-five");
  // The path is made from the values and not from the list, so it has to put drive and directory
  // into capitals by itself: "c" and "mail" give C:\MAIL.
  EXPECT_EQ(DataPathOf(Good()), "C:\\MAIL");
}

TEST(ConfigValues, POP3DeleteIsYesOnlyForALineThatIsExactlyYes) {
  struct Case {
    const char* line;   // line 14 as found
    const char* shown;  // in the form
    const char* saved;  // line 14 when the form saves it untouched
  } cases[] = {
      {"YES", "YES", "YES"}, {" YES ", "YES", "YES"}, {"", "", ""},
      {"NO", "NO", "NO"},    {"yes", "NO", "NO"},     {"Y", "NO", "NO"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    kit::ParameterList list;
    list.SetLine(kit::param::kPop3Delete, c.line);
    ConfigValues v = ValuesFromParameters(list);
    EXPECT_EQ(v.pop3Delete, c.shown);
    ApplyValues(v, 64, list);
    EXPECT_EQ(list.Line(kit::param::kPop3Delete), c.saved);
  }
  // A new list, since this part starts from a typed value and not from a line that was read.
  kit::ParameterList list;
  ConfigValues v = Good();
  v.pop3Delete = "y";
  ApplyValues(v, 64, list);
  EXPECT_EQ(list.Line(kit::param::kPop3Delete), "YES")
      << "what the form takes as yes is saved as YES";
}

TEST(ConfigValues, APasswordThatTheOffsetWouldPushPastTheCharacterSetIsRefused) {
  ConfigValues v = Good();
  // The sign ~ is character 126. Moved up by 64 it is 190 and still fits into a byte; moved up by
  // 200 it would be 326, past 255. The same password is therefore good or bad depending on the
  // offset alone.
  v.password = v.passwordAgain = "~~~~";
  EXPECT_FALSE(CheckValues(v, false, 64, Found));
  auto problem = CheckValues(v, false, 200, Found);
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->message, "THE PASSWORD HOLDS A CHARACTER THAT CANNOT BE STORED.");
}

}  // namespace
}  // namespace config
