// The address list of the envelope forms: narrowed as the user types, the chosen address put
// into the line where it fits, and the screen given back as it was.
#include "kit/address_list.h"

#include <gtest/gtest.h>

#include "support/support.h"

namespace {

namespace keys = host::keys;
using host::keys::F;
using kit::ListedAddress;
using testing_support::TestHost;

// The tests name entries by their index here. "alice" sits in the name and address of entry 0 but
// only in the address of entry 2, in capitals there, and entry 2 has no name at all. So one search
// word covers both fields and both cases.
const std::vector<ListedAddress> kBook = {
    {"Alice Green", "alice@example.org", true},
    {"Bob Stone", "bstone@example.com", true},
    {"", "carol@ALICE.example.net", true},
    {"Dave", "dave@example.org", true},
};

TEST(MatchingAddresses, HoldWhatIsTypedInTheNameOrTheAddressInAnyCase) {
  // `found` holds indexes into the book, in book order, not copies of the entries. An empty search
  // keeps all four, and "e G" matches only across the blank in "Alice Green", so a blank counts as
  // an ordinary character.
  struct Case {
    const char* typed;
    std::vector<size_t> found;
  } cases[] = {
      {"", {0, 1, 2, 3}}, {"alice", {0, 2}},  {"ALICE", {0, 2}},
      {"stone", {1}},     {".org", {0, 3}},   {"e G", {0}},
      {"zzz", {}},        {"bob stone", {1}}, {"example.com", {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(kit::MatchingAddresses(kBook, c.typed), c.found);
  }
}

TEST(FieldWithAddress, PutsTheAddressAfterACommaAndOnlyWhereItFits) {
  const ListedAddress alice{"Alice Green", "alice@example.org", true};
  struct Case {
    const char* what;
    std::string field;
    ListedAddress entry;
    size_t maxLength;
    std::optional<std::string> result;
  } cases[] = {
      {"empty line", "", alice, 68, "Alice Green <alice@example.org>"},
      {"after an address", "bob@x.org", alice, 68, "bob@x.org, Alice Green <alice@example.org>"},
      {"after a comma", "bob@x.org,", alice, 68, "bob@x.org, Alice Green <alice@example.org>"},
      {"after trailing blanks", "bob@x.org   ", alice, 68,
       "bob@x.org, Alice Green <alice@example.org>"},
      {"exactly the width", "", alice, 31, "Alice Green <alice@example.org>"},
      {"the name does not fit", "", alice, 30, "alice@example.org"},
      {"the address alone fits after text", "b@x", alice, 22, "b@x, alice@example.org"},
      {"nothing fits", "b@x", alice, 21, std::nullopt},
      {"a name with a comma is quoted",
       "",
       {"Stone, Bob", "b@x", true},
       68,
       "\"Stone, Bob\" <b@x>"},
      {"quotes in a quoted name",
       "",
       {"Bob \"The\" Dot.", "b@x", true},
       68,
       "\"Bob \\\"The\\\" Dot.\" <b@x>"},
      {"a name the PC set cannot show goes not", "", {"?? Li", "li@x.cn", false}, 68, "li@x.cn"},
      {"no name", "", {"", "carol@x", true}, 68, "carol@x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(kit::FieldWithAddress(c.field, c.entry, c.maxLength), c.result);
  }
}

TEST(ListedFromUtf8, ShowsNamesInThePcSetAndTakesOnlyAddressesItHoldsExactly) {
  auto jose = kit::ListedFromUtf8("José García", "jg@example.es");
  ASSERT_TRUE(jose);
  // The literal is split before the last "a" because a hex escape takes every hex digit that
  // follows it: "\xA1a" would be read as one number instead of í and then a.
  EXPECT_EQ(jose->name,
            "Jos\x82 Garc\xA1"
            "a");
  EXPECT_TRUE(jose->nameExact);
  auto li = kit::ListedFromUtf8("李 Li", "li@example.cn");
  ASSERT_TRUE(li);
  EXPECT_EQ(li->name, "? Li");
  EXPECT_FALSE(li->nameExact) << "shown, but it does not go into the envelope";
  // A name may be shown with "?" for a missing character, but an address changed that way would
  // reach someone else, so the whole entry is refused.
  EXPECT_FALSE(kit::ListedFromUtf8("X", "李@example.cn")) << "not the same address in the PC set";
}

// Each test starts with a form already on the screen and a known cursor and colour, so that both
// the open list and the restored form can be checked.
class PickAddress : public ::testing::Test {
 protected:
  PickAddress() {
    // A form behind the list, to be given back as it was.
    kit::PrintAt(*t.host, 5, 3, "To:", kit::BrightWhite, kit::Black);
    // The field is padded with blanks in its own colours, so a restore that brought back only the
    // characters would show up as wrong cell colours.
    kit::WriteTextAt(*t.host, "bob@x.org" + std::string(60, ' '), 5, 10,
                     kit::Attribute{kit::Black, kit::White});
    t.display.SetColour(kit::Black, kit::White);
    t.display.Locate(5, 19);
    t.display.ShowCursor(true);
    // This must come last in the constructor: it is the state that ExpectGivenBack compares with,
    // cursor and colours included.
    before = t.display;
  }

  std::optional<std::string> Pick(const std::vector<ListedAddress>& book,
                                  const std::string& field = "bob@x.org", size_t width = 68,
                                  const std::string& note = "") {
    return kit::PickAddress(*t.host, book, field, width, note);
  }

  // Runs the list until the keys run out, to look at it while it is open.
  void Open(const std::vector<ListedAddress>& book, const std::string& note = "") {
    // When no scripted key is left, the read throws out of PickAddress and the list stays on the
    // display, which is what the checks after Open look at. A list that closed by itself would not
    // throw and would fail here.
    EXPECT_THROW(Pick(book, "bob@x.org", 68, note), host::ScriptExhausted);
  }

  // Compares all 25 x 80 cells with the saved display, then the cursor and the background colour,
  // because the form goes on printing with those after the list closes.
  void ExpectGivenBack() {
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= 80; ++col)
        ASSERT_EQ(t.display.At(row, col), before.At(row, col)) << row << "," << col << t.Dump();
    EXPECT_EQ(t.display.CursorRow(), 5);
    EXPECT_EQ(t.display.CursorCol(), 19);
    EXPECT_TRUE(t.display.CursorVisible());
    EXPECT_EQ(t.display.Background(), kit::White);
  }

  TestHost t;
  host::Display before;
};

TEST_F(PickAddress, ShowsTheBookAsTheSuitesListsAreShown) {
  // No keys are scripted, so this is the first drawing. Names take 32 columns and addresses start
  // at column 33; an entry without a name keeps that column blank, as row 8 shows.
  Open(kBook);
  EXPECT_TRUE(t.Shows(1, 1, "ADDRESS BOOK"));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 1, 1, 12, kit::Yellow, kit::Black));
  EXPECT_TRUE(t.Shows(2, 1, testing_support::Repeat(79, "═")));
  EXPECT_TRUE(t.Shows(4, 1, "Name                            Address"));
  EXPECT_TRUE(t.Shows(6, 1, "Alice Green                     alice@example.org"));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 6, 1, 80, kit::Black, kit::White))
      << "the chosen row";
  EXPECT_TRUE(t.Shows(8, 1, "                                carol@ALICE.example.net"));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 7, 1, 80, kit::BrightWhite, kit::Black));
  EXPECT_TRUE(t.Shows(25, 1, "[ENTER] TAKE IT"));
  EXPECT_TRUE(t.Shows(25, 69, "[F10] BACK"));
  // Row 23 is kept for the note and for the message about an address that does not fit; with
  // neither it stays blank.
  EXPECT_TRUE(t.Row(23).find_first_not_of(' ') == std::string::npos);
}

