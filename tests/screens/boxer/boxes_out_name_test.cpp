// Naming the next out-box file, and the out-box counter in WPOST.PAR.
#include <cstdio>

#include "boxer/boxes/boxes.h"
#include "boxes_fixture.h"

namespace boxer_tests {
namespace {

class OutNameTest : public BoxerTest {
 protected:
  void Counter(const std::string& text) {
    WriteParams(text);
    LoadParams();
  }
  void Taken(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "OUT.%03d", number);
    // The file needs some content to count as taken; an empty one is handed out again.
    Message("OUT.BOX", name, {"To:     somebody"});
  }
  std::string OutFile(const std::string& name) { return t.ReadBytes("MAIL/OUT.BOX/" + name); }
  // WPOST.PAR has exactly 46 lines, line 33 as given and every other line as written.
  void ExpectParamsWith(const std::string& line33) {
    // Each of the other lines has a known text, so a line lost, moved or altered by the rewrite
    // shows as a difference.
    std::vector<std::string> lines = t.ReadLines("WPOST.PAR");
    std::vector<std::string> expected = ParamLines(line33);
    EXPECT_EQ(lines, expected);
  }
  void Allocate() {
    // Call catches the jump to the reader and the end of the key script, both of which the failure
    // screen can cause, and keeps them in `ended`.
    ended = Call([&] {
      boxer::AllocateOutName(state, false);
      return boxer::Screen::End;
    });
  }
  Ended ended;
};

TEST_F(OutNameTest, AFreeNumberIsCreatedEmptyAndWrittenBackAsTheCounter) {
  Counter(" 7");
  Allocate();
  EXPECT_EQ(state.record.outFileName, "OUT.007");
  EXPECT_EQ(state.out.outFilePath, "C:\\MAIL\\OUT.BOX\\OUT.007");
  ASSERT_TRUE(fs::exists(Path("OUT.BOX/OUT.007")));
  EXPECT_EQ(fs::file_size(Path("OUT.BOX/OUT.007")), 0u);
  // The counter stored is the number handed out, not the one after it: OUT.007 leaves 7. The empty
  // file alone does not hold the name, as a later allocation may reuse it.
  ExpectParamsWith(" 7");
  EXPECT_FALSE(ScreenHolds("RENAMING")) << t.Dump();
  EXPECT_EQ(state.out.renameRetryCount, 0);
}

TEST_F(OutNameTest, ATakenNumberShowsRenamingOnceAndMovesToTheNext) {
  Counter(" 7");
  Taken(7);
  int shown = 0;
  // The hook counts screens as they are presented, because the final screen could not tell one
  // notice from several.
  t.screen.onPresent = [&](const host::Display& d) {
    if (d.RowText(1).starts_with("RENAMING FILE...    PLEASE WAIT.")) ++shown;
  };
  Allocate();
  EXPECT_EQ(shown, 1) << "the notice reaches the screen once";
  EXPECT_EQ(state.record.outFileName, "OUT.008");
  EXPECT_TRUE(t.Shows(1, 1, "RENAMING FILE...    PLEASE WAIT."));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 1, 1, 32, kit::Yellow, kit::Black));
  EXPECT_EQ(state.out.renameRetryCount, 1);
  ExpectParamsWith(" 8");
  EXPECT_EQ(OutFile("OUT.007"), "To:     somebody\r\n");  // the taken message is untouched
}

// 999 is taken, the next number would be 1000, and that turns into 0, both in the name and in the
// counter.
TEST_F(OutNameTest, After999ComesZero) {
  Counter(" 999");
  Taken(999);
  Allocate();
  EXPECT_EQ(state.record.outFileName, "OUT.000");
  ExpectParamsWith(" 0");
}

TEST_F(OutNameTest, AnEmptyFileLeftFromAnAbandonedMessageIsHandedOutAgain) {
  Counter(" 12");
  t.WriteBytes("MAIL/OUT.BOX/OUT.012", "");
  Allocate();
  EXPECT_EQ(state.record.outFileName, "OUT.012");
  // No retry is counted, so the empty file was accepted at once and not passed over.
  EXPECT_EQ(state.out.renameRetryCount, 0);
  ExpectParamsWith(" 12");
}

struct CounterCase {
  const char* line33;
  const char* first;
};

class CounterText : public OutNameTest, public ::testing::WithParamInterface<CounterCase> {};

// Leading blanks are skipped and reading stops at the first non-digit: 42 after two blanks gives
// OUT.042, 7A gives OUT.007. A value above 999 becomes 0 and is not cut to its last three digits,
// so 4711 gives OUT.000 and not OUT.711; digits too many for any integer type end the same way.
TEST_P(CounterText, TheFirstCandidateComesFromTheLeadingDigits) {
  Counter(GetParam().line33);
  Allocate();
  EXPECT_EQ(state.record.outFileName, GetParam().first);
  EXPECT_TRUE(fs::exists(Path(std::string("OUT.BOX/") + GetParam().first)));
  EXPECT_EQ(t.ReadLines("WPOST.PAR").size(), 46u);
}

