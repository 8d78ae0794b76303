// The schema of WPOST.PAR: one entry per line with a meaning, and what the form takes from it.
#include "kit/param_schema.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(ParamSchema, EveryLineHasOneEntryInFileOrder) {
  int previous = 0;
  for (const kit::ParamLine& entry : kit::ParameterSchema()) {
    EXPECT_GT(entry.line, previous) << entry.name;
    EXPECT_LE(entry.line, 46) << entry.name << ": the filing program writes 46 lines";
    EXPECT_FALSE(entry.name.empty()) << entry.line;
    EXPECT_FALSE(entry.whenEmpty.empty()) << entry.name;
    EXPECT_NE(entry.readers, 0u) << entry.name;
    previous = entry.line;
  }
  for (int line :
       {kit::param::kSystemDrive,     kit::param::kSystemDirectory, kit::param::kPrinterNumber,
        kit::param::kOutgoingCommand, kit::param::kIncomingMaildir, kit::param::kOwnAddress,
        kit::param::kOtherSystem,     kit::param::kOutgoingUrl,     kit::param::kIncomingUrl,
        kit::param::kLoginName,       kit::param::kCaFile,          kit::param::kUserName,
        kit::param::kPassword,        kit::param::kPop3Delete,      kit::param::kRepeatMinutes,
        kit::param::kPurgeKeepDays,   kit::param::kServerPassword,  kit::param::kPasswordCommand,
        kit::param::kOutCounter,      kit::param::kMonochrome})
    EXPECT_EQ(kit::SchemaOf(line).line, line);
  EXPECT_THROW(kit::SchemaOf(19), std::out_of_range);
}

// The seven lines of the original design, and the two this suite adds: 15, the repeated
// receive of the unattended wait, and 16, the days purged mail is kept.
TEST(ParamSchema, TheLinesTheSuiteItselfReadsAreTheSevenItInterpretsAndTheThreeItAdds) {
  std::set<int> suite;
  for (const kit::ParamLine& entry : kit::ParameterSchema())
    if (entry.readers & (kit::ReadByMainProgram | kit::ReadByFilingProgram))
      suite.insert(entry.line);
  EXPECT_EQ(suite, (std::set<int>{1, 2, 3, 12, 13, 15, 16, 22, 33, 46}));
}

TEST(ParamSchema, EveryLineOnTheFormHasAHelpLineThatFitsItsRowAndWordsForItsCheck) {
  for (const kit::ParamLine& entry : kit::ParameterSchema()) {
    SCOPED_TRACE(std::string(entry.name));
    if (entry.check == kit::ParamCheck::None) {
      EXPECT_TRUE(entry.help.empty());  // the out-box counter is the filing program's alone
      continue;
    }
    EXPECT_FALSE(entry.help.empty());
    EXPECT_LE(entry.help.size(), kit::kHelpWidth);
    const bool ownReasons = entry.check == kit::ParamCheck::Directory ||
                            entry.check == kit::ParamCheck::Password ||
                            entry.check == kit::ParamCheck::ServerPassword;
    EXPECT_EQ(entry.problem.empty(), ownReasons);
    // The form shows a problem on row 22 from column 2, and column 80 stays free: a whole
    // message fits in 78 characters; the words a command's or a server's reasons follow
    // leave room for them.
    const bool reasonsFollow = entry.check == kit::ParamCheck::Command ||
                               entry.check == kit::ParamCheck::MailCommand ||
                               entry.check == kit::ParamCheck::OutgoingServer ||
                               entry.check == kit::ParamCheck::IncomingServer;
    EXPECT_LE(entry.problem.size(), reasonsFollow ? 40u : 78u) << entry.problem;
  }
}

}  // namespace
