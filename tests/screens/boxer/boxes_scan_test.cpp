// The directory scan and the scan tables of the box action menu, on the screen and on paper.
#include <algorithm>
#include <cstdio>

#include "boxer/boxes/boxes.h"
#include "boxer/messages/messages.h"
#include "boxes_fixture.h"
#include "host/files/entry_age.h"
#include "mailstore/dir_listing.h"

namespace boxer_tests {
namespace {

using boxer::Screen;

// Checks the directory scan by itself and the scan tables built on it, on the screen and on paper.
// Messages fills a box, then Scan calls the scan directly, or InBox opens the box's action menu
// and plays the queued keys through the table, the reader or the printer. The scan leaves its
// names, records and counts in state.scan, and the numbers typed at later prompts are positions in
// that list. What goes to printer 1 lands in a file on the temporary root, which Printed reads
// back.
class ScanTest : public BoxerTest {
 protected:
  ScanTest() {
    printerFile = t.root / "printer.out";
    // The record names printer port 1, so this setting is what sends its output to the file.
    t.settings.printers[1] = printerFile.string();
  }
  // Messages MSG01.. in the box (numbered in `digits` digits, so that their names sort as
  // they were made), each with a sender and a subject of its own.
  void Messages(const std::string& box, int count, int digits = 2) {
    for (int n = 1; n <= count; ++n) {
      char name[16];
      // The width comes from `digits`: 7 gives MSG07 with 2 and MSG00007 with 5. It must suit the
      // count, or names of one age would sort out of order; five digits after MSG just fill the 8
      // characters of a DOS name.
      std::snprintf(name, sizeof name, "MSG%0*d", digits, n);
      Message(box, name,
              {"From:   sender " + std::to_string(n), "To:     me",
               "Subj:   subject " + std::to_string(n), "Text: ", "body"});
    }
  }
  // Opens the box's action menu and presses the keys.
  Ended InBox(const std::string& box) {
    // Choosing a box in the box menu would set this name; here it is set directly so that a test
    // can begin at the action menu.
    state.record.boxName = box;
    return Run(Screen::BoxActionMenu);
  }
  void Scan(const std::string& pattern, boxer::ScanKind mode = boxer::ScanKind::Normal) {
    state.scan.scanPattern = pattern;
    state.scan.scanMode = mode;
    // Call keeps a jump or an ended key script inside the helper, so the tests can look at the
    // state afterwards.
    Call([&] {
      boxer::ScanDirectory(state);
      return Screen::End;
    });
  }
  std::vector<std::string> Printed() const {
    // Before anything is printed there may be no file, which reads as no lines.
    return fs::exists(printerFile) ? t.ReadLines("printer.out") : std::vector<std::string>{};
  }
  fs::path printerFile;
};

// The directory's own entries match the pattern, so the search does find something, but they are
// not listed. This sets an empty box apart from a pattern without a match.
TEST_F(ScanTest, ABoxWithOnlyItsOwnEntriesIsEmptyWithoutFileNotFound) {
  Scan("C:\\MAIL\\IN.BOX\\*.*");
  EXPECT_EQ(state.scan.entryCount, 0);
  EXPECT_FALSE(ScreenHolds("File not found")) << t.Dump();
}

TEST_F(ScanTest, NoMatchShowsFileNotFound) {
  Scan("C:\\MAIL\\*.XYZ");
  EXPECT_EQ(state.scan.entryCount, 0);
  EXPECT_TRUE(ScreenHolds("File not found")) << t.Dump();
}

TEST_F(ScanTest, EntriesKeepTheirNamesAndThe47ByteRecordsInDirectoryOrder) {
  // Each line is 10 characters with CR LF after it, and 100 times 12 is 1,200.
  Message("IN.BOX", "A", std::vector<std::string>(100, "0123456789"));  // 1,200 bytes
  Message("IN.BOX", "B", {"x"});
  fs::create_directories(Path("IN.BOX/SUB"));
  SetTime("IN.BOX/A", 1988, 3, 5, 9, 7, 30);
  Scan("C:\\MAIL\\IN.BOX\\*.*");
  ASSERT_EQ(state.scan.entryCount, 3);
  EXPECT_EQ(state.scan.NameAt(1), "A");
  EXPECT_EQ(state.scan.NameAt(2), "B");
  EXPECT_EQ(state.scan.NameAt(3), "SUB");  // a sub-directory is listed like a message
  // Built from pointer and length, as the record holds zero bytes that would end a C string.
  const std::string record(state.scan.RecordAt(1).data(), state.scan.RecordAt(1).size());
  ASSERT_EQ(record.size(), 47u);
  // 1200 is 0x04B0, stored low byte first as B0 04 00 00. The size stands in the record twice, at
  // 0 and at 30.
  EXPECT_EQ(record.substr(0, 4), std::string("\xB0\x04\x00\x00", 4));  // 1200 little-endian
  EXPECT_EQ(record.substr(30, 4), record.substr(0, 4));
  // 9:07:30 and 5 March 1988 in the DOS encodings.
  EXPECT_EQ(record.substr(26, 2), std::string("\xEF\x48", 2));
  // The date is years since 1980 times 512, plus month times 32, plus day: 4096 + 96 + 5 = 4197,
  // or 0x1065. The time just above is hours times 2048, plus minutes times 32, plus half the
  // seconds: 18432 + 224 + 15 = 18671, or 0x48EF.
  EXPECT_EQ(record.substr(28, 2), std::string("\x65\x10", 2));
  EXPECT_EQ(record.substr(34, 2), std::string("A\0", 2));
}

TEST_F(ScanTest, HostNamesThatDoNotFit83ArePassedOver) {
  Message("IN.BOX", "a-very-long-name.text", {"x"});
  Message("IN.BOX", "OK.TXT", {"x"});
  Scan("C:\\MAIL\\IN.BOX\\*.*");
  // The skipped file uses up no number, so OK.TXT is number 1.
  ASSERT_EQ(state.scan.entryCount, 1);
  EXPECT_EQ(state.scan.NameAt(1), "OK.TXT");
}

// The lists count from 1, as the screens do: no number outside a list names an entry, a scan
// of a smaller box leaves none of the larger one's names behind, and the filing list is kept
// apart from the message list.
TEST_F(ScanTest, ListsAreNumberedFromOneAndHoldOnlyTheirLastScan) {
  Messages("IN.BOX", 3);
  Message("OUT.BOX", "ONLY", {"x"});
  Scan("C:\\MAIL\\IN.BOX\\*.*");
  ASSERT_EQ(state.scan.entryCount, 3);
  EXPECT_EQ(state.scan.NameAt(1), "MSG01");
  EXPECT_EQ(state.scan.NameAt(3), "MSG03");
  EXPECT_EQ(state.scan.Names(), (std::vector<std::string>{"MSG01", "MSG02", "MSG03"}));
  EXPECT_NE(state.scan.RecordAt(3), mailstore::EntryBytes{});
  // One below zero, zero itself and one past the end all give an empty answer instead of reading
  // outside the list.
  for (int n : {-1, 0, 4}) {
    EXPECT_EQ(state.scan.NameAt(n), "") << n;
    EXPECT_EQ(state.scan.RecordAt(n), mailstore::EntryBytes{}) << n;
  }

  // The flag sends the scan's names to the filing list. It is cleared straight afterwards so that
  // the last scan of this test goes to the message list again.
  state.scan.filingList = true;
  Scan("C:\\MAIL\\*.*");
  state.scan.filingList = false;
  // The entry count is shared by both lists and now holds the number of boxes; the next scan
  // replaces it, so it is copied.
  const int boxes = state.scan.entryCount;
  ASSERT_GE(boxes, 2);
  EXPECT_EQ(state.scan.FilingBoxAt(0), "");
  EXPECT_NE(state.scan.FilingBoxAt(1), "");
  EXPECT_NE(state.scan.FilingBoxAt(boxes), "");
  EXPECT_EQ(state.scan.FilingBoxAt(boxes + 1), "");
  EXPECT_EQ(state.scan.NameAt(3), "MSG03") << "the filing list leaves the message list alone";

  Scan("C:\\MAIL\\OUT.BOX\\*.*");
  ASSERT_EQ(state.scan.entryCount, 1);
  EXPECT_EQ(state.scan.NameAt(1), "ONLY");
  EXPECT_EQ(state.scan.NameAt(2), "");
  EXPECT_EQ(state.scan.Names().size(), 1u);
}

// Past its capacity the table keeps the newest entries, in the search's order (the oldest
// first, those of one age by name), as if the whole directory had been sorted; the lists of
// boxes keep the first ones.
TEST_F(ScanTest, ABoxOf10050FilesKeepsTheNewest9999AndTheBoxListsTheFirst) {
  std::vector<std::pair<host::EntryAge, std::string>> made;
  // The numbers are not padded, so sorting by name differs from the order made: F10 comes before
  // F2. Files that share an age therefore test the tie rule.
  for (int n = 0; n < 10050; ++n) {
    const std::string name = "F" + std::to_string(n);
    t.WriteBytes("MAIL/BIG.BOX/" + name, "x");
    host::EntryAge age;
    ASSERT_TRUE(host::AgeOf(Path("BIG.BOX/" + name).string(), age));
    made.emplace_back(age, name);
  }
  // Sorting by the host's own listing rule gives the expected order whatever the resolution of its
  // clock.
  std::sort(made.begin(), made.end(), [](const auto& a, const auto& b) {
    return host::ListedBefore(a.first, a.second, b.first, b.second);
  });
  Scan("C:\\MAIL\\BIG.BOX\\*.*");
  ASSERT_EQ(state.scan.entryCount, 9999);
  // The total counts every match, also those the table has no room for.
  EXPECT_EQ(state.scan.entryTotal, 10050u);
  for (int n = 1; n <= 9999; ++n)
    ASSERT_EQ(state.scan.NameAt(n), made[static_cast<size_t>(n) + 50].second) << n;

  // A list of boxes keeps the first entries, so number n is now made[n - 1]. In the message scan
  // above, 10,050 less 9,999 left out the oldest 51, and number 1 was made[51].
  state.scan.listingBoxes = true;
  Scan("C:\\MAIL\\BIG.BOX\\*.*");
  ASSERT_EQ(state.scan.entryCount, 9999);
  for (int n = 1; n <= 9999; ++n) ASSERT_EQ(state.scan.NameAt(n), made[n - 1].second) << n;

  state.scan.filingList = true;
  Scan("C:\\MAIL\\BIG.BOX\\*.*");
  // The filing list has room for 120 boxes, far fewer than the message table.
  ASSERT_EQ(state.scan.entryCount, 120);
  for (int n = 1; n <= 120; ++n) ASSERT_EQ(state.scan.FilingBoxAt(n), made[n - 1].second) << n;
  EXPECT_EQ(state.scan.NameAt(9999), made[9998].second) << "the filing list leaves it alone";
}

TEST_F(ScanTest, ABoxFullerThanItsTableSaysHowManyItShowsAndItsNewestMessageOpens) {
  Messages("BIG.BOX", 10050, 5);
  // Each table of the box: the normal and the filename scan (waiting at their first page
  // prompt).
  for (const std::string keys : {"1", "2"}) {
    SCOPED_TRACE(keys);
    t.keys.Key(F(3)).Type(keys);
    // The run must end waiting for a key: with this many messages the first page stops at its
    // prompt.
    EXPECT_TRUE(InBox("BIG.BOX").scriptRanOut);
    // The note takes 21 columns, 59 to 79, at the right of the title row.
    EXPECT_TRUE(t.Shows(1, 59, "9,999 of 10,050 shown"));
    EXPECT_TRUE(testing_support::ColoursAre(t.display, 1, 59, 21, kit::Yellow, kit::Black));
    EXPECT_TRUE(t.Shows(5, 1, " 1 ")) << "the rows start where they do";
    // The oldest 51 are left out.
    EXPECT_TRUE(t.Row(5).find(keys == "1" ? "sender 52 " : "MSG00052") != std::string::npos)
        << t.Dump();
  }
  // The message-number prompts are no tables: their row 1 stays empty.
  for (const auto& [key, prompt] :
       {std::pair{F(2), "Enter starting message number: "},
        std::pair{F(5), "Enter the message number you wish to Print: "}}) {
    SCOPED_TRACE(prompt);
    // These prompts come after a scan of the same full box, so an empty row 1 shows that the note
    // belongs to the tables and not to the scan.
    t.keys.Key(key);
    EXPECT_TRUE(InBox("BIG.BOX").scriptRanOut);
    EXPECT_EQ(t.Row(1), std::string(80, ' ')) << t.Dump();
    EXPECT_TRUE(t.Shows(25, 1, prompt));
  }

  // The newest message opens by its number in the table.
  t.keys.Key(F(2)).Type("9999").Key(kEnter);
  EXPECT_TRUE(InBox("BIG.BOX").scriptRanOut);
  EXPECT_TRUE(t.Shows(25, 35, "READING MSG10050")) << t.Dump();
  EXPECT_TRUE(t.Shows(1, 1, "From:   sender 10050"));
  t.keys.Key(F(2)).Type("1").Key(kEnter);
  InBox("BIG.BOX");
  EXPECT_TRUE(t.Shows(25, 35, "READING MSG00052")) << t.Dump();

  // Printed, the table says it on paper; the screen, shown before the printer gets a line,
  // says only that it prints.
  std::vector<std::string> shownWhilePrinting;  // each such screen, whole
  // Each presented screen is kept as one string of 25 rows, so that leftovers anywhere on it would
  // show.
  t.screen.onPresent = [&](const host::Display&) {
    std::string screen;
    for (int row = 1; row <= 25; ++row) screen += t.Row(row);
    if (screen.starts_with("PRINTING SCAN TABLE ")) shownWhilePrinting.push_back(screen);
  };
  t.keys.Key(F(4)).Type("1");
  InBox("BIG.BOX");
  // The hook refers to a local of this test, so it is taken out before that local goes away.
  t.screen.onPresent = nullptr;
  ASSERT_EQ(shownWhilePrinting.size(), 1u);
  std::string only = "PRINTING SCAN TABLE ";
  // Padding the title with blanks to 2,000 characters makes the comparison demand that the rest of
  // the screen is empty.
  only.resize(25 * 80, ' ');
  EXPECT_EQ(shownWhilePrinting[0], only);
  std::vector<std::string> printed = Printed();
  ASSERT_GE(printed.size(), 3u);
  // Counted from the end, because the table before it is thousands of lines long: the form feed is
  // last, the note comes just before it, and the last message row stands two lines above the note.
  EXPECT_EQ(printed[printed.size() - 2], " 9,999 of 10,050 shown (the table holds no more)");
  EXPECT_EQ(printed[printed.size() - 4].substr(0, 22), " 9999   sender 10050  ");
  EXPECT_EQ(printed.back(), "\f");
}

// Every message of a box past the old table of 350 is listed, read, printed and filed.
TEST_F(ScanTest, TheFourHundredthMessageOfABoxIsListedReadPrintedAndFiled) {
  Messages("IN.BOX", 400, 3);
  fs::create_directories(Path("WORK.BOX"));
  t.keys.Key(F(3)).Type("1");
  // A page holds 19 rows, and 21 pages hold 399 messages, so 21 spaces lead to a page with number
  // 400 alone.
  for (int page = 1; page <= 21; ++page) t.keys.Key(" ");  // to the last page: row 400 alone
  InBox("IN.BOX");
  EXPECT_TRUE(t.Shows(5, 1, " 400    sender 400")) << t.Dump();
  EXPECT_FALSE(ScreenHolds("shown"));

  t.keys.Key(F(5)).Type("400").Key(kEnter);
  InBox("IN.BOX");
  const std::vector<std::string> printed = Printed();
  ASSERT_GE(printed.size(), 9u);
  // The printed message has its file name on the second line and its envelope from the ninth.
  EXPECT_EQ(printed[1], " MSG400");
  EXPECT_EQ(printed[8], "From:   sender 400");

  // Read it, then F4: WORK BOX is the fourth box of the filing list.
  t.keys.Key(F(2)).Type("400").Key(kEnter).Key(F(4)).Type("4").Key(kEnter);
  InBox("IN.BOX");
  EXPECT_TRUE(ScreenHolds("No more messages.")) << "the last message was filed" << t.Dump();
  // Filing moves the message: it is in the new box and gone from the old one.
  EXPECT_TRUE(t.Exists("MAIL/WORK.BOX/MSG400"));
  EXPECT_FALSE(t.Exists("MAIL/IN.BOX/MSG400"));
}

TEST_F(ScanTest, ABoxTheTableHoldsWholeSaysNothingOfIt) {
  Messages("BIG.BOX", 350);
  t.keys.Key(F(3)).Type("1");
  EXPECT_TRUE(InBox("BIG.BOX").scriptRanOut);
  EXPECT_TRUE(t.Shows(1, 1, "NORMAL SCAN OF BIG BOX"));
  // The right-hand half of the title row is where the note would stand.
  EXPECT_EQ(t.Text(1, 40, 40), std::string(40, ' ')) << t.Dump();
  fs::remove_all(printerFile);
  t.keys.Key(F(4)).Type("2");
  InBox("BIG.BOX");
  std::vector<std::string> printed = Printed();
  ASSERT_GE(printed.size(), 2u);
  EXPECT_EQ(printed[printed.size() - 2].find("shown"), std::string::npos);
}

TEST_F(ScanTest, ADriveThatIsNotReadyBeepsAndEndsTheScan) {
  // The letter is set up but its host directory does not exist, which the scan takes as a drive
  // that is not ready. A missing box on a drive that is there ends the scan without this case.
  t.settings.drives['Q'] = (t.root / "no-such-drive").string();
  Scan("Q:\\MAIL\\*.BOX");
  EXPECT_EQ(state.scan.entryCount, 0);
  EXPECT_TRUE(ScreenHolds("Drive not ready")) << t.Dump();
  EXPECT_EQ(t.screen.beeps, 1);
}

TEST_F(ScanTest, AMissingDirectoryEndsTheScan) {
  Scan("C:\\MAIL\\GONE.BOX\\*.*");
  EXPECT_EQ(state.scan.entryCount, 0);
  EXPECT_TRUE(t.keys.Empty());
}

// One filename-scan row, field by field.
std::string FilenameRow(const std::string& number, const std::string& name, const std::string& size,
                        const std::string& date, const std::string& time) {
  // Pads with blanks to the width, and cuts what is longer.
  auto left = [](std::string s, size_t w) { return s.resize(w, ' '), s; };
  // The size is set to the right in 11 columns: 1,234,567 has 9 characters and gets 2 blanks
  // before it. A size text longer than 11 would make the unsigned subtraction wrap, so callers
  // keep within it. With 8 characters each for date and time the row comes to 78.
  return left(number, 9) + left(name, 21) + std::string(11 - size.size(), ' ') + size + "  " +
         std::string(10, ' ') + date + "  " + std::string(5, ' ') + time + "  ";
}

TEST_F(ScanTest, TheFilenameScanShowsSizeDateAndTimeWithBlankPaddedFields) {
  // Made in the order of their times, so that they list in this order whether the host orders
  // by birth or by modification time.
  t.WriteBytes("MAIL/IN.BOX/BIG", std::string(1234567, 'x'));
  // The time is set after the writing, which would otherwise replace it with the present.
  SetTime("IN.BOX/BIG", 1988, 3, 5, 9, 7, 30);
  t.WriteBytes("MAIL/IN.BOX/EMPTY.MSG", "");
  SetTime("IN.BOX/EMPTY.MSG", 1999, 12, 31, 23, 59, 58);
  t.WriteBytes("MAIL/IN.BOX/NEW", "abc");
  SetTime("IN.BOX/NEW", 2005, 6, 7, 8, 9, 10);
  t.keys.Key(F(3)).Type("2");
  InBox("IN.BOX");
  EXPECT_TRUE(t.Shows(1, 1, "FILENAME SCAN OF IN BOX"));
  EXPECT_TRUE(
      t.Shows(3, 1, "SCAN #   FILE NAME                   SIZE              DATE          TIME"));
  EXPECT_TRUE(t.Shows(4, 1, Repeat(79, "═")));
  EXPECT_EQ(t.Text(5, 1, 78), FilenameRow(" 1", "BIG", "1,234,567", " 3/ 5/88", " 9: 7:30"))
      << t.Dump();
  // The dot of the file name is shown as a blank, and an empty file has size 0.
  EXPECT_EQ(t.Text(6, 1, 78), FilenameRow(" 2", "EMPTY MSG", "0", "12/31/99", "23:59:58"));
  // A year from 2000 on shows its last two digits.
  EXPECT_EQ(t.Text(7, 1, 78), FilenameRow(" 3", "NEW", "3", " 6/ 7/05", " 8: 9:10"));
  EXPECT_TRUE(t.Shows(25, 1, "PRESS SPACE BAR TO CONTINUE."));
}

// The normal scan: the label, the name and subject per message.
struct LabelCase {
  // The box to scan, the heading expected over the name column, and the name expected in the row.
  const char* box;
  const char* label;
  const char* name;
};

class NormalScanLabel : public ScanTest, public ::testing::WithParamInterface<LabelCase> {};

// The message has both a sender and a recipient, so the name shown tells which line was used. A
// box of the user's own, such as MINE.BOX, follows the in-box.
TEST_P(NormalScanLabel, OutAndSentBoxesShowToOthersFrom) {
  Message(GetParam().box, "M1", {"From:   the sender", "To:     the recipient", "Subj:   hi"});
  t.keys.Key(F(3)).Type("1");
  InBox(GetParam().box);
  // The label is padded to four characters, so that the rest of the heading keeps its columns with
  // To as with From.
  EXPECT_TRUE(t.Shows(3, 1,
                      std::string("Scan #  ") + GetParam().label +
                          "              Date      Subject                              Size"));
  EXPECT_TRUE(t.Shows(5, 9, GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Boxes, NormalScanLabel,
                         ::testing::Values(LabelCase{"OUT.BOX", "To  ", "the recipient"},
                                           LabelCase{"SENT.BOX", "To  ", "the recipient"},
                                           LabelCase{"IN.BOX", "From", "the sender"},
                                           LabelCase{"MINE.BOX", "From", "the sender"}));

TEST_F(ScanTest, NormalScanRowsTakeNameAndSubjectFromTheEnvelope) {
  Message("IN.BOX", "A", {"From:   Ann", "Subj:   first", "Text: "});
  SetTime("IN.BOX/A", 1999, 12, 31, 12, 0, 0);
  // Reading stops at the subject line, so a sender after it is not seen and the name stays blank.
  Message("IN.BOX", "B", {"Subj:   subject first", "From:   not read"});
  // The Text: line does not stop the reading. With no subject the file is read to its end, and the
  // later From: replaces the earlier one.
  Message("IN.BOX", "C", {"From:   early", "Text: ", "From:   the last one wins"});
  Message("IN.BOX", "D", {"From:   a sender with a very long name", "Subj:   s"});
  t.keys.Key(F(3)).Type("1");
  InBox("IN.BOX");
  EXPECT_TRUE(t.Shows(1, 1, "NORMAL SCAN OF IN BOX"));
  EXPECT_TRUE(t.Shows(4, 1, Repeat(79, "═")));
  auto row = [](const std::string& n, const std::string& name, const std::string& date,
                const std::string& subject, const std::string& size) {
    auto left = [](std::string s, size_t w) { return s.resize(w, ' '), s; };
    // The name fills columns 9 to 24 and the subject starts at 37, after a blank, the 8 characters
    // of the date and three more blanks. The whole row is 79 wide.
    return left(n, 8) + left(name, 16) + " " + date + "   " + left(subject, 30) +
           std::string(11 - size.size(), ' ') + size + "  ";
  };
  // The size is that of the file, line ends included: 13 + 15 + 8 = 36 bytes.
  EXPECT_EQ(t.Text(5, 1, 79), row(" 1", "Ann", "12/31/99", "first", "36")) << t.Dump();
  EXPECT_TRUE(t.Shows(6, 9, std::string(16, ' ') + " "));  // Subj came first
  EXPECT_TRUE(t.Shows(6, 37, "subject first"));
  EXPECT_TRUE(t.Shows(7, 9, "the last one win "));  // no Subj: read to the end
  EXPECT_TRUE(t.Shows(7, 37, std::string(30, ' ')));
  EXPECT_TRUE(t.Shows(8, 9, "a sender with a  "));  // cut to 16
  EXPECT_TRUE(t.Shows(25, 1, "PRESS SPACE BAR TO CONTINUE."));
}

TEST_F(ScanTest, AnEmptyBoxShowsTitleHeadingAndLineOnly) {
  t.keys.Key(F(3)).Type("1");
  InBox("IN.BOX");
  EXPECT_TRUE(t.Shows(3, 1, "Scan #  From"));
  // The table's rows run from 5 to 24, and none may hold anything.
  for (int row = 5; row <= 24; ++row) EXPECT_EQ(t.Row(row), std::string(80, ' ')) << row;
}

TEST_F(ScanTest, TwentyMessagesPageAfterTheNineteenth) {
  Messages("IN.BOX", 20);
  t.keys.Key(F(3)).Type("1");
  InBox("IN.BOX");
  // Rows 5 to 23 hold 19 messages, and the pager asks before the 20th.
  EXPECT_TRUE(t.Shows(23, 1, " 19     sender 19"));
  EXPECT_TRUE(t.Shows(25, 1, "More..."));

  t.keys.Key(F(3)).Type("1").Key(kSpace);
  InBox("IN.BOX");
  EXPECT_TRUE(t.Shows(5, 1, " 20     sender 20"));
  EXPECT_TRUE(t.Shows(25, 1, "PRESS SPACE BAR TO CONTINUE."));
}

// The pager asks once the 19th row is filled, before it is known that none follows, so a full page
// is followed by one with the closing prompt alone.
TEST_F(ScanTest, NineteenMessagesLeaveThePressSpacePromptAloneOnTheNextPage) {
  Messages("IN.BOX", 19);
  t.keys.Key(F(3)).Type("1").Key(kSpace);
  InBox("IN.BOX");
  for (int row = 5; row <= 24; ++row) EXPECT_EQ(t.Row(row), std::string(80, ' ')) << t.Dump();
  EXPECT_TRUE(t.Shows(25, 1, "PRESS SPACE BAR TO CONTINUE."));
}

TEST_F(ScanTest, F10AtThePagePromptReturnsToTheBoxActionMenu) {
  Messages("IN.BOX", 20);
  // The filename scan is used here, so both kinds of table are seen to stop at a page prompt.
  t.keys.Key(F(3)).Type("2").Key(F(10));
  InBox("IN.BOX");
  EXPECT_TRUE(t.Shows(5, 12, "CURRENT BOX: IN BOX"));
}

TEST_F(ScanTest, BadMessageFilesStillScanAndStayAsTheyWere) {
  // The length is given because the text holds zero bytes: two lines of 13 bytes each.
  const std::string nul = std::string("From:   a\0b\r\nSubj:   s\0t\r\n", 26);
  // The sender stands after a first line of a megabyte, so it is found only if reading goes on
  // past that line.
  const std::string hugeLine = std::string(1 << 20, 'x') + "\r\nFrom:   after the long line\r\n";
  const std::string noLineEnds = "From:   one line with no end";
  std::string binary;
  // 37 is odd, so each run of 256 bytes takes on every byte value once, among them zero, CR, LF
  // and the DOS end-of-file mark.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>(i * 37 % 256);
  const std::vector<std::pair<std::string, std::string>> files = {
      {"NUL", nul}, {"HUGE", hugeLine}, {"NOEND", noLineEnds}, {"BINARY", binary}};
  for (const auto& [name, bytes] : files) t.WriteBytes("MAIL/IN.BOX/" + name, bytes);
  t.keys.Key(F(3)).Type("1");
  InBox("IN.BOX");
  EXPECT_TRUE(t.Shows(25, 1, "PRESS SPACE BAR TO CONTINUE."));
  ASSERT_EQ(state.scan.entryCount, 4);
  // Finds a file's row by name, since the order of the list depends on the files' ages. Number n
  // stands on row 4 + n, and 0 means the file is not listed.
  auto rowOf = [&](const std::string& name) {
    for (int n = 1; n <= 4; ++n)
      if (state.scan.NameAt(n) == name) return 4 + n;
    return 0;
  };
  // The zero byte takes up a column of its own and does not cut the field short.
  EXPECT_TRUE(t.Shows(rowOf("NUL"), 9, std::string("a\0b", 3)));
  EXPECT_TRUE(t.Shows(rowOf("NUL"), 37, std::string("s\0t", 3)));
  EXPECT_TRUE(t.Shows(rowOf("HUGE"), 9, "after the long l"));
  EXPECT_TRUE(t.Shows(rowOf("NOEND"), 9, "one line with no"));
  // The size field ends at column 77, so the five characters of 4,096 begin at 73.
  EXPECT_TRUE(t.Shows(rowOf("BINARY"), 73, "4,096"));
  // Scanning reads the files; it must not rewrite them.
  for (const auto& [name, bytes] : files) EXPECT_EQ(t.ReadBytes("MAIL/IN.BOX/" + name), bytes);
}

TEST_F(ScanTest, ASubDirectoryInTheBoxAbandonsTheNormalScan) {
  Message("IN.BOX", "A", {"From:   a", "Subj:   s"});
  // The scan lists a sub-directory like a message, but the table cannot open it to read an
  // envelope, and it gives up at that point.
  fs::create_directories(Path("IN.BOX/SUB"));
  t.keys.Key(F(3)).Type("1");
  InBox("IN.BOX");
  EXPECT_TRUE(t.Shows(3, 1, "Error opening Scan Table."));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 1, 1, 2, kit::Black, kit::White))
      << t.Dump();  // the code's

  // The space bar leads back to the menu of the same box.
  t.keys.Key(F(3)).Type("1").Key(kSpace);
  InBox("IN.BOX");
  EXPECT_TRUE(t.Shows(5, 12, "CURRENT BOX: IN BOX"));
}

TEST_F(ScanTest, APrintedNormalScanBeginsWithThePreface) {
  Message("IN.BOX", "A", {"From:   Ann", "Subj:   hello"});
  SetTime("IN.BOX/A", 1999, 12, 31, 12, 0, 0);
  // A set clock makes the date and time of the preface predictable.
  t.clock.Set("03-04-1990", "11:22:33");
  t.keys.Key(F(4)).Type("1");
  InBox("IN.BOX");
  EXPECT_TRUE(t.Shows(5, 12, "CURRENT BOX: IN BOX"));  // no wait after printing
  std::vector<std::string> printed = Printed();
  ASSERT_GE(printed.size(), 10u);
  EXPECT_EQ(printed[0], std::string(60, '-'));
  EXPECT_EQ(printed[1], " NORMAL SCAN OF IN BOX");
  EXPECT_EQ(printed[2], " DATE: 03-04-1990" + std::string(25, ' ') + "TIME: 11:22:33");
  EXPECT_EQ(printed[2].find("TIME: "), 42u);  // column 43
  EXPECT_EQ(printed[3], std::string(60, '-'));
  EXPECT_EQ(printed[4], "");
  EXPECT_EQ(printed[5], "");
  EXPECT_EQ(printed[6], "");
  EXPECT_EQ(printed[7],
            "Scan #  From             Date      Subject                               Size");
  // On paper no blank stands between the 16 columns of the name and the date, so the row is 78
  // long where the screen's is 79. The size is 13 + 15 = 28 bytes.
  EXPECT_EQ(printed[8], " 1      Ann             12/31/99   hello" + std::string(25, ' ') +
                            std::string(9, ' ') + "28  ");
  EXPECT_EQ(printed[8].size(), 78u);
  EXPECT_EQ(printed[9], "\f");
}

TEST_F(ScanTest, APrintedFilenameScanHasItsOwnHeading) {
  t.WriteBytes("MAIL/IN.BOX/A", "");
  t.keys.Key(F(4)).Type("2");
  InBox("IN.BOX");
  std::vector<std::string> printed = Printed();
  ASSERT_GE(printed.size(), 10u);
  EXPECT_EQ(printed[1], " FILENAME SCAN OF IN BOX");
  EXPECT_EQ(printed[7], "SCAN #   FILE NAME             SIZE             DATE          TIME");
  // The name begins at column 10, after the nine columns of the number, as on the screen.
  EXPECT_EQ(printed[8].substr(0, 25), " 1       A" + std::string(15, ' '));
  EXPECT_EQ(printed[9], "\f");
}

TEST_F(ScanTest, WhilePrintingTheScreenShowsOnlyPrintingScanTable) {
  Messages("IN.BOX", 25);
  // The scan is called without the menu, so the test itself does what must come before a printed
  // table: it opens the printer, switches printing on and sets the title.
  boxer::OpenPrinter(state);
  state.scan.printingOn = true;
  state.scan.scanTitle = "FILENAME SCAN OF IN BOX";
  Scan("C:\\MAIL\\IN.BOX\\*.*", boxer::ScanKind::Filename);
  EXPECT_EQ(state.scan.entryCount, 25);
  EXPECT_TRUE(t.Shows(1, 1, "PRINTING SCAN TABLE "));
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(t.Row(row), std::string(80, ' ')) << t.Dump();
  // Closing comes before reading, so that no line is still held back from the file.
  state.printer->Close();
  EXPECT_EQ(Printed().size(), 26u);  // the heading and 25 rows, with no page breaks
}

TEST_F(ScanTest, EnterAtTheScanTypeChoicePrintsNothing) {
  Messages("IN.BOX", 2);
  // Enter chooses neither kind of scan, and the action menu comes back. Blank lines on the paper
  // are allowed, text is not.
  t.keys.Key(F(4)).Key(kEnter);
  InBox("IN.BOX");
  EXPECT_TRUE(t.Shows(5, 12, "CURRENT BOX: IN BOX"));
  for (const std::string& line : Printed()) EXPECT_EQ(line, "");
}

TEST_F(ScanTest, TheScanTypeChoiceIsDrawnOverTheMenu) {
  // F3 alone leaves the run waiting at the choice, with its frame on the screen.
  t.keys.Key(F(3));
  InBox("IN.BOX");
  EXPECT_TRUE(t.Shows(6, 10, "╔" + Repeat(20, "═") + "╗"));
  EXPECT_TRUE(t.Shows(7, 17, "SCAN TYPE"));
  EXPECT_TRUE(t.Shows(8, 10, "╠" + Repeat(20, "═") + "╣"));
  EXPECT_TRUE(t.Shows(9, 13, "1 = NORMAL SCAN"));
  EXPECT_TRUE(t.Shows(10, 13, "2 = FILENAME SCAN"));
  EXPECT_TRUE(t.Shows(11, 10, "╚" + Repeat(20, "═") + "╝"));
}

TEST_F(ScanTest, APrinterThatFailsDuringATableGivesTheBarePromptThenTheBoxMenu) {
  Messages("IN.BOX", 3);
  // On Linux this device can be opened but refuses each write for lack of space, so the failure
  // comes while the table is printed and not when the printer is opened.
  t.settings.printers[1] = "/dev/full";
  t.keys.Key(F(4)).Type("1");
  InBox("IN.BOX");
  EXPECT_TRUE(ScreenHolds("PRESS SPACE BAR TO CONTINUE.")) << t.Dump();
  EXPECT_FALSE(ScreenHolds("PRINTER")) << t.Dump();

  // After the failure the space bar leads to the box menu, one level above the action menu that a
  // finished table returns to.
  t.keys.Key(F(4)).Type("1").Key(kSpace);
  InBox("IN.BOX");
  EXPECT_TRUE(t.Shows(5, 12, "Electronic Filing System"));
}

TEST_F(ScanTest, TheBoxActionMenuShowsTheBoxAndItsKeys) {
  // MY.BOX has no directory here: the menu draws its title from the record and does not need the
  // box to exist.
  InBox("MY.BOX");
  EXPECT_TRUE(t.Shows(5, 12, "CURRENT BOX: MY BOX"));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 5, 12, 19, kit::Black, kit::White));
  EXPECT_EQ(t.display.Border(), kit::Red);
  EXPECT_TRUE(t.Shows(7, 19, "Help"));
  EXPECT_TRUE(t.Shows(7, 48, "Read Message(s)"));
  EXPECT_TRUE(t.Shows(10, 19, "Display Scan Table"));
  EXPECT_TRUE(t.Shows(10, 48, "Print Scan Table"));
  EXPECT_TRUE(t.Shows(13, 19, "Print a Message"));
  EXPECT_TRUE(t.Shows(13, 48, "Print all Messages"));
  EXPECT_TRUE(t.Shows(16, 48, "Return Previous Menu"));
  EXPECT_GT(t.screen.animationSteps, 0);  // the window grows