INSTANTIATE_TEST_SUITE_P(
    Counters, CounterText,
    ::testing::Values(CounterCase{"1000", "OUT.000"}, CounterCase{" 4711", "OUT.000"},
                      CounterCase{"99999999999", "OUT.000"},
                      CounterCase{"99999999999999999999999999", "OUT.000"},
                      CounterCase{"", "OUT.000"}, CounterCase{"ABC", "OUT.000"},
                      CounterCase{"-5", "OUT.000"}, CounterCase{"  42", "OUT.042"},
                      CounterCase{"7A", "OUT.007"}));

TEST_F(OutNameTest, RecomputeOnlyNamesTheFileAndTouchesNothing) {
  Counter(" 12");
  const std::string before = t.ReadBytes("WPOST.PAR");
  state.out.recomputeOnly = true;
  boxer::AllocateOutName(state, true);
  EXPECT_EQ(state.record.outFileName, "OUT.012");
  EXPECT_EQ(state.out.outFilePath, "C:\\MAIL\\OUT.BOX\\OUT.012");
  // The flag serves one call and is cleared by it.
  EXPECT_FALSE(state.out.recomputeOnly);
  EXPECT_FALSE(fs::exists(Path("OUT.BOX/OUT.012")));
  EXPECT_EQ(t.ReadBytes("WPOST.PAR"), before);
}

TEST_F(OutNameTest, WithTheRetryCountAbove50TheFirstTakenNameEndsInTheFailureScreen) {
  Counter(" 7");
  Taken(7);
  const std::string before = t.ReadBytes("WPOST.PAR");
  // The count is tested when a name turns out to be taken: above 50 there is no further try.
  state.out.renameRetryCount = 51;
  t.keys.Key("x").Key(kEnter);  // ignored: only the space bar leaves
  Allocate();
  EXPECT_TRUE(ended.scriptRanOut);
  EXPECT_TRUE(t.Shows(1, 1, "UNABLE TO RENAME FILE...."));
  EXPECT_TRUE(t.Shows(2, 1, "USE THE ELECTRONIC FILING SYSTEM TO FILE OR PURGE YOUR MESSAGES."));
  EXPECT_TRUE(t.Shows(4, 1, "PRESS SPACE BAR TO CONTINUE..."));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 4, 7, 9, kit::Black, kit::White));
  EXPECT_EQ(t.ReadBytes("WPOST.PAR"), before);

  t.keys.Key(kSpace);
  // The counter and the count are unchanged, so the same name is refused again; this time the
  // space bar leaves the screen.
  Allocate();
  EXPECT_EQ(ended.returned, boxer::Screen::Reader);  // the reader shows the message again
}

// OUT.000 to OUT.050 are 51 taken names, each adding one to the count. The count is then 51, but
// OUT.051 is free, so the limit does not matter.
TEST_F(OutNameTest, FiftyOneTakenNamesInARowLeaveTheFiftySecondCandidate) {
  Counter(" 0");
  for (int n = 0; n <= 50; ++n) Taken(n);
  Allocate();
  EXPECT_EQ(state.record.outFileName, "OUT.051");
  EXPECT_EQ(state.out.renameRetryCount, 51);
  ExpectParamsWith(" 51");
}

// OUT.051 is taken as well and is met with the count at 51, so the search gives up before trying
// OUT.052 and leaves the counter as it was.
TEST_F(OutNameTest, TheFiftySecondCandidateTakenEndsInTheFailureScreen) {
  Counter(" 0");
  for (int n = 0; n <= 51; ++n) Taken(n);
  t.keys.Key(kSpace);
  Allocate();
  EXPECT_EQ(ended.returned, boxer::Screen::Reader);
  EXPECT_TRUE(t.Shows(1, 1, "UNABLE TO RENAME FILE...."));
  EXPECT_FALSE(fs::exists(Path("OUT.BOX/OUT.052")));
  ExpectParamsWith(" 0");
}

TEST_F(OutNameTest, AdvanceOutCounterStoresTheNextNumberAndKeepsTheOtherLines) {
  Counter(" 999");
  boxer::AllocateOutName(state, true);
  boxer::AdvanceOutCounter(state);
  // The advanced counter is stored as 1000, without wrapping. It becomes 0 when the next
  // allocation reads it.
  ExpectParamsWith(" 1000");
  LoadParams();
  Allocate();  // 1000 turns into 0
  EXPECT_EQ(state.record.outFileName, "OUT.000");
}

TEST_F(OutNameTest, ARewriteKeepsExactly46LinesWhateverTheFileHeld) {
  std::vector<std::string> lines = ParamLines(" 3");
  for (int n = 47; n <= 50; ++n) lines.push_back("extra " + std::to_string(n));
  t.WriteLines("WPOST.PAR", lines);
  LoadParams();
  Allocate();
  ExpectParamsWith(" 3");

  t.WriteLines("WPOST.PAR", {"C", "MAIL"});  // a short file: the missing lines are empty
  LoadParams();
  Allocate();
  std::vector<std::string> written = t.ReadLines("WPOST.PAR");
  ASSERT_EQ(written.size(), 46u);
  EXPECT_EQ(written[1], "MAIL");
  EXPECT_EQ(written[32], " 0");
  EXPECT_EQ(written[45], "");
}

}  // namespace
}  // namespace boxer_tests
