// A wpost killed with SIGKILL at any step of sending and receiving loses no message: each
// outgoing one is in OUT.BOX or SENT.BOX (or both), each incoming one in IN.BOX or still new
// in the Maildir (or both). A kill leaves at most these duplicates: a message the command had
// taken but that was not yet in SENT.BOX is sent again by the next session; a message already
// in IN.BOX but not yet moved to cur/ is received again.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "mail_fixtures.h"
#include "mailstore/thread_links.h"
#include "outside/wpost/session/transfer.h"
#include "outside/wpost/transport/local_service.h"
#include "wpost_fixture.h"

namespace wpost_testing {
namespace {

namespace fx = wpost_fixtures;

constexpr int kOutgoing = 3, kIncoming = 3;
// Each outgoing message passes 2 steps, each incoming one 3.
constexpr int kSteps = kOutgoing * 2 + kIncoming * 3;

// A drive with messages to send and mails to receive.
class KillDrive : public WpostDrive {
 public:
  // `withIds`: the incoming mails carry a Message-ID, so that each gets a key for its links.
  explicit KillDrive(bool withIds = false) {
    mail.outgoingCommand = "";  // the local service: delivery is into Maildirs we can count
    for (int i = 1; i <= kOutgoing; ++i)
      PutOutMessage("OUT.00" + std::to_string(i), {"bob"}, "Outgoing " + std::to_string(i),
                    {"text " + std::to_string(i)});
    inbox = wpost::LocalMaildir(t.host->fs, dataPath, "JSMITH").Path();
    for (const char* sub : {"tmp", "new", "cur"}) fs::create_directories(inbox / sub);
    for (int i = 1; i <= kIncoming; ++i)
      PutMail(inbox, std::to_string(i) + ".mail",
              "From: a@example.com\nTo: jsmith\nSubject: Incoming " + std::to_string(i) + "\n" +
                  (withIds ? "Message-ID: " + IdOf(i) + "\n" : "") +
                  (i == 2 ? kWithAttachment : "\nbody " + std::to_string(i) + "\n"));
  }

  static std::string IdOf(int i) { return "<incoming-" + std::to_string(i) + "@example.com>"; }

  // Mail 2 carries an attachment, kept as a file beside the boxes.
  static constexpr const char* kWithAttachment =
      "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=B\n\n--B\n"
      "Content-Type: text/plain\n\nbody 2\n--B\nContent-Type: application/pdf\n"
      "Content-Disposition: attachment; filename=report.pdf\nContent-Transfer-Encoding: base64\n"
      "\nJVBERi0xLjQK\n--B--\n";

  // Every part a message of IN.BOX names as saved is there, whole. Returns how many.
  int ExpectPartsThere(int killAt) const {
    int parts = 0;
    for (const std::string& name : Files("MAIL/IN.BOX"))
      for (const std::string& line : t.ReadLines("MAIL/IN.BOX/" + name)) {
        if (line.rfind("  saved as C:\\", 0) != 0) continue;
        std::string relative = line.substr(std::string("  saved as C:\\").size());
        std::replace(relative.begin(), relative.end(), '\\', '/');
        EXPECT_EQ(t.ReadBytes(relative), "%PDF-1.4\n") << name << " at kill step " << killAt;
        ++parts;
      }
    return parts;
  }

