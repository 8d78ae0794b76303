// Filing a message into another box: the renumbering of a taken name and the rename itself.
#include "mailstore/filing_names.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "mailstore/rename_retries.h"
#include "support/support.h"

namespace {

namespace fs = std::filesystem;

// Digits at the start of the last three characters are read as a number, which goes up by one and
// wraps after 999: "1AB" reads as 1 and gives 002, "ABC" reads as 0 and gives 001.
TEST(FilingNames, TheLastThreeCharactersAreRenumbered) {
  struct Case {
    const char* name;
    const char* next;
  } cases[] = {
      {"OUT.007", "OUT.008"},
      {"OUT.999", "OUT.000"},
      {"MSG.ABC", "MSG.001"},
      {"MSG.1AB", "MSG.002"},
      {"IN011588.001", "IN011588.002"},
      {"AB", "001"},  // a name shorter than three has all of it replaced
      {"", "001"},
  };
  for (const Case& c : cases) EXPECT_EQ(mailstore::NextFilingName(c.name), c.next) << c.name;
}

TEST(FilingNames, AFreeNameIsTheFirstRenumberingNotTaken) {
  // The name is put in capitals and tried as it stands before any renumbering, so a free name
  // keeps its number.
  EXPECT_EQ(mailstore::FreeFilingName({}, "out.001"), "OUT.001");
  EXPECT_EQ(mailstore::FreeFilingName({"OUT.001"}, "out.001"), "OUT.002");
  EXPECT_EQ(mailstore::FreeFilingName({"OUT.998", "OUT.999"}, "OUT.998"), "OUT.000");
  std::set<std::string> all;
  // These are all the numbers three digits can hold. With each one taken the search ends after a
  // full round and returns an empty name, which callers must check for.
  for (int n = 0; n < 1000; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "OUT.%03d", n);
    all.insert(name);
  }
  EXPECT_EQ(mailstore::FreeFilingName(all, "OUT.500"), "");
}

class FileInto : public ::testing::Test {
 protected:
  void SetUp() override {
    t.WriteLines("MAIL/IN.BOX/MSG.007", {"From:   BOB"});
    fs::create_directories(t.Path("MAIL/WORK.BOX"));
  }
  // The retry count is handed in and updated by the call, so a test can set it beforehand and read
  // it afterwards. The callback counts the notices given.
  mailstore::Filing File() {
    return mailstore::FileInto(t.host->fs, "C:\\MAIL", "C:\\MAIL\\IN.BOX\\MSG.007",
                               "C:\\MAIL\\WORK.BOX\\", "MSG.007", retries, [&] { ++notices; });
  }
  testing_support::TestHost t;
  int retries = 0;
  int notices = 0;
};

TEST_F(FileInto, AFreeNameMovesTheMessage) {
  const mailstore::Filing filing = File();
  EXPECT_TRUE(filing.filed);
  EXPECT_EQ(filing.name, "MSG.007");
  EXPECT_FALSE(t.Exists("MAIL/IN.BOX/MSG.007"));
  EXPECT_EQ(t.ReadLines("MAIL/WORK.BOX/MSG.007"), (std::vector<std::string>{"From:   BOB"}));
  EXPECT_EQ(notices, 0);
}

TEST_F(FileInto, TakenNamesAreRenumberedAndNeverReplaced) {
  t.WriteLines("MAIL/WORK.BOX/MSG.007", {"older"});
  t.WriteLines("MAIL/WORK.BOX/MSG.008", {"old"});
  const mailstore::Filing filing = File();
  EXPECT_TRUE(filing.filed);
  EXPECT_EQ(filing.name, "MSG.009");
  // MSG.007 and MSG.008 are taken, so two renumberings lead to MSG.009, each using one retry and
  // giving one notice.
  EXPECT_EQ(retries, 2);
  EXPECT_EQ(notices, 2);
  EXPECT_EQ(t.ReadLines("MAIL/WORK.BOX/MSG.007"), (std::vector<std::string>{"older"}));
  EXPECT_EQ(t.ReadLines("MAIL/WORK.BOX/MSG.009"), (std::vector<std::string>{"From:   BOB"}));
}

TEST_F(FileInto, WithTheAllowanceSpentTheMessageStays) {
  t.WriteLines("MAIL/WORK.BOX/MSG.007", {"older"});
  // The count starts past the limit, so the taken name is not renumbered although MSG.008 is free,
  // and the message stays in its box.
  retries = mailstore::kRenameRetryLimit + 1;
  const mailstore::Filing filing = File();
  EXPECT_FALSE(filing.filed);
  EXPECT_EQ(notices, 0);
  EXPECT_TRUE(t.Exists("MAIL/IN.BOX/MSG.007"));
  EXPECT_FALSE(t.Exists("MAIL/WORK.BOX/MSG.008"));
}

TEST_F(FileInto, AnotherFailureIsADosError) {
  // The box is still empty, which this remove needs. With the directory gone the rename fails for
  // a reason no other name could cure, so it throws without using a retry.
  fs::remove(t.Path("MAIL/WORK.BOX"));
  try {
    File();
    ADD_FAILURE() << "no error";
  } catch (const host::DosError& e) {
    EXPECT_NE(e.code, host::dos::kFileExists);
  }
  EXPECT_TRUE(t.Exists("MAIL/IN.BOX/MSG.007"));
  EXPECT_EQ(retries, 0);
}

}  // namespace
