// The search across every box: which part of a message each line of the query looks at, how
// hits are numbered (as the filing program's scans number them), and what a hit shows.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "host/files/entry_age.h"
#include "mailstore/box_listing.h"
#include "outside/outside_support.h"
#include "outside/utility/message_search.h"
#include "support/fs_helpers.h"

namespace outside_tests {
namespace {

using utility::SearchQuery;

// A query of the four lines: From, To or CC, Subject, Text.
SearchQuery Q(std::string from, std::string to = "", std::string subject = "",
              std::string text = "") {
  // The order of the arguments is the order of the lines on the form. A line left empty asks for
  // nothing, so Q("bob") looks at From: alone.
  return {std::move(from), std::move(to), std::move(subject), std::move(text)};
}

// These tests call SearchBoxes directly, without the screen. The fixture's four messages are built
// so that the same words turn up in different parts: Bob is the sender of one and is mentioned in
// the text of another, and Friday and lunch occur in subjects as well as in texts. A search that
// looked at the wrong part would therefore return the wrong message, not just none. SENT.BOX is
// there but empty.
class Search : public ::testing::Test {
 protected:
  Search() {
    Message("IN.BOX", "BOB1",
            {"From:   Bob Baker <bob@example.org>", "To:     ME",
             "CC:     ", "Subj:   Lunch on Friday", "Text: ", "Shall we meet at noon?"});
    Message("IN.BOX", "ALICE1",
            {"From:   ALICE", "To:     ME,", "Carol Cole,", "dave@example.org", "CC:     Erin",
             "Subj:   Budget", "Text: ", "Bob said the numbers", "are due on friday."});
    Message("OUT.BOX", "OUT.001",
            {"From:   ME", "To:     Frank", "CC:     ", "Subj:   RE: Lunch",
             "Text: ", "Yes, lunch it is."});
    Message("WORK.BOX", "NOTE", {"a plain note without an envelope", "about the Friday lunch"});
    fs::create_directories(t.Path("MAIL/SENT.BOX"));
  }
  // Each message made after the one before, as the directory search sees it.
  void Message(const std::string& box, const std::string& name,
               const std::vector<std::string>& lines) {
    t.WriteLines("MAIL/" + box + "/" + name, lines);
    // Waits until a new file in this box would count as later than this one, so BOB1 is surely
    // listed before ALICE1.
    testing_support::WaitUntilNewerThan(t.Path("MAIL/" + box).string(),
                                        t.Path("MAIL/" + box + "/" + name).string());
  }
  // "BOX:number" of each hit.
  std::vector<std::string> Found(const SearchQuery& query) {
    std::vector<std::string> found;
    // A hit is written with its file name, as in IN.BOX:BOB1. The order is kept, so the
    // comparisons below also check that IN.BOX comes before OUT.BOX.
    for (const auto& hit : utility::SearchBoxes(*t.dosfs, "C:\\MAIL", query).hits)
      found.push_back(hit.box + ":" + hit.name);
    return found;
  }
  testing_support::TestHost t;
};

TEST_F(Search, EachLineOfTheQueryLooksAtItsOwnPart) {
  struct Case {
    const char* name;
    SearchQuery query;
    std::vector<std::string> found;
  };
  // Some rows work by what they leave out. "bob" as text finds only ALICE1, since BOB1 has the
  // name in its envelope alone. "lunch" as subject skips NOTE, which has the word but no Subj:
  // line. "bob" with "numbers" finds nothing, because the sender matches BOB1 and the text matches
  // ALICE1, and one message has to satisfy both.
  const std::vector<Case> cases = {
      {"from, any case", Q("bob"), {"IN.BOX:BOB1"}},
      {"from a word inside an address", Q("example"), {"IN.BOX:BOB1"}},
      {"to", Q("", "frank"), {"OUT.BOX:OUT.001"}},
      {"to: a line that goes on", Q("", "carol"), {"IN.BOX:ALICE1"}},
      {"to: the last line of the list", Q("", "dave@"), {"IN.BOX:ALICE1"}},
      {"to takes the copies", Q("", "erin"), {"IN.BOX:ALICE1"}},
      {"subject", Q("", "", "lunch"), {"IN.BOX:BOB1", "OUT.BOX:OUT.001"}},
      {"text, not the envelope", Q("", "", "", "bob"), {"IN.BOX:ALICE1"}},
      {"text over two lines: each word somewhere",
       Q("", "", "", "numbers friday"),
       {"IN.BOX:ALICE1"}},
      {"a message without an envelope is all text",
       Q("", "", "", "friday lunch"),
       {"WORK.BOX:NOTE"}},
      {"every word must be there", Q("", "", "lunch friday"), {"IN.BOX:BOB1"}},
      {"every line must match", Q("bob", "", "", "noon"), {"IN.BOX:BOB1"}},
      {"lines that match different messages find none", Q("bob", "", "", "numbers"), {}},
      {"the text label is no text", Q("", "", "", "text:"), {}},
      {"blanks around words", Q("  BOB   baker "), {"IN.BOX:BOB1"}},
      {"nothing there", Q("", "", "", "zebra"), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Found(c.query), c.found) << c.name;
  // A query of blanks counts as empty, since blanks only separate words.
  EXPECT_TRUE(Q("  ", "", "", " ").Empty());
  EXPECT_FALSE(Q("", "", "x").Empty());
}

// Capitals and small letters alike wherever the word stands: after many false starts on its
// first letter in either case, at the end of a line, or nowhere when it is longer than a line.
TEST_F(Search, AWordIsFoundInAnyCaseWhereverItStands) {
  Message("WORK.BOX", "CASES",
          {"From:   X", "To:     Y", "CC:     ", "Subj:   cases", "Text: ", "a A aa AA aAaB",
           "the last word is Zed"});
  EXPECT_EQ(Found(Q("", "", "", "AAB")), std::vector<std::string>{"WORK.BOX:CASES"});
  EXPECT_EQ(Found(Q("", "", "", "aaab")), std::vector<std::string>{"WORK.BOX:CASES"});
  EXPECT_EQ(Found(Q("", "", "", "zED")), std::vector<std::string>{"WORK.BOX:CASES"});
  EXPECT_EQ(Found(Q("", "", "", "aaaba")), std::vector<std::string>{});
  EXPECT_EQ(Found(Q("", "", "", std::string(40, 'a'))), std::vector<std::string>{});
}

TEST_F(Search, AHitShowsWhatTheScanShowsAndItsPlaceInTheScan) {
  testing_support::SetLocalMtime(t.Path("MAIL/OUT.BOX/OUT.001").string(), 1988, 1, 5, 9, 0, 0);
  auto result = utility::SearchBoxes(*t.dosfs, "C:\\MAIL", Q("", "", "lunch"));
  ASSERT_EQ(result.hits.size(), 2u);
  EXPECT_EQ(result.hits[0].person, "Bob Baker <bob@example.org>");
  EXPECT_EQ(result.hits[0].subject, "Lunch on Friday");
  EXPECT_EQ(result.hits[0].number, 1);
  EXPECT_EQ(result.hits[1].person, "Frank") << "the out box names whom it is to";
  // Month and day are padded with a blank to two places, which keeps the dates in a column.
  EXPECT_EQ(result.hits[1].date, " 1/ 5/88");
  // Counts the messages looked at in all boxes, hits or not: two in IN.BOX and one each in OUT.BOX
  // and WORK.BOX.
  EXPECT_EQ(result.searched, 4);
  ASSERT_TRUE(result.ScanOf("IN.BOX"));
  // The scan holds the whole box, not just its hits: ALICE1 is in it although its subject is
  // Budget. That is what makes a hit's number usable as a place in the list.
  EXPECT_EQ(result.ScanOf("IN.BOX")->names, (std::vector<std::string>{"BOB1", "ALICE1"}));
  EXPECT_FALSE(result.ScanOf("WORK.BOX")) << "only the boxes with hits";
}

// A box of 10,005 entries: the scan lists the newest 9,999 and leaves the oldest 6 out.
TEST_F(Search, NumbersAreTheScansAndTheOldestOfAFullerBoxAreNotReadable) {
  fs::create_directories(t.Path("MAIL/BIG.BOX/SUB"));  // an entry of the scan too
  for (int i = 1; i <= 10004; ++i) {
    const std::string name = "M" + std::to_string(i);
    const bool marked = i == 3 || i == 5000 || i == 10004;
    t.WriteLines(
        "MAIL/BIG.BOX/" + name,
        {"From:   X", "Subj:   number " + std::to_string(i) + (marked ? " marked" : ""), "Text: "});
  }
  // The scan's order is the directory search's: made first, listed first, then by name.
  std::vector<std::string> order;
  for (auto found = t.dosfs->FindFirst("C:\\MAIL\\BIG.BOX\\*.*"); found.status == 0;
       found = t.dosfs->FindNext())
    if (found.record[30] != '.') order.push_back(host::DecodeDirRecord(found.record).name);
  ASSERT_EQ(order.size(), 10005u);
  auto numberOf = [&](const std::string& name) {
    return static_cast<int>(std::find(order.begin(), order.end(), name) - order.begin()) + 1 - 6;
  };
  ASSERT_LE(numberOf("M3"), 0);
  ASSERT_GE(numberOf("M5000"), 1);

  auto result = utility::SearchBoxes(*t.dosfs, "C:\\MAIL", Q("", "", "marked"));
  ASSERT_EQ(result.hits.size(), 3u);
  EXPECT_EQ(result.hits[0].name, "M3");
  EXPECT_EQ(result.hits[0].number, 0);
  EXPECT_FALSE(result.hits[0].Readable());
  for (const int hit : {1, 2}) {
    SCOPED_TRACE(hit);
    EXPECT_EQ(result.hits[hit].number, numberOf(result.hits[hit].name));
    EXPECT_TRUE(result.hits[hit].Readable());
  }
  EXPECT_EQ(result.hits[2].name, "M10004");
  EXPECT_EQ(result.hits[2].number, 9999);
  ASSERT_TRUE(result.ScanOf("BIG.BOX"));
  EXPECT_EQ(result.ScanOf("BIG.BOX")->names,
            std::vector<std::string>(order.begin() + 6, order.end()))
      << "the newest 9,999 entries";
  EXPECT_EQ(result.ScanOf("BIG.BOX")->entries, 10005u);
}

TEST_F(Search, AMessageThatCannotBeReadIsNamedAndTheSearchGoesOn) {
  // The link's target does not exist, so the directory search passes it over and it is neither a
  // hit nor reported. The two hits are BOB1 and LATE.
  fs::create_symlink(t.Path("nowhere"), t.Path("MAIL/IN.BOX/LOST"));
  Message("IN.BOX", "LATE", {"From:   BOB", "Subj:   later", "Text: "});
  auto result = utility::SearchBoxes(*t.dosfs, "C:\\MAIL", Q("bob"));
  EXPECT_EQ(result.hits.size(), 2u);
  EXPECT_TRUE(result.unreadable.empty()) << "a link to nothing is no entry of the scan";
  // A file nobody may read, searched as an ordinary user: it is named, the others found.
  t.WriteBytes("MAIL/IN.BOX/LOCKED", "From:   BOB\r\n");
  // Opens the top directory to other users. Without this the ordinary user could not reach the
  // boxes at all, and the search would fail before it came to LOCKED.
  chmod(t.root.c_str(), 0755);
  chmod(t.Path("MAIL/IN.BOX/LOCKED").c_str(), 0);
  // Root can read a file of mode 0, so the search has to run as another user. The lambda gives 0
  // when LOCKED is the one file named and both readable hits are still found, and 1 otherwise; -1
  // means the change of user was not possible. LOCKED is from BOB too, so reading it would have
  // made a third hit.
  const int seen = testing_support::RunUnprivileged([&] {
    auto asUser = utility::SearchBoxes(*t.dosfs, "C:\\MAIL", Q("bob"));
    return asUser.unreadable == std::vector<std::string>{"IN.BOX\\LOCKED"} &&
                   asUser.hits.size() == 2u
               ? 0
               : 1;
  });
  if (seen == -1) GTEST_SKIP() << "cannot become an unprivileged user here";
  EXPECT_EQ(seen, 0);
}

// Many messages, read ahead on several threads: every hit comes, in the order of the box list
// and of each box's scan, numbered as the scan numbers it, whatever stands where in a file.
class ManyMessages : public Search {
 protected:
  struct Case {
    const char* name;
    std::string bytes;
    bool found;  // the text holds "quokka"
  };
  // A text of `size` bytes, in lines of 70 letters.
  static std::string Filler(size_t size) {
    std::string text;
    while (text.size() < size) text += std::string(68, 'q') + "\r\n";
    text.resize(size);
    return text;
  }
  static std::vector<Case> Cases() {
    const std::string envelope = "From:   X\r\nTo:     Y\r\nCC:     \r\nSubj:   s\r\nText: \r\n";
    // The word across the end of the first 64 kB read, in lines and in a line longer than that.
    const std::string before = envelope + Filler(65536 - 3 - envelope.size() - 40);
    const std::string longLine = envelope + std::string(65536 - 3 - envelope.size(), 'k');
    return {
        {"START", envelope + "quokka at the start\r\n", true},
        {"END", envelope + "a line\r\nends with quokka", true},
        {"ENDCRLF", envelope + "a line\r\nends with quokka\r\n", true},
        {"UPPER", envelope + "QUOKKA\r\n", true},
        {"MIXED", envelope + "a QuOkKa there\r\n", true},
        {"LF", "From:   X\nSubj:   s\nText: \nline\nquokka\n", true},
        {"LONECR", envelope + "a\rquokka\r\n", true},
        {"NOENV", "no envelope at all, a quokka in the text\r\n", true},
        {"AHEAD", envelope + Filler(16000) + "quokka\r\n", true},
        {"OPENED", envelope + Filler(40000) + "quokka\r\n", true},
        {"BOUNDARY", before + std::string(40, 'x') + "quokka\r\n" + Filler(5000), true},
        {"LONGLINE", longLine + "quokka" + std::string(100000, 'k') + "\r\n", true},
        {"NEAR", envelope + "quokk quok ka q-uokka\r\n", false},
        {"SPLIT", envelope + "quok\r\nka\r\n", false},
        {"HEADER",
         "From:   quokka\r\nTo:     quokka\r\nCC:     \r\nSubj:   quokka\r\nText: \r\nno\r\n",
         false},
        {"LABEL", envelope.substr(0, envelope.size() - 8) + "Text: quokka\r\nno\r\n", false},
        {"EMPTY", "", false},
        {"ONLYENV", envelope, false},
    };
  }
  // Writes the cases among 600 plain messages of MANY.BOX (and a directory: enough entries
  // to be listed on threads), and a box of 40 after it; returns each box's hits expected,
  // "NAME:number" in the scan's order.
  std::map<std::string, std::vector<std::string>> Write() {
    std::vector<std::string> names;
    std::map<std::string, bool> found;
    const std::vector<Case> cases = Cases();
    for (int i = 0; i < 600; ++i) {
      if (i % 17 == 0 && i / 17 < static_cast<int>(cases.size())) {
        const Case& c = cases[i / 17];
        t.WriteBytes("MAIL/MANY.BOX/" + std::string(c.name), c.bytes);
        found[c.name] = c.found;
      }
      const std::string name = "M" + std::to_string(i);
      t.WriteLines("MAIL/MANY.BOX/" + name,
                   {"From:   X", "Subj:   s", "Text: ", "nothing " + name});
      found[name] = false;
      if (i == 300) fs::create_directories(t.Path("MAIL/MANY.BOX/SUB"));
    }
    for (int i = 0; i < 40; ++i) {
      const std::string name = "N" + std::to_string(i);
      t.WriteLines("MAIL/NEXT.BOX/" + name,
                   {"From:   X", "Subj:   s", "Text: ", i % 13 == 5 ? "Quokka" : "no"});
      found[name] = i % 13 == 5;
    }
    // The scan's order from each entry's age, not from the search.
    std::map<std::string, std::vector<std::string>> expected;
    for (const std::string box : {"MANY.BOX", "NEXT.BOX"}) {
      std::vector<std::pair<host::EntryAge, std::string>> entries;
      for (const auto& entry : fs::directory_iterator(t.Path("MAIL/" + box))) {
        host::EntryAge age;
        EXPECT_TRUE(host::AgeOf(entry.path().string(), age));
        entries.push_back({age, entry.path().filename().string()});
      }
      std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return host::ListedBefore(a.first, a.second, b.first, b.second);
      });
      for (size_t i = 0; i < entries.size(); ++i)
        if (found[entries[i].second])
          expected[box].push_back(entries[i].second + ":" + std::to_string(i + 1));
    }
    return expected;
  }
  // Each box's hits as "NAME:number"; the boxes in the order the hits came.
  static std::map<std::string, std::vector<std::string>> HitsOf(const utility::SearchResult& r,
                                                                std::vector<std::string>& boxes) {
    std::map<std::string, std::vector<std::string>> hits;
    for (const auto& hit : r.hits) {
      if (boxes.empty() || boxes.back() != hit.box) boxes.push_back(hit.box);
      hits[hit.box].push_back(hit.name + ":" + std::to_string(hit.number));
    }
    return hits;
  }
};

TEST_F(ManyMessages, EveryHitComesInTheScansOrderWhereverTheWordStands) {
  const auto expected = Write();
  ASSERT_EQ(expected.at("MANY.BOX").size(), 12u);
  ASSERT_EQ(expected.at("NEXT.BOX").size(), 3u);
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    const auto result = utility::SearchBoxes(*t.dosfs, "C:\\MAIL", Q("", "", "", "QUOKKA"));
    std::vector<std::string> boxes;
    EXPECT_EQ(HitsOf(result, boxes), expected);
    // Box by box in the order of the box list.
    std::vector<std::string> order = mailstore::ListBoxes(*t.dosfs, "C:\\MAIL");
    std::erase_if(order, [&](const std::string& box) { return !expected.contains(box); });
    EXPECT_EQ(boxes, order);
    EXPECT_EQ(result.searched, 4 + 600 + 18 + 40);
    EXPECT_TRUE(result.unreadable.empty());
  }
  // The same words in the envelope are found there.
  const auto inSubjects = utility::SearchBoxes(*t.dosfs, "C:\\MAIL", Q("", "", "quokka"));
  ASSERT_EQ(inSubjects.hits.size(), 1u);
  EXPECT_EQ(inSubjects.hits[0].name, "HEADER");
}

