// F5 of the disk utilities on the screen: the form of the words to find, the list of hits a
// page at a time, and the hit picked handed to the filing program's reader.
#include <gtest/gtest.h>

#include "outside/outside_support.h"
#include "outside/utility/utility.h"
#include "support/fs_helpers.h"

namespace outside_tests {
namespace {

using host::keys::F;
using host::keys::kEnter;
using host::keys::kPgDn;
using host::keys::kPgUp;

// Four messages in two boxes are searched through the form, and the checks read the list of hits,
// the notices and the record handed on when a hit is picked. Queued keys fill the form, start the
// search and act on the list. A run ends either waiting for more keys, with its screen left to
// check, or in the start of another program, with a record to decode. Each Run begins again at the
// menu, so a test that goes on has to open the form and search anew.
class SearchScreen : public ::testing::Test {
 protected:
  SearchScreen() {
    InstallSuite(t);
    WriteParameters(t);
    Message("IN.BOX", "MSG1", {"From:   BOB", "To:     ME", "Subj:   Lunch", "Text: ", "noon"});
    Message("IN.BOX", "MSG2", {"From:   EVE", "To:     ME", "Subj:   Budget", "Text: ", "money"});
    Message("IN.BOX", "MSG3", {"From:   BOB", "To:     ME", "Subj:   Budget again", "Text: "});
    Message("SENT.BOX", "OUT.004", {"From:   ME", "To:     BOB", "Subj:   RE: Lunch", "Text: "});
    fs::create_directories(t.Path("MAIL/OUT.BOX"));
  }
  void Message(const std::string& box, const std::string& name,
               const std::vector<std::string>& lines) {
    t.WriteLines("MAIL/" + box + "/" + name, lines);
    // The wait keeps the ages of messages written one after another apart; the tests count on
    // MSG1, MSG2 and MSG3 having the numbers 1, 2 and 3.
    testing_support::WaitUntilNewerThan(t.Path("MAIL/" + box).string(),
                                        t.Path("MAIL/" + box + "/" + name).string());
  }
  Ended Run() {
    return RunToEnd([&] { utility::RunUtility(*t.host, SignedOnRecord(), "/tmp"); });
  }
  testing_support::TestHost t;
};

TEST_F(SearchScreen, F5ShowsTheFormOfTheWordsToFind) {
  t.keys.Key(F(5));
  EXPECT_TRUE(Run().scriptRanOut);
  EXPECT_TRUE(ScreenHas(t, "SEARCH ALL BOXES")) << t.Dump();
  EXPECT_TRUE(t.Shows(3, 3, "WORDS TO FIND"));
  EXPECT_TRUE(t.Shows(5, 4, "From:"));
  EXPECT_TRUE(t.Shows(7, 4, "To or CC:"));
  EXPECT_TRUE(t.Shows(9, 4, "Subject:"));
  EXPECT_TRUE(t.Shows(11, 4, "Text:"));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 5, 18, 58, kit::Black, kit::White));
  EXPECT_TRUE(t.Shows(25, 1, "[F2] SEARCH"));
  EXPECT_EQ(t.display.CursorRow(), 5) << "typing starts in From:";
}

TEST_F(SearchScreen, AnEmptySearchIsRefusedOnTheForm) {
  // F2 searches from any line of the form; here all four are still blank.
  t.keys.Key(F(5)).Key(F(2));
  EXPECT_TRUE(Run().scriptRanOut);
  EXPECT_TRUE(t.Shows(17, 4, "TYPE A WORD TO FIND IN ONE OF THE LINES."));
  EXPECT_GE(t.screen.beeps, 1);
}