TEST_F(PickAddress, TypingNarrowsTheListAndBackspaceWidensItAgain) {
  t.keys.Type("ALI");
  Open(kBook);
  EXPECT_TRUE(t.Shows(3, 1, "Find: ALI"));
  EXPECT_TRUE(t.Shows(6, 1, "Alice Green"));
  EXPECT_TRUE(t.Shows(7, 33, "carol@ALICE.example.net"));
  EXPECT_TRUE(t.Row(8).find_first_not_of(' ') == std::string::npos) << t.Dump();

  // The second Open begins with an empty search: "ALI" from the first is gone. "Greex" matches
  // nothing, and Backspace brings Alice back. The blank in "Gree " shows that the x was also wiped
  // from the screen.
  t.keys.Type("Greex").Key(keys::kBackspace);
  Open(kBook);
  EXPECT_TRUE(t.Shows(3, 7, "Gree "));
  EXPECT_TRUE(t.Shows(6, 1, "Alice Green"));
  EXPECT_TRUE(t.Row(7).find_first_not_of(' ') == std::string::npos) << t.Dump();

  t.keys.Type("zz");
  Open(kBook);
  EXPECT_TRUE(t.Shows(6, 1, "No address holds what you typed."));
}

TEST_F(PickAddress, EnterPutsTheChosenAddressIntoTheLineAndGivesTheScreenBack) {
  // All four entries remain after "o", the choice starts on the first of them, and one DOWN moves
  // it to Bob.
  t.keys.Type("o").Key(keys::kDown).Key(keys::kEnter);  // Alice, Bob, carol, Dave hold "o"
  EXPECT_EQ(Pick(kBook), "bob@x.org, Bob Stone <bstone@example.com>");
  ExpectGivenBack();
  EXPECT_EQ(t.screen.beeps, 0);
}

