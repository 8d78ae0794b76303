// F4 and F9 in the reader: filing a message into another box with renumbering, and purging it.
#include <functional>

#include "messages_fixture.h"

namespace boxer_tests {
namespace {

using boxer::Screen;

// The box list shows IN, OUT, SENT and then ZZZ: the last one made, and last by name too.
class Filing : public MessagesTest {
 protected:
  // The box exists but is empty from the start, so Files("ZZZ.BOX") lists just what a test filed
  // there; on a missing directory the iterator behind Files would throw.
  Filing() { fs::create_directories(Path("ZZZ.BOX")); }
  // Reads message n of IN.BOX, presses F4 and answers the box prompt.
  Ended FileTo(int n, const std::vector<std::string>& entry) {
    // The whole script is queued before Read, because ReadMessage takes its keys from t.keys while
    // it runs.
    t.keys.Key(F(4));
    for (const auto& key : entry) t.keys.Key(key);
    return Read(n);
  }
};

TEST_F(Filing, TheBoxListAsksForTheTargetBox) {
  Box("IN.BOX", {{"MSG1", {"one"}}});
  FileTo(1, {});
  EXPECT_TRUE(t.Shows(1, 1, "DIRECTORY OF ALL BOXES"));
  // This 4 is the number the other tests type to choose ZZZ.BOX.
  EXPECT_TRUE(t.Shows(6, 1, " 4    ZZZ BOX"));
  EXPECT_TRUE(t.Shows(25, 1, "Enter the box number to file to: "));
}

TEST_F(Filing, AFreeNameMovesTheMessageAndTheReaderShowsTheNextOne) {
  Box("IN.BOX", {{"MSG1", {"one"}}, {"MSG2", {"two"}}});
  Ended ended = FileTo(1, {"4", kEnter});
  EXPECT_EQ(ended.returned, Screen::Reader);
  // MSG1 has left the box but its entry stays in the scan, so the next message is still number 2
  // and the reader has to step on from 1.
  EXPECT_EQ(state.reader.n, 2);
  EXPECT_EQ(state.scan.entryCount, 2);  // the message list is not scanned again
  EXPECT_EQ(Files("ZZZ.BOX"), std::vector<std::string>{"MSG1"});
  EXPECT_EQ(Files("IN.BOX"), std::vector<std::string>{"MSG2"});
  EXPECT_EQ(MessageLines("ZZZ.BOX", "MSG1"), Lines{"one"});
}

TEST_F(Filing, TheLastMessageFiledEndsInNoMoreMessages) {
  Box("IN.BOX", {{"MSG1", {"one"}}, {"MSG2", {"two"}}});
  FileTo(2, {"4", kEnter});
  EXPECT_TRUE(t.Shows(1, 1, "No more messages."));
  EXPECT_EQ(Files("ZZZ.BOX"), std::vector<std::string>{"MSG2"});
}

TEST_F(Filing, ATakenNameIsRenumberedAndNothingIsOverwritten) {
  // The leading digits of the extension are taken as a number and raised by one until a name is
  // free. 041 gives 042, and 999 wraps to 000. ABC has no digits and counts as 0, which gives 001.
  // 7X9 counts as 7, which gives 008; that is taken too, so the message ends up as 009.
  struct Case {
    const char* name;
    std::vector<std::string> taken;
    const char* filedAs;
  } cases[] = {
      {"MSG.041", {"MSG.041"}, "MSG.042"},
      {"MSG.999", {"MSG.999"}, "MSG.000"},
      {"MSG.ABC", {"MSG.ABC"}, "MSG.001"},
      {"MSG.7X9", {"MSG.7X9", "MSG.008"}, "MSG.009"},
  };
  for (const auto& c : cases) {
    fs::remove_all(Path("ZZZ.BOX"));
    for (const auto& taken : c.taken) Message("ZZZ.BOX", taken, {"already " + taken});
    Box("IN.BOX", {{c.name, {"moving"}}});
    // The count lives in state and a filing adds to what it finds there, so without this reset a
    // round would start with the count of the round before.
    state.out.renameRetryCount = 0;
    int shown = 0;
    // The notice is gone from row 1 by the end of the run, so it has to be counted as the frames
    // are presented. The hook is set anew in each round because it refers to that round's own
    // counter.
    t.screen.onPresent = [&](const host::Display& d) {
      if (d.RowText(1).starts_with("RENAMING MESSAGE.... PLEASE WAIT")) ++shown;
    };
    FileTo(1, {"4", kEnter});
    EXPECT_EQ(shown, static_cast<int>(c.taken.size())) << c.name << ": once for each taken name";
    EXPECT_TRUE(t.Shows(1, 1, "No more messages.")) << c.name << t.Dump();
    EXPECT_EQ(MessageLines("ZZZ.BOX", c.filedAs), Lines{"moving"}) << c.name;
    for (const auto& taken : c.taken)
      EXPECT_EQ(MessageLines("ZZZ.BOX", taken), Lines{"already " + taken}) << c.name;
    EXPECT_FALSE(t.Exists("MAIL/IN.BOX/" + std::string(c.name)));
    EXPECT_EQ(state.out.renameRetryCount, static_cast<int>(c.taken.size()));
  }
}

TEST_F(Filing, NoChoiceAtTheBoxPromptShowsTheMessageAgain) {
  // The list numbers its boxes 1 to 4, so 0 and 5 lie just outside it on either side; the rest are
  // a letter, the two ways to leave, and Enter with nothing typed.
  for (const std::vector<std::string>& entry : std::vector<std::vector<std::string>>{
           {"0", kEnter}, {"5", kEnter}, {"A", kEnter}, {kEsc}, {kEnter}, {F(10)}}) {
    Box("IN.BOX", {{"MSG1", {"one"}}, {"MSG2", {"two"}}});
    Ended ended = FileTo(1, entry);
    EXPECT_EQ(ended.returned, Screen::Reader);
    EXPECT_EQ(state.reader.n, 1);
    EXPECT_EQ(state.scan.entryCount, 2);
    EXPECT_EQ(Files("IN.BOX"), (std::vector<std::string>{"MSG1", "MSG2"}));
    EXPECT_TRUE(Files("ZZZ.BOX").empty());
  }
}

TEST_F(Filing, PastTheRetryAllowanceItGivesUpAndTheMessageStays) {
  Message("ZZZ.BOX", "MSG.001", {"a"});
  Message("ZZZ.BOX", "MSG.002", {"b"});
  Box("IN.BOX", {{"MSG.001", {"moving"}}});
  state.out.renameRetryCount = 50;  // one more taken name is allowed
  Ended ended = FileTo(1, {"4", kEnter});
  EXPECT_TRUE(ended.scriptRanOut);
  EXPECT_TRUE(t.Shows(1, 1, "UNABLE TO RENAME FILE...."));
  EXPECT_TRUE(t.Shows(2, 1, "USE THE ELECTRONIC FILING SYSTEM TO FILE OR PURGE YOUR MESSAGES."));
  EXPECT_TRUE(t.Shows(4, 1, "PRESS SPACE BAR TO CONTINUE..."));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 4, 7, 9, kit::Black, kit::White));
  // The taken MSG.001 raises the count from 50 to 51. MSG.002 is taken as well, and with the
  // allowance used up the filing stops there without counting again.
  EXPECT_EQ(state.out.renameRetryCount, 51);
  EXPECT_EQ(Files("IN.BOX"), std::vector<std::string>{"MSG.001"});
  EXPECT_EQ(Files("ZZZ.BOX"), (std::vector<std::string>{"MSG.001", "MSG.002"}));

