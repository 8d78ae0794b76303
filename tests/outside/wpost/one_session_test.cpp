// One session per drive: while a session or the filing program holds the mail directory, a
// second session says so and changes nothing; two started at the same moment never share the
// boxes, so no mail is lost, filed twice or sent twice.
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "host/files/directory_lock.h"
#include "host/testing/recording_programs.h"
#include "kit/params.h"
#include "outside/wpost/session/session.h"
#include "outside/wpost/transport/local_service.h"
#include "wpost_fixture.h"

namespace wpost_testing {
namespace {

class OneSessionTest : public WpostFixture {
 protected:
  OneSessionTest() {
    t.programs.installed = {"wirepost"};
    std::vector<std::string> lines(46);
    lines[0] = "C";
    lines[1] = "MAIL";
    lines[2] = "1";
    lines[11] = "JSMITH";
    lines[12] = kit::EncodePassword("SECRET", 64);
    lines[32] = " 4";
    t.WriteLines("WPOST.PAR", lines);  // the local mail service
    WriteCommonPar("COMMON.PAR");
  }

  // COMMON.PAR as the main program writes it before it starts an automatic session.
  void WriteCommonPar(const std::string& relative) {
    t.WriteLines(relative,
                 {"AUTO3", "C", "C:\\MAIL", "", "AUTO", "", "", "", "", "", "", "1", "C:\\"});
  }

  // Runs one session as the main program starts it; true when it handed back.
  bool RunSession() {
    try {
      wpost::RunWpost(*t.host, {.commandTimeout = 20, .autoPause = 0});
    } catch (const host::ProgramStarted& started) {
      return started.program == "WIREPOST";
    }
    return false;
  }

  // Every file under the mail directory with its contents.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(t.Path("MAIL")))
      if (entry.is_regular_file())
        files[entry.path().lexically_relative(t.root).string()] =
            t.ReadBytes(entry.path().lexically_relative(t.root).string());
    return files;
  }
};

TEST_F(OneSessionTest, ASecondSessionSaysSoAndChangesNothing) {
  PutOutMessage("OUT.001", {"bob"}, "Waiting", {"text"});
  fs::path inbox = wpost::LocalMaildir(t.host->fs, dataPath, "JSMITH").Path();
  for (const char* sub : {"tmp", "new", "cur"}) fs::create_directories(inbox / sub);
  PutMail(inbox, "1.mail", "From: a@b.c\nSubject: new\n\nbody\n");
  const std::map<std::string, std::string> before = Snapshot();

  host::DirectoryLock first(t.Path("MAIL").string(), host::DirectoryLock::Holder::MailSession);
  ASSERT_EQ(first.Status(), host::DirectoryLock::State::Held);
  EXPECT_TRUE(RunSession());
  EXPECT_TRUE(t.Shows(1, 1,
                      "C:\\MAIL is in use by another session or the filing program; nothing was "
                      "done."));
  EXPECT_EQ(Snapshot(), before) << "the second session changed the drive";
  EXPECT_EQ(t.ReadLines("COMMON.PAR")[0], "ON");  // the main program still follows
}

// Two sessions started together, again and again: whichever runs, every mail is received
// once and every message sent once.
TEST_F(OneSessionTest, TwoSessionsAtOnceNeverShareTheBoxes) {
  constexpr int kMails = 60, kOutgoing = 10, kRounds = 3;
  fs::path inbox = wpost::LocalMaildir(t.host->fs, dataPath, "JSMITH").Path();
  for (const char* sub : {"tmp", "new", "cur"}) fs::create_directories(inbox / sub);
  const std::string filler(20000, 'x');
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (int i = 0; i < kMails; ++i)
      PutMail(inbox, std::to_string(round) + "-" + std::to_string(1000 + i) + ".mail",
              "From: a@b.c\nSubject: in " + std::to_string(round) + "/" + std::to_string(i) +
                  "\n\n" + filler + "\n");
    for (int i = 0; i < kOutgoing; ++i)
      PutOutMessage("OUT.0" + std::to_string(10 + i), {"BOB"},
                    "out " + std::to_string(round) + "/" + std::to_string(i), {"text"});
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t children[2];
    for (int n = 0; n < 2; ++n) {
      // Each as its own main program started it: COMMON.PAR in a directory of its own.
      const std::string own = "terminal" + std::to_string(n);
      WriteCommonPar(own + "/COMMON.PAR");
      children[n] = fork();
      if (children[n] == 0) {
        char c;
        close(go[1]);
        (void)!read(go[0], &c, 1);  // both start at once
        _exit(chdir(t.Path(own).c_str()) == 0 && RunSession() ? 0 : 1);
      }
    }
    close(go[0]);
    close(go[1]);  // the start
    for (pid_t child : children) {
      int status = 0;
      waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Each mail once in IN.BOX, each out-box message delivered once.
    std::map<std::string, int> subjects;
    for (const std::string& name : Files("MAIL/IN.BOX"))
      for (const std::string& line : t.ReadLines("MAIL/IN.BOX/" + name))
        if (line.rfind("Subj:   ", 0) == 0) ++subjects[line.substr(8)];
    for (int i = 0; i < kMails; ++i)
      EXPECT_EQ(subjects["in " + std::to_string(round) + "/" + std::to_string(i)], 1) << i;
    EXPECT_EQ(Count(inbox / "new"), 0u);
    EXPECT_TRUE(Files("MAIL/OUT.BOX").empty());
    std::map<std::string, int> delivered;
    for (const auto& entry : fs::directory_iterator(t.Path("MAIL/MAILSVC/BOB/new"))) {
      std::string mail = t.ReadBytes(entry.path().lexically_relative(t.root).string());
      size_t at = mail.find("\nSubject: ");
      if (at != std::string::npos)
        ++delivered[mail.substr(at + 10, mail.find('\n', at + 1) - at - 10)];
    }
    for (int i = 0; i < kOutgoing; ++i)
      EXPECT_EQ(delivered["out " + std::to_string(round) + "/" + std::to_string(i)], 1) << i;
  }
}

}  // namespace
}  // namespace wpost_testing