TEST_F(PickAddress, F10AndEscLeaveTheLineAsItWas) {
  // Both keys are pressed after typing and moving, so a choice already made must not leak into the
  // result; nullopt tells the caller to keep its line.
  for (const std::string& key : {F(10), keys::kEsc}) {
    t.keys.Type("al").Key(keys::kDown).Key(key);
    EXPECT_EQ(Pick(kBook), std::nullopt);
    ExpectGivenBack();
  }
}

TEST_F(PickAddress, AnAddressThatDoesNotFitBeepsAndTheListStaysOpen) {
  // The text before the address takes 9 + 2 = 11 columns. Alice's bare address makes 11 + 17 = 28,
  // one too many for 27, so the first ENTER beeps and the choice stays on her. Three DOWNs reach
  // Dave, whose bare address makes 11 + 16 = 27.
  t.keys.Key(keys::kEnter).Key(keys::kDown).Key(keys::kDown).Key(keys::kDown).Key(keys::kEnter);
  EXPECT_EQ(Pick(kBook, "bob@x.org", 27), "bob@x.org, dave@example.org")
      << "Alice fits neither way in 27; Dave's address alone does";
  EXPECT_EQ(t.screen.beeps, 1);

  t.keys.Key(keys::kEnter);
  // Here 60 + 2 + 17 = 79 is over 68. The exception shows that the list was still waiting for a
  // key after the refused ENTER.
  EXPECT_THROW(Pick(kBook, std::string(60, 'x'), 68), host::ScriptExhausted);
  EXPECT_TRUE(t.Shows(23, 1, "That address does not fit on this line"));
}

TEST_F(PickAddress, UpDownAndThePageKeysChooseWithinTheList) {
  std::vector<ListedAddress> many;
  for (int i = 1; i <= 40; ++i) many.push_back({"", "a" + std::to_string(i) + "@x", true});
  t.keys.Key(keys::kUp);  // at the top already
  // A page is 16 entries, the height of the list from row 6 to row 21: 1, 17, 33, then 34 with
  // DOWN and 18 with PgUp. The single beep counted below comes from UP on the first entry.
  t.keys.Key(keys::kPgDn).Key(keys::kPgDn).Key(keys::kDown);
  t.keys.Key(keys::kPgUp).Key(keys::kEnter);
  EXPECT_EQ(Pick(many, ""), "a18@x") << "1 + 16 + 16 + 1 - 16";
  EXPECT_EQ(t.screen.beeps, 1);

  // The third PgDn would go from 33 to 49 and stops on 40 without a beep; only the DOWN after it
  // is refused. The list has then scrolled just far enough for a40 to stand on its last row, so
  // row 6 holds 40 - 15 = a25.
  t.keys.Key(keys::kPgDn).Key(keys::kPgDn).Key(keys::kPgDn).Key(keys::kDown);
  Open(many);
  EXPECT_EQ(t.screen.beeps, 2) << "DOWN on the last beeps";
  EXPECT_TRUE(t.Shows(21, 1, "                                a40@x"));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 21, 1, 80, kit::Black, kit::White));
  EXPECT_TRUE(t.Shows(6, 33, "a25@x"));
}

TEST_F(PickAddress, AnEmptyBookSaysSoAndEnterBeeps) {
  // With nothing to choose, ENTER beeps and the list stays open, so F10 is needed to leave it.
  t.keys.Key(keys::kEnter).Key(F(10));
  EXPECT_EQ(Pick({}, "", 68, "The alias file cannot be read: permission denied."), std::nullopt);
  EXPECT_EQ(t.screen.beeps, 1);
  Open({}, "The alias file cannot be read: permission denied.");
  EXPECT_TRUE(t.Shows(6, 1, "The address book is empty."));
  EXPECT_TRUE(t.Shows(23, 1, "The alias file cannot be read: permission denied."));
}

}  // namespace