// A message nobody may read, searched as an ordinary user, is named; the hits before and after
// it come as before.
TEST_F(ManyMessages, AnUnreadableMessageAmongManyIsNamedAndTheOthersFound) {
  const auto expected = Write();
  t.WriteBytes("MAIL/MANY.BOX/ZLOCKED", "From:   X\r\nSubj:   s\r\nText: \r\nquokka\r\n");
  chmod(t.root.c_str(), 0755);
  chmod(t.Path("MAIL/MANY.BOX/ZLOCKED").c_str(), 0);
  const int seen = testing_support::RunUnprivileged([&] {
    const auto result = utility::SearchBoxes(*t.dosfs, "C:\\MAIL", Q("", "", "", "quokka"));
    std::vector<std::string> boxes;
    auto hits = HitsOf(result, boxes);
    // ZLOCKED comes last (made last, and last by name): the numbers of those before it stay.
    return hits == expected && result.unreadable == std::vector<std::string>{"MANY.BOX\\ZLOCKED"} &&
                   result.searched == 4 + 600 + 18 + 40
               ? 0
               : 1;
  });
  if (seen == -1) GTEST_SKIP() << "cannot become an unprivileged user here";
  EXPECT_EQ(seen, 0);
}

TEST_F(Search, NoDataDirectoryIsAnError) {
  // A missing data directory must not look like a search without hits, so it comes out as a DOS
  // error code.
  EXPECT_EQ(
      testing_support::DosCodeOf([&] { utility::SearchBoxes(*t.dosfs, "C:\\NOWHERE", Q("bob")); }),
      host::dos::kPathNotFound);
}

}  // namespace
}  // namespace outside_tests