  // Runs a send and receive in a child that kills itself with SIGKILL at its step number
  // `killAt` (0: never). Returns whether it was killed.
  bool RunChild(int killAt) {
    pid_t pid = fork();
    if (pid == 0) {
      int steps = 0;
      progress.onStep = [&](wpost::Step) {
        if (++steps == killAt) raise(SIGKILL);
      };
      wpost::Transfer transfer = MakeTransfer();
      wpost::SendOutBox(transfer);
      wpost::ReceiveMail(transfer);
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  // How often each subject is found in the given boxes (by the "Subj:   " line). Files whose
  // name begins with "." are temporary files no scan lists.
  std::map<std::string, int> Subjects(const std::vector<std::string>& boxes) const {
    std::map<std::string, int> seen;
    for (const std::string& box : boxes)
      for (const std::string& name : Files("MAIL/" + box)) {
        if (name[0] == '.') continue;
        for (const std::string& line : t.ReadLines("MAIL/" + box + "/" + name))
          if (line.rfind("Subj:   ", 0) == 0) ++seen[line.substr(8)];
      }
    return seen;
  }

  // Every message is somewhere.
  void ExpectNothingLost(int killAt) {
    std::map<std::string, int> out = Subjects({"OUT.BOX", "SENT.BOX"});
    for (int i = 1; i <= kOutgoing; ++i)
      EXPECT_GE(out["Outgoing " + std::to_string(i)], 1) << "kill at step " << killAt;
    std::map<std::string, int> in = Subjects({"IN.BOX"});
    for (int i = 1; i <= kIncoming; ++i) {
      std::string name = std::to_string(i) + ".mail";
      bool stillNew = fs::exists(inbox / "new" / name);
      EXPECT_TRUE(in["Incoming " + std::to_string(i)] >= 1 || stillNew)
          << "incoming " << i << " lost at kill step " << killAt;
      EXPECT_FALSE(stillNew && fs::exists(inbox / "cur" / (name + ":2,S")));
    }
  }

  fs::path inbox;
};

class KillTest : public ::testing::Test, public KillDrive {};

TEST_F(KillTest, NoMessageIsLostWhereverTheKillComes) {
  for (int killAt = 1; killAt <= kSteps; ++killAt) {
    SCOPED_TRACE("kill at step " + std::to_string(killAt));
    // A fresh drive for every kill point.
    KillDrive fresh;
    ASSERT_TRUE(fresh.RunChild(killAt));
    fresh.ExpectNothingLost(killAt);

    fresh.ExpectPartsThere(killAt);

    // The next session finishes the work; only the documented duplicates can be left.
    ASSERT_FALSE(fresh.RunChild(0));
    fresh.ExpectNothingLost(killAt);
    EXPECT_GE(fresh.ExpectPartsThere(killAt), 1);
    EXPECT_TRUE(fresh.Files("MAIL/OUT.BOX").empty());
    EXPECT_EQ(fresh.Files("MAIL/SENT.BOX").size(), static_cast<size_t>(kOutgoing));
    EXPECT_EQ(Count(fresh.inbox / "new"), 0u);
    EXPECT_EQ(Count(fresh.inbox / "cur"), static_cast<size_t>(kIncoming));
    for (const std::string& name : fresh.Files("MAIL/IN.BOX"))
      EXPECT_NE(name[0], '.') << "a temporary file was left: " << name;

    // Step numbers: outgoing message k is handed over at 2k-1 and filed at 2k; incoming
    // message k is flushed at 6+3k-2, renamed into IN.BOX at 6+3k-1, marked seen at 6+3k.
    bool sentTwice = killAt <= 2 * kOutgoing && killAt % 2 == 1;
    bool receivedTwice = killAt > 2 * kOutgoing && (killAt - 2 * kOutgoing) % 3 == 2;
    size_t delivered = Count(fresh.t.Path("MAIL/MAILSVC/BOB/new"));
    EXPECT_EQ(delivered, static_cast<size_t>(kOutgoing + (sentTwice ? 1 : 0)));
    std::map<std::string, int> in = fresh.Subjects({"IN.BOX"});
    int copies = 0;
    for (const auto& [subject, n] : in) copies += n;
    EXPECT_EQ(copies, kIncoming + (receivedTwice ? 1 : 0));
  }
}

// The key a message of IN.BOX is found by leads to its own links or to none, whatever step a
// kill came at (a key noted for a message that never got its name, the name given again), and
// every mail has a copy with its links once the next session is done.
TEST_F(KillTest, AKillLeavesNoMessageWithTheLinksOfAnother) {
  for (int killAt = 2 * kOutgoing + 1; killAt <= kSteps; ++killAt) {
    SCOPED_TRACE("kill at step " + std::to_string(killAt));
    KillDrive fresh(true);
    ASSERT_TRUE(fresh.RunChild(killAt));
    ASSERT_FALSE(fresh.RunChild(0));
    std::map<int, int> linked;  // copies with their links, by mail
    for (const std::string& name : fresh.Files("MAIL/IN.BOX")) {
      int mail = 0;
      for (const std::string& line : fresh.t.ReadLines("MAIL/IN.BOX/" + name))
        if (line.rfind("Subj:   Incoming ", 0) == 0) mail = std::stoi(line.substr(17));
      const auto links = mailstore::FindLinksOfMessage(*fresh.t.dosfs, fresh.dataPath,
                                                       fresh.dataPath + "\\IN.BOX\\" + name);
      if (!links) continue;
      EXPECT_EQ(links->messageId, IdOf(mail)) << name;
      ++linked[mail];
    }
    for (int i = 1; i <= kIncoming; ++i) EXPECT_GE(linked[i], 1) << "incoming " << i;
  }
}

TEST_F(KillTest, AfterTheLastStepNothingIsLeftToDo) {
  ASSERT_TRUE(RunChild(kSteps));  // the last step is reached
  ASSERT_FALSE(RunChild(0));
  EXPECT_TRUE(Files("MAIL/OUT.BOX").empty());
  EXPECT_EQ(Files("MAIL/IN.BOX").size(), static_cast<size_t>(kIncoming));
  // A second session has no step left to take: nothing to send, nothing new to receive.
  ASSERT_FALSE(RunChild(1));
  EXPECT_EQ(Files("MAIL/IN.BOX").size(), static_cast<size_t>(kIncoming));
  EXPECT_EQ(Files("MAIL/SENT.BOX").size(), static_cast<size_t>(kOutgoing));
}

}  // namespace
}  // namespace wpost_testing