TEST_F(SearchScreen, TheHitsAreListedWithBoxNumberSenderDateAndSubject) {
  // Fixes the date the list will show. MSG3 keeps number 3 although this date is older than those
  // of MSG1 and MSG2, so the number does not follow it.
  testing_support::SetLocalMtime(t.Path("MAIL/IN.BOX/MSG3").string(), 1988, 1, 14, 9, 0, 0);
  testing_support::SetLocalMtime(t.Path("MAIL/SENT.BOX/OUT.004").string(), 1988, 1, 15, 9, 0, 0);
  // From: bob; ENTER through To and Subject; ENTER in Text searches.
  t.keys.Key(F(5)).Type("bob").Key(kEnter).Key(kEnter).Key(kEnter).Key(kEnter);
  EXPECT_TRUE(Run().scriptRanOut);
  // Upper and lower case are not told apart: "bob" finds MSG1 and MSG3. OUT.004 has BOB only in
  // To:, and a word typed in From: does not look there.
  EXPECT_TRUE(t.Shows(1, 1, " FOUND: 2 MESSAGES OF 4 SEARCHED "));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 1, 1, 10, kit::Black, kit::White));
  EXPECT_TRUE(t.Shows(2, 1, "   # BOX           NO.  FROM OR TO          DATE      SUBJECT"));
  // Stops short of the date, since MSG1 carries the time at which the test ran.
  EXPECT_TRUE(t.Shows(4, 1, "   1 IN BOX          1  BOB                 "));
  EXPECT_TRUE(t.Shows(5, 1, "   2 IN BOX          3  BOB                  1/14/88  Budget again"));
  // The row after the second hit is blank, so no third one is listed.
  EXPECT_TRUE(t.Row(6).find_first_not_of(' ') == std::string::npos);
  EXPECT_TRUE(t.Shows(24, 1, "Number of the message to read: "));
  EXPECT_TRUE(t.Shows(25, 1, "[ENTER] TAKE THE NUMBER"));
  EXPECT_TRUE(ScreenHas(t, "[F10] NEW SEARCH"));

  // To: bob finds the message sent to him, shown by its recipient.
  t.keys.Key(F(5)).Key(kEnter).Type("bob").Key(F(2));
  Run();
  EXPECT_TRUE(t.Shows(4, 1, "   1 SENT BOX        1  BOB                  1/15/88  RE: Lunch"));
}

TEST_F(SearchScreen, PickingAHitOpensItInTheFilingProgramsReader) {
  t.keys.Key(F(5)).Key(kEnter).Key(kEnter).Type("budget").Key(F(2));
  // The hits are MSG2 and MSG3, so "2" is a row of the list and stands for message 3 of IN.BOX.
  t.keys.Type("2").Key(kEnter);
  Ended ended = Run();
  ASSERT_TRUE(ended.start) << t.Dump();
  EXPECT_EQ(ended.start->how, "chain");
  EXPECT_EQ(ended.start->program, "BOXER");
  auto record = ended.Record();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->entryAction, "READ");
  EXPECT_EQ(record->boxName, "IN.BOX");
  // Numbers travel in the record with a leading blank.
  EXPECT_EQ(record->messageNumber, " 3");
  EXPECT_EQ(record->messageCount, " 3");
  // The reader gets the whole box and not just the hits: MSG1 is in the list, and the count is 3
  // although the search found 2.
  EXPECT_EQ(record->messageList, (std::vector<std::string>{"MSG1", "MSG2", "MSG3"}));
  EXPECT_EQ(record->dataPath, "C:\\MAIL") << "the rest of the record as it came";
  EXPECT_EQ(record->systemPath, "C:\\MAIL\\");
}

TEST_F(SearchScreen, ANumberNotInTheListBeepsAndF10GoesBackToTheWords) {
  t.keys.Key(F(5)).Key(kEnter).Key(kEnter).Type("budget").Key(F(2));
  // With two hits, 9 is refused on ENTER and "x" is refused as it is typed, which makes the two
  // beeps; F10 then leaves the list for the form.
  t.keys.Type("9").Key(kEnter).Type("x").Key(F(10));
  EXPECT_TRUE(Run().scriptRanOut);
  EXPECT_GE(t.screen.beeps, 2);
  EXPECT_TRUE(t.Shows(3, 3, "WORDS TO FIND"));
  EXPECT_EQ(t.Text(9, 18, 6), "budget") << "the words stay for the next search";
  t.keys.Key(F(5)).Key(F(10)).Key(F(10));
  Ended ended = Run();
  ASSERT_TRUE(ended.start);
  EXPECT_EQ(ended.start->program, "WIREPOST") << "F10 on the form: the menu; F10 there: back";
}