  t.keys.Key(F(10));
  InBox("MY.BOX");
  EXPECT_TRUE(t.Shows(5, 12, "Electronic Filing System"));
}

TEST_F(ScanTest, AMessageNumberOutOfRangeGivesNoMoreMessages) {
  Messages("IN.BOX", 2);
  // With two messages, 3 is past the end, 0 is before the start and X is no number; all three are
  // treated alike.
  for (const char* entry : {"3", "0", "X"}) {
    t.keys.Key(F(2)).Type(entry).Key(kEnter);
    InBox("IN.BOX");
    EXPECT_TRUE(t.Shows(1, 1, "No more messages.")) << entry << t.Dump();
  }
}

TEST_F(ScanTest, EnterOrEscAtTheMessageNumberStartsTheReaderAtTheFirstMessage) {
  Messages("IN.BOX", 2);
  // Leaving the prompt without an entry starts at the first message, unlike a typed 0, which finds
  // none.
  for (const std::string& key : {kEnter, kEsc}) {
    t.keys.Key(F(2)).Key(key);
    InBox("IN.BOX");
    EXPECT_EQ(state.reader.n, 1);
    EXPECT_TRUE(ScreenHolds("READING MSG01")) << t.Dump();
  }
  // F10 is the way out of the prompt: the reader is not started.
  t.keys.Key(F(2)).Key(F(10));
  InBox("IN.BOX");
  EXPECT_TRUE(t.Shows(5, 12, "CURRENT BOX: IN BOX"));
}

TEST_F(ScanTest, PrintAllMessagesPrintsEveryMessageOfTheBox) {
  Messages("IN.BOX", 3);
  t.keys.Key(F(6));
  InBox("IN.BOX");
  std::vector<std::string> printed = Printed();
  int subjects = 0;
  // Each comparison adds 1 or 0, so the sum is the number of subject lines on the paper, one for
  // each message.
  for (const std::string& line : printed) subjects += line.rfind("Subj:   subject", 0) == 0;
  EXPECT_EQ(subjects, 3);
  EXPECT_TRUE(t.Shows(5, 12, "CURRENT BOX: IN BOX"));
}

}  // namespace
}  // namespace boxer_tests
