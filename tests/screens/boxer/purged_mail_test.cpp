// The filing program's purges keep what they take: F9 in the reader and Purge a BOX move the
// message files into the purged mail, where no box list or scan shows them, and a purge older
// than line 16's days goes for good at the next purge. What cannot be kept is not deleted.
#include "mailstore/purged_mail.h"

#include "messages_fixture.h"

namespace boxer_tests {
namespace {

using boxer::Screen;

class PurgedMailTest : public MessagesTest {
 protected:
  std::vector<std::string> Kept() {
    std::vector<std::string> kept;
    for (const auto& m : mailstore::ListPurged(*t.dosfs, "C:\\MAIL"))
      kept.push_back(m.date + " " + m.box + " " + m.name);
    return kept;
  }
  // Purges box number n of the box list, answering yes.
  Ended PurgeBox(const std::string& number) {
    t.keys.Key(F(9)).Type(number).Key(kEnter).Key("y");
    return Run(Screen::BoxMenu);
  }
  void KeepDays(const std::string& days) {
    Lines lines = t.ReadLines("WPOST.PAR");
    lines[15] = days;
    t.WriteLines("WPOST.PAR", lines);
    LoadParams();
  }
};

TEST_F(PurgedMailTest, APurgedMessageLeavesItsBoxAndIsKept) {
  Box("IN.BOX", {{"MSG1", {"From:   BOB", "one"}}, {"MSG2", {"two"}}});
  t.keys.Key(F(9)).Key("y");
  EXPECT_EQ(Read(1).returned, Screen::Reader);
  EXPECT_EQ(state.reader.n, 2) << "the reader moves on, as after a deletion";
  EXPECT_EQ(Files("IN.BOX"), std::vector<std::string>{"MSG2"});
  EXPECT_EQ(Kept(), std::vector<std::string>{"01-15-1988 IN.BOX MSG1"});
  EXPECT_EQ(t.ReadBytes("MAIL/PURGED/19880115-103000-1/IN.BOX/MSG1"), "From:   BOB\r\none\r\n");

  // No list of the filing program shows the purged mail.
  t.keys.Key(F(5));
  Run(Screen::BoxMenu);
  EXPECT_TRUE(ScreenHolds("DIRECTORY OF ALL BOXES")) << t.Dump();
  EXPECT_FALSE(ScreenHolds("PURGED"));
}

TEST_F(PurgedMailTest, AMessageThatCannotBeKeptIsNotPurged) {
  Box("IN.BOX", {{"MSG1", {"one"}}});
  t.WriteBytes("MAIL/PURGED", "a file where the purged mail would go");
  t.keys.Key(F(9)).Key("y");
  EXPECT_TRUE(Read(1).scriptRanOut);
  EXPECT_TRUE(ScreenHolds("Error purging file.")) << t.Dump();
  EXPECT_EQ(Files("IN.BOX"), std::vector<std::string>{"MSG1"});
}

TEST_F(PurgedMailTest, APurgedBoxKeepsItsFilesInOnePurge) {
  Message("OLD.BOX", "A", {"x"});
  Message("OLD.BOX", "B", {"y"});
  Message("IN.BOX", "MSG1", {"z"});
  PurgeBox("4");
  EXPECT_TRUE(t.Shows(3, 1, "Box has been purged."));
  EXPECT_FALSE(fs::exists(Path("OLD.BOX")));
  PurgeBox("1");
  EXPECT_TRUE(fs::is_directory(Path("IN.BOX")));
  EXPECT_TRUE(fs::is_empty(Path("IN.BOX")));
  EXPECT_EQ(Kept(), (std::vector<std::string>{"01-15-1988 IN.BOX MSG1", "01-15-1988 OLD.BOX A",
                                              "01-15-1988 OLD.BOX B"}));
  const auto kept = mailstore::ListPurged(*t.dosfs, "C:\\MAIL");
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[1].purge, kept[2].purge) << "one purge for the box";
  EXPECT_NE(kept[0].purge, kept[1].purge);
}

TEST_F(PurgedMailTest, AnEmptyBoxMakesNoPurge) {
  fs::create_directories(Path("OLD.BOX"));
  PurgeBox("4");
  EXPECT_TRUE(t.Shows(3, 1, "Box has been purged."));
  EXPECT_FALSE(fs::exists(Path("OLD.BOX")));
  EXPECT_TRUE(Kept().empty());
}

TEST_F(PurgedMailTest, ABoxWhoseFilesCannotBeKeptStaysWhole) {
  Message("OLD.BOX", "A", {"x"});
  t.WriteBytes("MAIL/PURGED", "a file where the purged mail would go");
  PurgeBox("4");
  EXPECT_TRUE(ScreenHolds("Error Purging Box")) << t.Dump();
  EXPECT_EQ(t.ReadBytes("MAIL/OLD.BOX/A"), "x\r\n");
  Message("IN.BOX", "MSG1", {"y"});
  PurgeBox("1");  // a fixed box as well
  EXPECT_TRUE(ScreenHolds("Error Purging Box")) << t.Dump();
  EXPECT_EQ(t.ReadBytes("MAIL/IN.BOX/MSG1"), "y\r\n");
}

TEST_F(PurgedMailTest, APurgeOlderThanItsDaysGoesAtTheNextPurge) {
  struct Case {
    const char* days;  // line 16
    const char* purged;
    bool kept;
  };
  const Case cases[] = {
      {"", "12-16-1987", true},    // 30 days by default: exactly 30 days ago
      {"", "12-15-1987", false},   // 31
      {"7", "01-08-1988", true},   // 7
      {"7", "01-07-1988", false},  // 8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.days) + " days, purged " + c.purged);
    KeepDays(c.days);
    t.WriteBytes("MAIL/IN.BOX/OLD", "old");
    mailstore::PurgeKeeper(*t.dosfs, "C:\\MAIL", c.purged, "09:00:00").Keep("IN.BOX", "OLD");
    Box("IN.BOX", {{"MSG1", {"one"}}});
    t.keys.Key(F(9)).Key("y").Key(kSpace);
    Read(1);
    std::vector<std::string> expected = {"01-15-1988 IN.BOX MSG1"};
    if (c.kept) expected.push_back(std::string(c.purged) + " IN.BOX OLD");
    EXPECT_EQ(Kept(), expected);
    fs::remove_all(t.Path("MAIL/PURGED"));
  }
}

}  // namespace
}  // namespace boxer_tests