TEST_F(SearchScreen, NoHitIsSaidAndTheFormComesBack) {
  t.keys.Key(F(5)).Key(kEnter).Key(kEnter).Key(kEnter).Type("zebra").Key(kEnter);
  EXPECT_TRUE(Run().scriptRanOut);
  EXPECT_TRUE(NoticeSays(t, "No message holds those words (4 messages searched).")) << t.Dump();
  // Played again from the menu with one key more: the space closes the notice.
  t.keys.Key(F(5)).Key(kEnter).Key(kEnter).Key(kEnter).Type("zebra").Key(kEnter).Key(" ");
  Run();
  EXPECT_TRUE(t.Shows(3, 3, "WORDS TO FIND"));
}

TEST_F(SearchScreen, ManyHitsArePagedAndAnyOfThemReadUpToTheTablesCapacity) {
  // Written without waits, since the checks need only how many there are and not which file has
  // which number.
  for (int i = 1; i <= 360; ++i)
    t.WriteLines("MAIL/BIG.BOX/M" + std::to_string(i),
                 {"From:   CROWD", "Subj:   one of many", "Text: "});
  t.keys.Key(F(5)).Type("crowd").Key(F(2));
  Run();
  EXPECT_TRUE(t.Shows(1, 1, " FOUND: 360 MESSAGES OF 364 SEARCHED "));
  // A page holds 18 hits, on rows 4 to 21, so 360 hits fill 360 / 18 = 20 pages.
  EXPECT_TRUE(t.Shows(22, 1, "PAGE 1 OF 20"));
  EXPECT_TRUE(t.Shows(21, 1, "  18 BIG BOX"));

  // From page 1 to 2 to 3 and back to 2, whose first row is hit 18 + 1 = 19.
  t.keys.Key(F(5)).Type("crowd").Key(F(2)).Key(kPgDn).Key(kPgDn).Key(kPgUp);
  Run();
  EXPECT_TRUE(t.Shows(22, 1, "PAGE 2 OF 20"));
  EXPECT_TRUE(t.Shows(4, 1, "  19 BIG BOX"));

  // Past the end of the list a number is refused whole; the last one is read.
  t.keys.Key(F(5)).Type("crowd").Key(F(2)).Type("3600").Key(kEnter).Type("360").Key(kEnter);
  Ended ended = Run();
  ASSERT_TRUE(ended.start) << t.Dump();
  EXPECT_EQ(ended.start->program, "BOXER");
  const auto record = kit::DecodeChainRecord(ended.start->chainRecord);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->boxName, "BIG.BOX");
  EXPECT_EQ(record->messageCount, " 360");
  EXPECT_EQ(record->messageNumber, " 360");
  EXPECT_EQ(record->messageList.size(), 360u);
}

// In a box fuller than the scan's table its oldest messages are found but cannot be read.
TEST_F(SearchScreen, AHitAmongTheOldestOfAFullerBoxIsExplained) {
  // Written first and waited for, so that it is older than the 9,999 that follow. Together they
  // make 10,000, one more than the filing program lists, and this is the one left out.
  t.WriteLines("MAIL/BIG.BOX/OLDEST", {"From:   CROWD", "Subj:   first of all", "Text: "});
  testing_support::WaitUntilNewerThan(t.Path("MAIL/BIG.BOX").string(),
                                      t.Path("MAIL/BIG.BOX/OLDEST").string());
  for (int i = 1; i <= 9999; ++i)
    t.WriteLines("MAIL/BIG.BOX/M" + std::to_string(i), {"From:   X", "Subj:   any", "Text: "});
  t.keys.Key(F(5)).Type("crowd").Key(F(2));
  Run();
  // The dash stands where the number would be, as a message outside the newest 9,999 has none.
  EXPECT_TRUE(t.Shows(4, 1, "   1 BIG BOX         -  CROWD")) << t.Dump();
  t.keys.Key(F(5)).Type("crowd").Key(F(2)).Type("1").Key(kEnter);
  Ended ended = Run();
  // Picking the hit starts no program; the run stays on the notice until the keys run out.
  EXPECT_FALSE(ended.start);
  EXPECT_TRUE(NoticeSays(t,
                         "OLDEST of BIG BOX is among the oldest 1 of its 10,000 messages: the "
                         "filing program lists the newest 9,999 of a box."))
      << t.Dump();
}

}  // namespace
}  // namespace outside_tests
