// A saved part's name comes from the mail, so it is hostile input: whatever it holds, the name
// on the drive is one 8.3 name in the part's folder, and never one that is there already.
#include "outside/wpost/format/part_names.h"

#include <gtest/gtest.h>

#include "host/files/dos_names.h"

namespace wpost {
namespace {

// Gives SafePartName names as a mail might carry them and checks the 8.3 name that results, first
// against an empty set of taken names and then against one that grows. The fallback stands in when
// nothing usable is left of the original. Each result from the table is also put to the host's own
// name checks, so a wrong expectation there cannot pass unnoticed. The last test covers the
// extension chosen for a content type.
struct NameCase {
  std::string what, original, fallback, safe;
};

TEST(SafePartName, HostileNamesBecomeOneSafeName) {
  const std::string tenThousand(10000, 'a');
  // Only what follows the last slash, backslash or drive colon is used. Characters that cannot
  // stay become "_", a run of them just one: the two bytes of the u-umlaut give PR_FBERI, cut to
  // eight. A device name gets "_" after its stem, as in LPT1_.TXT. The NUL case states its length
  // of 7, or the string would end after the "a".
  const std::vector<NameCase> cases = {
      {"plain", "report.pdf", "PART1.PDF", "REPORT.PDF"},
      {"climbs out", "../../.profile", "PART1.BIN", "PROFILE"},
      {"climbs out, backslashes", "..\\..\\windows\\win.ini", "PART1.BIN", "WIN.INI"},
      {"a device", "CON", "PART1.BIN", "CON_"},
      {"a device with an extension", "lpt1.txt", "PART1.TXT", "LPT1_.TXT"},
      {"a drive and a path", "C:\\AUTOEXEC.BAT", "PART1.BIN", "AUTOEXEC.BAT"},
      {"a drive alone", "C:AUTOEXEC.BAT", "PART1.BIN", "AUTOEXEC.BAT"},
      {"10,000 characters", tenThousand + ".pdf", "PART1.PDF", "AAAAAAAA.PDF"},
      {"a long extension", "archive.tar.gzip", "PART1.BIN", "ARCHIVE.GZI"},
      {"decoded to a slash", "evil/../../x.sh", "PART1.BIN", "X.SH"},
      {"control characters", "a\x1b[31mb\x07.txt", "PART1.TXT", "A_31MB.TXT"},
      {"NUL inside", std::string("a\0b.txt", 7), "PART1.TXT", "A_B.TXT"},
      {"blanks and dots around", " .. .bashrc. ", "PART1.BIN", "BASHRC"},
      {"nothing usable", "../..", "PART3.PDF", "PART3.PDF"},
      {"empty", "", "PART2.CSV", "PART2.CSV"},
      {"an extension only", ".png", "PART4.PNG", "PNG"},
      {"not ASCII",
       "Pr\xC3\xBC"
       "fbericht 2024.pdf",
       "PART1.PDF", "PR_FBERI.PDF"},
      {"the name of a box", "IN.BOX", "PART1.BIN", "IN.BOX"},
  };
  for (const NameCase& c : cases) {
    std::string safe = SafePartName(c.original, c.fallback, {});
    EXPECT_EQ(safe, c.safe) << c.what;
    EXPECT_TRUE(host::IsValidNewName(safe) && host::FitsDos83(safe)) << c.what << ": " << safe;
  }
}

TEST(SafePartName, ANameThatIsTakenIsNeverGivenAgain) {
  std::set<std::string> taken;
  std::vector<std::string> given;
  for (int i = 0; i < 12; ++i) {
    std::string name = SafePartName("Report.pdf", "PART1.PDF", taken);
    EXPECT_EQ(taken.count(name), 0u) << name;
    // The caller has to enter each name given, as the set is what keeps the next one different.
    taken.insert(name);
    given.push_back(name);
  }
  EXPECT_EQ(given[0], "REPORT.PDF");
  EXPECT_EQ(given[1], "REPORT~2.PDF");
  EXPECT_EQ(given[8], "REPORT~9.PDF");
  // The stem gives way to the number so that both fit in eight characters: REPORT~9 is full, so
  // ~10 leaves room for REPOR only.
  EXPECT_EQ(given[9], "REPOR~10.PDF");
  std::string device = SafePartName("con", "P.BIN", {"CON_"});
  // The number is added to the already changed CON_, so it never leads back to the device name.
  EXPECT_EQ(device, "CON_~2");
  EXPECT_TRUE(host::IsValidNewName(device) && host::FitsDos83(device));
  for (const std::string& name : given) EXPECT_TRUE(host::IsValidNewName(name)) << name;
}

TEST(ExtensionFor, CommonTypesAndTheRest) {
  EXPECT_EQ(ExtensionFor("application/pdf"), "PDF");
  EXPECT_EQ(ExtensionFor("image/png"), "PNG");
  EXPECT_EQ(ExtensionFor("text/x-diff"), "TXT");
  EXPECT_EQ(ExtensionFor("message/global"), "EML");
  // A type that is not known still gets an extension.
  EXPECT_EQ(ExtensionFor("application/x-unknown"), "BIN");
}

}  // namespace
}  // namespace wpost
