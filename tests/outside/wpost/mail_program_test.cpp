// The outgoing command's program: on PATH, else where sendmail and its kind live.
#include "outside/common/mail_program.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(FindMailProgram, PathThenUsrSbinThenUsrLib) {
  struct Case {
    const char* word;
    std::set<std::string> there;  // names on PATH and paths of files
    std::optional<std::string> run;
  } cases[] = {
      {"sendmail", {"sendmail", "/usr/sbin/sendmail"}, "sendmail"},
      {"sendmail", {"/usr/sbin/sendmail", "/usr/lib/sendmail"}, "/usr/sbin/sendmail"},
      {"sendmail", {"/usr/lib/sendmail"}, "/usr/lib/sendmail"},
      {"sendmail", {}, std::nullopt},
      {"/opt/mta/sendmail", {"/opt/mta/sendmail"}, "/opt/mta/sendmail"},
      {"/opt/mta/sendmail", {"/usr/sbin/sendmail"}, std::nullopt},  // a path is taken as given
      {"bin/sendmail", {"/usr/sbin/bin/sendmail"}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    auto there = [&](const std::string& p) { return c.there.count(p) > 0; };
    EXPECT_EQ(outside::FindMailProgram(c.word, there), c.run);
  }
}

}  // namespace
