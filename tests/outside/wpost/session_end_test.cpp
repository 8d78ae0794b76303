// F10 or Ctrl-C while mail moves ends the session cleanly: the message at hand and those after
// it stay where they were (the Maildir, OUT.BOX), what was done stays done, and the main
// program follows.
#include "host/testing/recording_programs.h"
#include "kit/params.h"
#include "outside/wpost/session/session.h"
#include "outside/wpost/session/session_keys.h"
#include "outside/wpost/session/transfer.h"
#include "outside/wpost/transport/local_service.h"
#include "wpost_fixture.h"

namespace wpost_testing {
namespace {

using ::testing::HasSubstr;
namespace keys = host::keys;

class SessionEndTest : public WpostFixture {
 protected:
  SessionEndTest() {
    stop = [this] { return sessionKeys.EndRequested(); };
    maildir = MakeMaildir("home/Maildir");
    mail.incomingMaildir = maildir.string();
    for (int i = 1; i <= 3; ++i)
      PutMail(maildir, std::to_string(i) + ".m",
              "From: a@b.c\nSubject: in " + std::to_string(i) + "\n\nbody\n");
    for (int i = 1; i <= 3; ++i) PutOutMessage("OUT.00" + std::to_string(i), {"BOB"}, "out", {"x"});
  }
  // The key comes once the first message has reached `step`.
  void KeyAfterFirst(wpost::Step step, const std::string& key) {
    progress.onStep = [this, step, key](wpost::Step reached) {
      if (reached == step && !typed) t.keys.Key(key);
      typed = typed || reached == step;
    };
  }

  wpost::SessionKeys sessionKeys{t.keys};
  fs::path maildir;
  bool typed = false;
};

TEST_F(SessionEndTest, CtrlCWhileReceivingLeavesTheRestInTheMaildir) {
  KeyAfterFirst(wpost::Step::MarkedSeen, host::kCtrlC);
  wpost::Transfer transfer = MakeTransfer();
  wpost::StepCount count = wpost::ReceiveMail(transfer);
  EXPECT_TRUE(count.ended);
  EXPECT_EQ(count.done, 1);
  EXPECT_EQ(count.kept, 2);
  EXPECT_EQ(Files("MAIL/IN.BOX").size(), 1u);
  EXPECT_EQ(Files("home/Maildir/new"), (std::vector<std::string>{"2.m", "3.m"}));
  EXPECT_THAT(progress.Text(), HasSubstr("! Session ended: 2 mails stay in the Maildir."));
}

TEST_F(SessionEndTest, F10WhileSendingLeavesTheRestInTheOutBox) {
  mail.outgoingCommand = "";  // the local service
  KeyAfterFirst(wpost::Step::MovedToSent, keys::F(10));
  wpost::Transfer transfer = MakeTransfer();
  wpost::StepCount count = wpost::SendOutBox(transfer);
  EXPECT_TRUE(count.ended);
  EXPECT_EQ(count.done, 1);
  EXPECT_EQ(Files("MAIL/OUT.BOX"), (std::vector<std::string>{"OUT.002", "OUT.003"}));
  EXPECT_EQ(Files("MAIL/SENT.BOX"), (std::vector<std::string>{"OUT.001"}));
  EXPECT_THAT(progress.Text(), HasSubstr("! Session ended: 2 messages stay in OUT.BOX."));
}

// The whole program: the session ends, nothing more moves, and the main program is started
// with COMMON.PAR as after any session.
TEST_F(SessionEndTest, CtrlCInAnAutomaticSessionStillHandsBack) {
  t.programs.installed = {"wirepost"};
  std::vector<std::string> lines(46);
  lines[0] = "C";
  lines[1] = "MAIL";
  lines[2] = "1";
  lines[4] = maildir.string();
  lines[11] = "JSMITH";
  lines[12] = kit::EncodePassword("SECRET", 64);
  t.WriteLines("WPOST.PAR", lines);
  t.WriteLines("COMMON.PAR",
               {"AUTO3", "C", "C:\\MAIL", "", "AUTO", "", "", "", "", "", "", "1", "C:\\"});
  t.keys.Key(host::kCtrlC);  // typed as the session begins
  host::ProgramStarted started;
  try {
    wpost::RunWpost(*t.host, {.commandTimeout = 20, .autoPause = 0});
  } catch (const host::ProgramStarted& s) {
    started = s;
  }
  EXPECT_EQ(started.program, "WIREPOST");
  EXPECT_EQ(t.ReadLines("COMMON.PAR").at(0), "ON");
  EXPECT_EQ(Files("MAIL/OUT.BOX").size(), 3u);
  EXPECT_EQ(Count(maildir / "new"), 3u);
  EXPECT_TRUE(Files("MAIL/IN.BOX").empty());
  std::vector<std::string> activity = ActivityLog();
  ASSERT_FALSE(activity.empty());
  EXPECT_EQ(activity.back().substr(59, 10), "DISCONNECT");
}

}  // namespace
}  // namespace wpost_testing
