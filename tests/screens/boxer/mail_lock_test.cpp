// The filing program holds the mail directory while it runs, so that a session cannot change
// the boxes under it; while a session holds it, the filing program says so and waits (from the
// main menu F10 goes back instead).
#include "boxer/mail_lock.h"

#include "boxer/startup.h"
#include "boxes_fixture.h"
#include "host/directory_lock.h"

namespace boxer_tests {
namespace {

using boxer::Screen;

// A keyboard with no keys that ends the session holding the lock at its `at`-th wait for
// the clock's next second. Nobody presses a key, so a wait for one would never end.
class SessionEnds : public host::Keyboard {
 public:
  SessionEnds(std::unique_ptr<host::DirectoryLock>& session, int at) : session_(session), at_(at) {}
  std::string ReadKey() override { throw host::ScriptExhausted{}; }
  std::string ReadKeyOrTick() override {
    if (++reads == at_) session_.reset();
    if (reads > 100) throw host::ScriptExhausted{};
    return "";
  }
  int reads = 0;

 private:
  std::unique_ptr<host::DirectoryLock>& session_;
  int at_;
};

TEST_F(BoxerTest, FromTheMainMenuASessionRunningIsSaidAndF10GoesBack) {
  host::DirectoryLock session(Path("").string());
  ASSERT_EQ(session.state(), host::DirectoryLock::State::Held);
  t.keys.Key(F(10));
  EXPECT_EQ(boxer::StartUp(state), Screen::ReturnToMain);
  EXPECT_TRUE(t.Shows(1, 1,
                      "A mail session is using C:\\MAIL; the boxes open when it ends. F10: main "
                      "menu"));
  EXPECT_EQ(state.mailLock, nullptr);
}

TEST_F(BoxerTest, BackFromTheEditorItWaitsForTheSessionAndThenGoesOn) {
  auto session = std::make_unique<host::DirectoryLock>(Path("").string());
  ASSERT_EQ(session->state(), host::DirectoryLock::State::Held);
  SessionEnds keys(session, 3);
  host::Host host{t.display, t.screen, keys, t.clock, *t.dosfs, t.programs, t.settings};
  boxer::BoxerState waiting(host);
  waiting.record = state.record;
  waiting.record.EntryAction = "BOXER";
  EXPECT_EQ(boxer::StartUp(waiting), Screen::ComposeFilingOptions);
  EXPECT_EQ(keys.reads, 3) << "it went on while the session held the boxes";
  ASSERT_NE(waiting.mailLock, nullptr);
  EXPECT_EQ(waiting.mailLock->state(), host::DirectoryLock::State::Held);
  // Now the boxes are the filing program's: a session is kept out.
  EXPECT_TRUE(host::DirectoryLock(Path("").string()).TakenByAnother());
}

TEST_F(BoxerTest, WithTheBoxesFreeItTakesThemAtOnce) {
  EXPECT_EQ(boxer::StartUp(state), Screen::BoxMenu);
  ASSERT_NE(state.mailLock, nullptr);
  EXPECT_EQ(state.mailLock->state(), host::DirectoryLock::State::Held);
  // Started again in the same program (back from EDITOR), it keeps what it holds.
  state.record.EntryAction = "MODIFY";
  EXPECT_EQ(boxer::StartUp(state), Screen::ModifyContinuation);
}

}  // namespace
}  // namespace boxer_tests