  Box("IN.BOX", {{"MSG.001", {"moving"}}});
  EXPECT_EQ(FileTo(1, {"4", kEnter, "x", kSpace}).returned, Screen::Reader);
  EXPECT_EQ(Files("IN.BOX"), std::vector<std::string>{"MSG.001"});
}

// A keyboard that runs a step when a given key is read: the world changing while a prompt
// waits.
class HookedKeyboard : public host::Keyboard {
 public:
  explicit HookedKeyboard(host::Keyboard& inner) : inner_(inner) {}
  // Both ways of reading go through Seen, so the hook fires whether the prompt waits for a key or
  // polls for one.
  std::string ReadKey() override { return Seen(inner_.ReadKey()); }
  std::string PollKey() override { return Seen(inner_.PollKey()); }
  std::string hookKey;
  std::function<void()> hook;

 private:
  std::string Seen(std::string key) {
    // The hook runs before the key is handed on, so the change is in place when the caller acts on
    // the key. The exchange empties the hook before running it, which makes it fire once per
    // setting even if the hook itself reads keys.
    if (!key.empty() && key == hookKey && hook) std::exchange(hook, nullptr)();
    return key;
  }
  host::Keyboard& inner_;
};

TEST_F(Filing, ATargetBoxRemovedBeforeTheRenameIsReportedAndTheMessageStays) {
  HookedKeyboard keyboard(t.keys);
  // Everything but the keyboard is shared with t, so the checks on t's display and files still see
  // what this run does. The reader gets its host through the state, which is why a second state is
  // needed.
  host::Host hooked{t.display, t.screen, keyboard, t.clock, *t.dosfs, t.programs, t.settings};
  boxer::BoxerState other(hooked);
  other.record = state.record;
  other.params = state.params;
  // The next lines do for the second state what Box does for the fixture's own.
  Message("IN.BOX", "MSG1", {"one"});
  other.record.boxName = "IN.BOX";
  other.scan.ClearEntries();
  other.scan.KeepEntry("MSG1");
  keyboard.hookKey = kEnter;  // the Enter that closes the box prompt
  keyboard.hook = [&] { fs::remove_all(Path("ZZZ.BOX")); };
  t.keys.Key(F(4)).Key("4").Key(kEnter);
  Ended ended = Call([&] { return boxer::ReadMessage(other, 1); });
  EXPECT_TRUE(ended.scriptRanOut);
  EXPECT_TRUE(t.Shows(1, 1, "  PATH NOT FOUND  "));
  EXPECT_TRUE(t.Shows(3, 1, "Error filing message."));
  EXPECT_TRUE(t.Shows(4, 1, "PRESS SPACE BAR TO CONTINUE."));
  EXPECT_EQ(MessageLines("IN.BOX", "MSG1"), Lines{"one"});
  EXPECT_EQ(other.reader.n, 1);
  EXPECT_EQ(other.scan.entryCount, 1);

  // Space goes on to the box action menu; the message is still where it was.
  fs::create_directories(Path("ZZZ.BOX"));
  // The first run used the hook up, so it is set again, with the box back in place for the list to
  // offer.
  keyboard.hook = [&] { fs::remove_all(Path("ZZZ.BOX")); };
  t.keys.Key(F(4)).Key("4").Key(kEnter).Key(kSpace);
  EXPECT_EQ(Call([&] { return boxer::ReadMessage(other, 1); }).returned, Screen::BoxActionMenu);
  EXPECT_EQ(MessageLines("IN.BOX", "MSG1"), Lines{"one"});
}

