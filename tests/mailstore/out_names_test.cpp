// Out-box names: the number the counter gives, the wrap from 999, and the search for a free
// name on the disk with the run's allowance of taken names.
#include "mailstore/out_names.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "mailstore/rename_retries.h"
#include "support/support.h"

namespace {

namespace fs = std::filesystem;

TEST(OutNumbers, TheCounterTextGivesTheFirstNumber) {
  // Leading blanks are skipped and digits are read up to the first other character, so "7A" gives
  // 7. Text without a leading digit, and values above 999, give 0.
  struct Case {
    const char* text;
    int first;
  } cases[] = {
      {" 7", 7},
      {"7", 7},
      {"  42", 42},
      {"7A", 7},
      {"", 0},
      {"   ", 0},
      {"ABC", 0},
      {"-5", 0},
      {" 999", 999},
      {"1000", 0},  // an advance from 999 leaves 1000; the next allocation starts at 0
      {"99999999999999999999999999", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(mailstore::FirstOutNumber(c.text), c.first) << c.text;
}

TEST(OutNumbers, NamesRunFrom000To999AndWrap) {
  EXPECT_EQ(mailstore::NextOutNumber(998), 999);
  EXPECT_EQ(mailstore::NextOutNumber(999), 0);
  // Unlike NextOutNumber this does not wrap: the stored 1000 turns into 0 when FirstOutNumber
  // reads it back.
  EXPECT_EQ(mailstore::AdvancedCounter(999), 1000);  // written back as it is
  const mailstore::OutName name = mailstore::OutNameFor("C:\\MAIL", 7);
  EXPECT_EQ(name.fileName, "OUT.007");
  EXPECT_EQ(name.path, "C:\\MAIL\\OUT.BOX\\OUT.007");
  // A bare drive still gets exactly one backslash before OUT.BOX.
  EXPECT_EQ(mailstore::OutNameFor("C:", 0).path, "C:\\OUT.BOX\\OUT.000");
}

TEST(OutNumbers, OnlyOutAndThreeDigitsIsAnOutBoxName) {
  for (const char* name : {"OUT.000", "OUT.999", "out.042"})
    EXPECT_TRUE(mailstore::IsOutBoxName(name)) << name;
  // OUTX012 has the right length but no dot in its place, so length and digits alone do not
  // decide.
  for (const char* name : {"OUT.12", "OUT.1234", "OUT.12A", "OUTX012", "IN.001", "", "OUT."})
    EXPECT_FALSE(mailstore::IsOutBoxName(name)) << name;
}

class OutAllocation : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(t.Path("MAIL/OUT.BOX")); }
  // The line of content matters: an empty file counts as free, so a zero-length one would not be
  // passed over.
  void Taken(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "OUT.%03d", number);
    t.WriteLines(std::string("MAIL/OUT.BOX/") + name, {"To:     somebody"});
  }
  // candidate, retries and notices are fixture fields, so a second call within a test continues
  // from the counts of the first.
  bool Allocate(int first) {
    return mailstore::AllocateOutName(t.host->fs, "C:\\MAIL", first, candidate, retries,
                                      [&] { ++notices; });
  }
  testing_support::TestHost t;
  mailstore::OutName candidate;
  int retries = 0;
  int notices = 0;
};

TEST_F(OutAllocation, AMissingNameIsCreatedEmptyAndAnEmptyOneIsUsedAgain) {
  ASSERT_TRUE(Allocate(7));
  EXPECT_EQ(candidate.fileName, "OUT.007");
  ASSERT_TRUE(t.Exists("MAIL/OUT.BOX/OUT.007"));
  EXPECT_EQ(fs::file_size(t.Path("MAIL/OUT.BOX/OUT.007")), 0u);
  // Left empty by an abandoned message, the same name is free again.
  ASSERT_TRUE(Allocate(7));
  EXPECT_EQ(candidate.fileName, "OUT.007");
  EXPECT_EQ(notices, 0);
  EXPECT_EQ(retries, 0);
}

TEST_F(OutAllocation, TakenNamesArePassedOverAcross999AndLeftAlone) {
  Taken(998);
  Taken(999);
  ASSERT_TRUE(Allocate(998));
  EXPECT_EQ(candidate.fileName, "OUT.000");
  EXPECT_EQ(candidate.number, 0);
  EXPECT_EQ(notices, 2);
  EXPECT_EQ(retries, 2);
  EXPECT_EQ(t.ReadLines("MAIL/OUT.BOX/OUT.999"), (std::vector<std::string>{"To:     somebody"}));
}

TEST_F(OutAllocation, The52ndTakenNameOfARunEndsTheSearch) {
  // Numbers 0 to 50 are the 51 names passed over, which raise retries to the limit plus 1. Number
  // 51 adds a notice but no retry, so notices ends one higher, and candidate keeps the name that
  // was refused.
  for (int n = 0; n < 60; ++n) Taken(n);
  EXPECT_FALSE(Allocate(0));
  // 51 taken names are passed over; the 52nd ends it, with its notice shown.
  EXPECT_EQ(retries, mailstore::kRenameRetryLimit + 1);
  EXPECT_EQ(notices, mailstore::kRenameRetryLimit + 2);
  EXPECT_EQ(candidate.fileName, "OUT.051");
  // OUT.060 would be the first free name, so its absence shows that the search did not go on.
  EXPECT_FALSE(t.Exists("MAIL/OUT.BOX/OUT.060"));
}

TEST_F(OutAllocation, ARunWithNoAllowanceLeftStopsAtTheFirstTakenName) {
  Taken(5);
  // This is the count that a used-up run leaves behind, as in the test before.
  retries = mailstore::kRenameRetryLimit + 1;
  EXPECT_FALSE(Allocate(5));
  EXPECT_EQ(candidate.fileName, "OUT.005");
  EXPECT_EQ(notices, 1);
  EXPECT_FALSE(t.Exists("MAIL/OUT.BOX/OUT.006"));
}

TEST_F(OutAllocation, ACandidateThatCannotBeMadeIsADosErrorAndIsNamed) {
  // The box directory is empty here, so remove succeeds and OUT.012 has no directory to be created
  // in.
  fs::remove(t.Path("MAIL/OUT.BOX"));
  try {
    Allocate(12);
    ADD_FAILURE() << "no error";
  } catch (const host::DosError& e) {
    EXPECT_EQ(e.code, host::dos::kPathNotFound);
  }
  // The name is set before the file is made, so the caller can still report it after the
  // exception.
  EXPECT_EQ(candidate.fileName, "OUT.012");
}

}  // namespace
