// DOS names: 8.3 fit, names a new entry may take, wildcard patterns, device names.
#include <gtest/gtest.h>

#include "host/files/dos_names.h"

namespace {

// Tests the rules for DOS names as plain functions on strings, without touching a disk. Two tables
// drive the parameterised tests, one for the 8.3 fit and one for wildcard matching; the names a
// new entry may take and the printer names have tests of their own. Letter case makes no
// difference to a match or to a printer name.
struct FitCase {
  const char* name;
  bool fits;
};

class Fits83 : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fits83, AsDosNamesGo) {
  EXPECT_EQ(host::FitsDos83(GetParam().name), GetParam().fits);
}

// The limits are eight characters and three: ABCDEFGH.XYZ just fits, ABCDEFGHI.TXT and A.XYZW are
// one too long. A dot needs something on both sides, so NOEXT. and .HIDDEN fail.
INSTANTIATE_TEST_SUITE_P(Table, Fits83,
                         ::testing::Values(FitCase{"OUT.007", true}, FitCase{"out.007", true},
                                           FitCase{"ABCDEFGH.XYZ", true}, FitCase{"NOEXT", true},
                                           FitCase{"ABCDEFGH", true}, FitCase{"A.XYZW", false},
                                           FitCase{"$#@!.~_-", true},
                                           FitCase{"ABCDEFGHI.TXT", false},
                                           FitCase{"A.TEXT", false}, FitCase{"A.B.C", false},
                                           FitCase{"NOEXT.", false}, FitCase{".HIDDEN", false},
                                           FitCase{"SP ACE", false}, FitCase{"A+B", false},
                                           FitCase{"", false}));

struct MatchCase {
  const char* pattern;
  const char* name;
  bool matches;
};

class DosPattern : public ::testing::TestWithParam<MatchCase> {};

TEST_P(DosPattern, MatchesNameAndExtensionSeparately) {
  EXPECT_EQ(host::MatchesDosPattern(GetParam().pattern, GetParam().name), GetParam().matches)
      << GetParam().pattern << " ~ " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DosPattern,
    ::testing::Values(MatchCase{"*.*", "OUT.007", true}, MatchCase{"*.*", "NOEXT", true},
                      MatchCase{"*.BOX", "in.box", true}, MatchCase{"*.BOX", "IN.BOB", false},
                      MatchCase{"*.BOX", "BOX", false}, MatchCase{"OUT.?0?", "OUT.007", true},
                      MatchCase{"OUT.?0?", "OUT.010", false}, MatchCase{"OUT.?0?", "out.100", true},
                      MatchCase{"OUT.??", "OUT.7", true}, MatchCase{"OUT.??", "OUT.007", false},
                      MatchCase{"*", "NOEXT", true}, MatchCase{"*", "OUT.007", false},
                      MatchCase{"A*Z.*", "ABC.D", true},  // * ends the part
                      MatchCase{"MSG1", "msg1", true}, MatchCase{"*.*", ".", true},
                      MatchCase{"*.*", "..", true}, MatchCase{"*.BOX", ".", false}));

TEST(NewNames, RefuseWhatDosCannotHold) {
  EXPECT_TRUE(host::IsValidNewName("NEW.BOX"));
  EXPECT_TRUE(host::IsValidNewName("A@B.BOX"));
  // Covers wildcards, separators, a space, a leading dot, a second dot and the empty name.
  for (const char* bad : {"A:B.BOX", "A;B", "A<B", "A=B", "A>B", "A?B", "A*B", ".TEMP", "A B",
                          "A.B.C", "", "A|B", "A\"B"})
    EXPECT_FALSE(host::IsValidNewName(bad)) << bad;
}

TEST(PrinterNames, AreLptAndANumber) {
  EXPECT_EQ(host::PrinterNumber("LPT1"), 1);
  EXPECT_EQ(host::PrinterNumber("lpt2:"), 2);
  EXPECT_EQ(host::PrinterNumber("LPT"), std::nullopt);
  // The whole string has to be the device name, give or take a final colon. With an extension or a
  // path it is not taken for a printer.
  EXPECT_EQ(host::PrinterNumber("LPT1.TXT"), std::nullopt);
  EXPECT_EQ(host::PrinterNumber("C:\\LPT1"), std::nullopt);
}

}  // namespace