TEST_F(MessagesTest, PurgeAskedAndAnsweredNoKeepsTheMessage) {
  // F9 pressed a second time does not confirm the purge; Enter alone counts as no as well.
  for (const std::string& answer : {std::string("N"), kEnter, F(9), kEsc}) {
    Box("IN.BOX", {{"MSG1", {"one"}}});
    t.keys.Key(F(9)).Key(answer);
    EXPECT_EQ(Read(1).returned, Screen::Reader);
    EXPECT_TRUE(t.Exists("MAIL/IN.BOX/MSG1"));
  }
  t.keys.Key(F(9));
  Read(1);
  EXPECT_TRUE(t.Shows(1, 1, "Are you sure you want to Purge this message.  (Y/N)"));
}

TEST_F(MessagesTest, PurgeAnsweredYesDeletesTheMessageAndMovesOn) {
  for (const std::string yes : {"Y", "y"}) {
    Box("IN.BOX", {{"MSG1", {"one"}}, {"MSG2", {"two"}}});
    t.keys.Key(F(9)).Key(yes);
    EXPECT_EQ(Read(1).returned, Screen::Reader);
    EXPECT_EQ(state.reader.n, 2);
    EXPECT_EQ(Files("IN.BOX"), std::vector<std::string>{"MSG2"});
  }
}

}  // namespace
}  // namespace boxer_tests

namespace boxer_tests {
namespace {

// Read as a pattern, A* would match all three files. The purge has to refuse the name and leave
// even the file called A* where it is.
TEST_F(MessagesTest, PurgingANameThatLooksLikeAWildcardDeletesNothingElse) {
  Box("IN.BOX", {{"A*", {"odd name"}}, {"AB", {"keep"}}, {"ABC", {"keep too"}}});
  t.keys.Key(F(9)).Key("Y");
  Ended ended = Read(1);
  EXPECT_TRUE(ended.scriptRanOut);
  EXPECT_TRUE(t.Shows(1, 1, "  BAD FILE NAME  "));
  EXPECT_TRUE(t.Shows(3, 1, "Error purging file."));
  EXPECT_EQ(Files("IN.BOX"), (std::vector<std::string>{"A*", "AB", "ABC"}));
}

}  // namespace
}  // namespace boxer_tests
