// The servers' own password in WPOST.PAR: every byte comes back as it was, whatever the
// offset; the stored line is hexadecimal text that does not hold the password; a line that is
// not such a password reads as none.
#include "kit/server_password.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerPassword, EveryPasswordComesBackAsItWas) {
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  const std::string cases[] = {"", "a", "Open Sesame", "aaaaaaaaaaaaaaaa", std::string(255, 'Z'),
                               all};
  for (int offset : {0, 64, 255}) {
    for (const std::string& password : cases) {
      SCOPED_TRACE(std::to_string(offset) + ": " + std::to_string(password.size()));
      const std::string stored = kit::ScrambleServerPassword(password, offset);
      EXPECT_EQ(stored.size(), 2 * password.size());
      EXPECT_EQ(stored.find_first_not_of("0123456789ABCDEF"), std::string::npos);
      EXPECT_EQ(kit::UnscrambleServerPassword(stored, offset), password);
    }
  }
}

TEST(ServerPassword, TheStoredLineGivesNothingAwayAtAGlance) {
  // Repeated characters do not repeat in the line, and the offset changes it.
  const std::string stored = kit::ScrambleServerPassword("aaaaaaaa", 64);
  EXPECT_NE(stored.substr(0, 2), stored.substr(2, 2));
  EXPECT_NE(stored, kit::ScrambleServerPassword("aaaaaaaa", 65));
  EXPECT_NE(kit::UnscrambleServerPassword(stored, 65), "aaaaaaaa");
}

TEST(ServerPassword, ALineThatIsNoScrambledPasswordIsNone) {
  for (const char* line : {"ABC", "GG", "0x12", "12 34"}) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(kit::UnscrambleServerPassword(line, 64));
  }
}

}  // namespace
