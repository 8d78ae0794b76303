// The host settings read from the environment, with their defaults.
#include "host/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "support/scratch_dir.h"

namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnv {
 public:
  // Puts each saved variable back. One that had a value, even an empty one, is set again, and one
  // that did not exist is removed. Being a destructor, this also runs when a failed ASSERT returns
  // from the test early.
  ~ScopedEnv() {
    for (const auto& [name, old] : saved_) {
      if (old)
        setenv(name.c_str(), old->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  // The old value must be saved before the change, or the test's own value would be the one put
  // back.
  void Set(const std::string& name, const std::string& value) {
    Save(name);
    setenv(name.c_str(), value.c_str(), 1);
  }
  void Unset(const std::string& name) {
    Save(name);
    unsetenv(name.c_str());
  }

 private:
  void Save(const std::string& name) {
    // Only the first call for a name counts. A test that unsets XDG_DATA_HOME and later sets it
    // would otherwise save its own unset state as the old one.
    if (saved_.count(name)) return;
    const char* v = std::getenv(name.c_str());
    // The text is copied because a later setenv or unsetenv may invalidate getenv's pointer;
    // nullopt marks a variable that was not set at all.
    saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
  }
  std::map<std::string, std::optional<std::string>> saved_;
};

// No WIREPOST_ setting at all.
void ClearAll(ScopedEnv& env) {
  // A setting left out of these lists would let the environment of whoever runs the tests into the
  // checks of defaults.
  for (char l = 'A'; l <= 'Z'; ++l) env.Unset(std::string("WIREPOST_DRIVE_") + l);
  for (int n = 1; n <= 9; ++n) env.Unset("WIREPOST_LPT" + std::to_string(n));
  for (const char* name : {"WIREPOST_PROGRAMS", "WIREPOST_PASSWORD_OFFSET", "WIREPOST_ANIMATION_MS",
                           "WIREPOST_BEEP", "WIREPOST_SEND_TIMEOUT", "WIREPOST_ALIASES"})
    env.Unset(name);
}

TEST(Settings, DefaultsWorkWithNoSetUp) {
  ScopedEnv env;
  ClearAll(env);
  env.Set("XDG_DATA_HOME", "/data/home");
  env.Set("PATH", "/nonexistent-dir");  // no lp anywhere
  host::Settings s = host::Settings::FromEnvironment("/somewhere/wirepost");
  EXPECT_EQ(s.DriveRoot('C'), "/data/home/wirepost/drive-c");
  // The drive letter may be given in either case; the directory's name has it in lower case.
  EXPECT_EQ(s.DriveRoot('l'), "/data/home/wirepost/drive-l");
  EXPECT_EQ(s.passwordOffset, 64);
  EXPECT_EQ(s.animationMs, 10);
  EXPECT_TRUE(s.beep);
  EXPECT_EQ(s.sendTimeoutSeconds, 120);
  EXPECT_TRUE(s.printers.empty());
  // The directory of the running executable (this test program).
  char exe[4096];
  // readlink writes no terminating zero, so the string is built from the length it returns.
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  std::string self(exe, static_cast<size_t>(n));
  // The path handed in, /somewhere/wirepost, does not decide this: the directory is that of the
  // running executable.
  EXPECT_EQ(s.programsDir, self.substr(0, self.rfind('/')));
}

TEST(Settings, WithoutXdgDataHomeTheDrivesLieUnderHome) {
  ScopedEnv env;
  ClearAll(env);
  env.Unset("XDG_DATA_HOME");
  env.Set("HOME", "/home/user");
  EXPECT_EQ(host::Settings::FromEnvironment(nullptr).DriveRoot('D'),
            "/home/user/.local/share/wirepost/drive-d");
  // A relative value counts as unset, so the drives stay under HOME.
  env.Set("XDG_DATA_HOME", "relative/ignored");
  EXPECT_EQ(host::Settings::FromEnvironment(nullptr).DriveRoot('D'),
            "/home/user/.local/share/wirepost/drive-d");
}

TEST(Settings, EachSettingIsRead) {
  ScopedEnv env;
  ClearAll(env);
  env.Set("WIREPOST_DRIVE_C", "/mnt/c");
  env.Set("WIREPOST_PROGRAMS", "/opt/wirepost/bin");
  env.Set("WIREPOST_LPT1", "/tmp/printout");
  // The value is kept word for word, with its leading bar, the same form as the default "|lp".
  env.Set("WIREPOST_LPT2", "|lpr -P office");
  env.Set("WIREPOST_PASSWORD_OFFSET", "32");
  env.Set("WIREPOST_ANIMATION_MS", "0");
  env.Set("WIREPOST_BEEP", "OFF");
  env.Set("WIREPOST_SEND_TIMEOUT", "30");
  host::Settings s = host::Settings::FromEnvironment("wirepost");
  EXPECT_EQ(s.DriveRoot('C'), "/mnt/c");
  EXPECT_EQ(s.DriveRoot('c'), "/mnt/c");
  EXPECT_EQ(s.programsDir, "/opt/wirepost/bin");
  EXPECT_EQ(s.printers.at(1), "/tmp/printout");
  EXPECT_EQ(s.printers.at(2), "|lpr -P office");
  EXPECT_EQ(s.passwordOffset, 32);
  // Zero is a valid animation time, whereas a send time-out of zero falls back to its default.
  EXPECT_EQ(s.animationMs, 0);
  EXPECT_FALSE(s.beep);
  EXPECT_EQ(s.sendTimeoutSeconds, 30);
}

TEST(Settings, TheAliasFileIsMuttsUnlessNamed) {
  ScopedEnv env;
  ClearAll(env);
  env.Set("HOME", "/home/pat");
  EXPECT_EQ(host::Settings::FromEnvironment(nullptr).aliasFile, "/home/pat/.mutt/aliases");
  env.Set("WIREPOST_ALIASES", "/etc/team-aliases");
  EXPECT_EQ(host::Settings::FromEnvironment(nullptr).aliasFile, "/etc/team-aliases");
  EXPECT_EQ(host::Settings{}.aliasFile, "") << "a host built in memory reads none";
}

TEST(Settings, NumbersThatAreNotNumbersKeepTheDefault) {
  ScopedEnv env;
  ClearAll(env);
  env.Set("WIREPOST_PASSWORD_OFFSET", "sixty");
  // This one is a number, but a negative one is refused just as text is.
  env.Set("WIREPOST_ANIMATION_MS", "-5");
  host::Settings s = host::Settings::FromEnvironment(nullptr);
  EXPECT_EQ(s.passwordOffset, 64);
  EXPECT_EQ(s.animationMs, 10);
  // A time-out of no seconds would give up on every message before it is sent.
  for (const char* timeout : {"0", "-1", "2m", ""}) {
    // "2m" must not pass as 2: digits followed by other text are no number.
    env.Set("WIREPOST_SEND_TIMEOUT", timeout);
    EXPECT_EQ(host::Settings::FromEnvironment(nullptr).sendTimeoutSeconds, 120) << timeout;
  }
}

TEST(Settings, LpOnThePathIsEveryPrintersDefaultUnlessSetEmpty) {
  const testing_support::ScratchDir dir("wirepost-path");
  const std::string lp = (dir / "lp").string();
  FILE* f = std::fopen(lp.c_str(), "w");
  ASSERT_TRUE(f);
  std::fclose(f);
  // The file is empty and is never run; its execute bits are what make it a program on the PATH.
  ASSERT_EQ(chmod(lp.c_str(), 0755), 0);
  {
    ScopedEnv env;
    ClearAll(env);
    // With the scratch directory as the whole PATH, an lp installed on the machine plays no part.
    env.Set("PATH", dir.Path().string());
    env.Set("WIREPOST_LPT2", "");  // deliberately not installed
    host::Settings s = host::Settings::FromEnvironment(nullptr);
    EXPECT_EQ(s.printers.at(1), "|lp");
    // A printer set to the empty string has no entry at all, rather than an empty one or the
    // default.
    EXPECT_EQ(s.printers.count(2), 0u);
  }
}

}  // namespace
