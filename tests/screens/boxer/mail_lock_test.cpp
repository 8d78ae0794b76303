// The filing program holds the mail directory while it runs, so that a session cannot change
// the boxes under it; while a session holds it, the filing program says so and waits (from the
// main menu F10 goes back instead).
#include "boxer/mail_lock.h"

#include <functional>

#include "boxer/startup.h"
#include "boxes_fixture.h"
#include "host/files/directory_lock.h"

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

// The screen names what holds the boxes: a mail session, or another filing program.
// A keyboard with no keys whose waits for the clock's next second run the steps in turn, each
// giving the key read.
class Steps : public host::Keyboard {
 public:
  explicit Steps(std::vector<std::function<std::string()>> steps) : steps_(std::move(steps)) {}
  std::string ReadKey() override { throw host::ScriptExhausted{}; }
  std::string ReadKeyOrTick() override {
    if (next_ == steps_.size()) throw host::ScriptExhausted{};
    return steps_[next_++]();
  }

 private:
  std::vector<std::function<std::string()>> steps_;
  size_t next_ = 0;
};

TEST_F(BoxerTest, FromTheMainMenuWhatHoldsTheBoxesIsSaidAndF10GoesBack) {
  using Holder = host::DirectoryLock::Holder;
  const struct {
    Holder holder;
    std::string text;
  } cases[] = {
      {Holder::MailSession,
       "A mail session is using C:\\MAIL; the boxes open when it ends. F10: main menu"},
      {Holder::FilingProgram,
       "A filing program is using C:\\MAIL; the boxes open when it ends. F10: main menu"},
      {Holder::Unknown, "C:\\MAIL is in use; the boxes open when it is free. F10: main menu"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    host::DirectoryLock other(Path("").string(), c.holder);
    ASSERT_EQ(other.Status(), host::DirectoryLock::State::Held);
    t.keys.Key(F(10));
    EXPECT_EQ(boxer::StartUp(state), Screen::ReturnToMain);
    EXPECT_EQ(t.Row(1), c.text + std::string(80 - c.text.size(), ' '));
    EXPECT_EQ(state.mailLock, nullptr);
  }
}

// While it waits, a session that ends and a filing program that takes the boxes next are told
// apart: the screen is drawn again for the new holder.
TEST_F(BoxerTest, WhileItWaitsTheScreenFollowsWhatHoldsTheBoxes) {
  using Holder = host::DirectoryLock::Holder;
  auto holder = std::make_unique<host::DirectoryLock>(Path("").string(), Holder::MailSession);
  ASSERT_EQ(holder->Status(), host::DirectoryLock::State::Held);
  std::vector<std::string> rows;
  Steps keys({[&] {
                rows.push_back(t.Row(1));
                holder.reset();
                holder =
                    std::make_unique<host::DirectoryLock>(Path("").string(), Holder::FilingProgram);
                return std::string();
              },
              [&] {
                rows.push_back(t.Row(1));
                return F(10);
              }});
  host::Host host{t.display, t.screen, keys, t.clock, *t.dosfs, t.programs, t.settings};
  boxer::BoxerState waiting(host);
  waiting.record = state.record;
  EXPECT_EQ(boxer::StartUp(waiting), Screen::ReturnToMain);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].rfind("A mail session is using C:\\MAIL", 0), 0u) << rows[0];
  EXPECT_EQ(rows[1].rfind("A filing program is using C:\\MAIL", 0), 0u) << rows[1];
}

TEST_F(BoxerTest, BackFromTheEditorItWaitsForTheSessionAndThenGoesOn) {
  auto session = std::make_unique<host::DirectoryLock>(Path("").string(),
                                                       host::DirectoryLock::Holder::MailSession);
  ASSERT_EQ(session->Status(), host::DirectoryLock::State::Held);
  SessionEnds keys(session, 3);
  host::Host host{t.display, t.screen, keys, t.clock, *t.dosfs, t.programs, t.settings};
  boxer::BoxerState waiting(host);
  waiting.record = state.record;
  waiting.record.entryAction = "BOXER";
  EXPECT_EQ(boxer::StartUp(waiting), Screen::ComposeFilingOptions);
  EXPECT_EQ(keys.reads, 3) << "it went on while the session held the boxes";
  ASSERT_NE(waiting.mailLock, nullptr);
  EXPECT_EQ(waiting.mailLock->Status(), host::DirectoryLock::State::Held);
  // Now the boxes are the filing program's: a session is kept out, and told so.
  host::DirectoryLock kept(Path("").string(), host::DirectoryLock::Holder::MailSession);
  EXPECT_TRUE(kept.TakenByAnother());
  EXPECT_EQ(kept.TakenBy(), host::DirectoryLock::Holder::FilingProgram);
}

TEST_F(BoxerTest, WithTheBoxesFreeItTakesThemAtOnce) {
  EXPECT_EQ(boxer::StartUp(state), Screen::BoxMenu);
  ASSERT_NE(state.mailLock, nullptr);
  EXPECT_EQ(state.mailLock->Status(), host::DirectoryLock::State::Held);
  // Started again in the same program (back from EDITOR), it keeps what it holds.
  state.record.entryAction = "MODIFY";
  EXPECT_EQ(boxer::StartUp(state), Screen::ModifyContinuation);
}

}  // namespace
}  // namespace boxer_tests
