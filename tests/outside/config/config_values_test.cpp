// The check of every configuration value, and how the values go into WPOST.PAR.
#include "outside/config/config_values.h"

#include <gtest/gtest.h>

namespace config {
namespace {

ConfigValues Good() {
  ConfigValues v;
  v.drive = "c";
  v.directory = "mail";
  v.printer = "1";
  v.userName = "BOB";
  v.password = v.passwordAgain = "secret";
  v.monochrome = "NO";
  v.outgoingCommand = "sendmail -t -i";
  v.incomingMaildir = "~/Maildir";
  v.ownAddress = "bob@example.org";
  v.otherSystem = "ssh 'bob@host.example.org'";
  return v;
}

bool Found(const std::string& program) {
  return program == "sendmail" || program == "ssh";
}

TEST(ConfigValues, GoodValuesPass) {
  EXPECT_FALSE(CheckValues(Good(), false, 64, Found));
  ConfigValues v = Good();
  v.directory = v.outgoingCommand = v.incomingMaildir = v.ownAddress = v.otherSystem = "";
  EXPECT_FALSE(CheckValues(v, false, 64, Found)) << "the optional lines may be empty";
}

TEST(ConfigValues, EachBadValueNamesItsFieldAndWhy) {
  struct Case {
    const char* name;
    std::function<void(ConfigValues&)> change;
    Field field;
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
       "THE MAIL ADDRESS MUST LOOK LIKE you@example.org, OR BE EMPTY."},
      {"address with a blank", [](ConfigValues& v) { v.ownAddress = "bob smith@example.org"; },
       Field::OwnAddress, "THE MAIL ADDRESS MUST LOOK LIKE you@example.org, OR BE EMPTY."},
      {"other-system open quote", [](ConfigValues& v) { v.otherSystem = "ssh \"host"; },
       Field::OtherSystem, "OTHER-SYSTEM COMMAND: A QUOTE IS NOT CLOSED."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigValues v = Good();
    c.change(v);
    auto problem = CheckValues(v, false, 64, Found);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->field, c.field);
    EXPECT_EQ(problem->message, c.message);
  }
}

TEST(ConfigValues, EmptyPasswordsKeepAStoredOne) {
  ConfigValues v = Good();
  v.password = v.passwordAgain = "";
  EXPECT_FALSE(CheckValues(v, true, 64, Found));
  kit::ParameterList list;
  list.SetLine(kit::param::kPassword, "stored");
  ApplyValues(v, 64, list);
  EXPECT_EQ(list.Line(kit::param::kPassword), "stored");
}

TEST(ConfigValues, TheValuesGoIntoTheirLinesAndTheRestIsKept) {
  kit::ParameterList list;
  list.SetLine(8, "eight");
  list.SetLine(33, " 12");
  list.SetLine(45, "forty-five");
  ApplyValues(Good(), 64, list);
  EXPECT_EQ(list.Line(1), "C");
  EXPECT_EQ(list.Line(2), "MAIL");
  EXPECT_EQ(list.Line(3), "1");
  EXPECT_EQ(list.Line(12), "BOB");
  EXPECT_EQ(kit::DecodePassword(list.Line(13), 64), "SECRET")
      << "stored in capitals: the sign-on turns what is typed into capitals";
  EXPECT_EQ(list.Line(13), kit::EncodePassword("SECRET", 64));
  EXPECT_EQ(list.Line(46), "NO");
  EXPECT_EQ(list.Line(4), "sendmail -t -i");
  EXPECT_EQ(list.Line(5), "~/Maildir");
  EXPECT_EQ(list.Line(6), "bob@example.org");
  EXPECT_EQ(list.Line(7), "ssh 'bob@host.example.org'");
  EXPECT_EQ(list.Line(8), "eight");
  EXPECT_EQ(list.Line(33), " 12");
  EXPECT_EQ(list.Line(45), "forty-five");
  EXPECT_EQ(DataPathOf(Good()), "C:\\MAIL");
}

TEST(ConfigValues, APasswordThatTheOffsetWouldPushPastTheCharacterSetIsRefused) {
  ConfigValues v = Good();
  v.password = v.passwordAgain = "~~~~";
  EXPECT_FALSE(CheckValues(v, false, 64, Found));
  auto problem = CheckValues(v, false, 200, Found);
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->message, "THE PASSWORD HOLDS A CHARACTER THAT CANNOT BE STORED.");
}

}  // namespace
}  // namespace config
