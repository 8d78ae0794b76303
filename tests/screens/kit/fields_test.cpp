/*
 * Feeds scripted keys to the two line editors and checks the text, the echo on the screen and the
 * number of beeps. EditField works on the caller's string in place and returns the kind of key
 * that ended the entry, so the text typed so far is there whichever key that was. ShortEntry
 * returns the text itself, or the name of a function key, and works on the row where the cursor
 * stands. The calls return only on an ending key, so each script has to contain one.
 */
#include "kit/fields.h"

#include <gtest/gtest.h>

#include "support/support.h"

namespace {

using host::keys::F;
using kit::FieldExit;
using testing_support::TestHost;
namespace keys = host::keys;

TEST(EditField, FullTimeFieldBeepsAndPutsTheCursorPastTheField) {
  TestHost t;
  std::string text = "10:30";
  // The text passed in is kept and typing goes on at its end. The field is full at five
  // characters, so 7 is refused with the one beep; Backspace then removes the last 0 and 5 takes
  // its place.
  t.keys.Type("7").Key(keys::kBackspace).Type("5").Key(keys::kEnter);
  EXPECT_EQ(kit::EditField(*t.host, kit::Program::Wirepost, 7, 37, 5, false, text),
            FieldExit::Next);
  EXPECT_EQ(t.screen.beeps, 1);
  EXPECT_EQ(text, "10:35");
  EXPECT_TRUE(t.Shows(7, 37, "10:35"));
}

TEST(EditField, TheRefusedCharacterLeavesTheCursorJustPastTheField) {
  TestHost t;
  std::string text = "12345";
  t.keys.Type("9").Key(keys::kEnter);
  kit::EditField(*t.host, kit::Program::Wirepost, 7, 37, 5, false, text);
  // The field covers columns 37 to 41, so 37 + 5 = 42 is the first column after it.
  EXPECT_EQ(t.display.CursorCol(), 42);
  EXPECT_EQ(text, "12345");
}

TEST(EditField, DelBlanksTheWholeWidthAndStartsAgain) {
  TestHost t;
  std::string text = "HELLO";
  // DEL drops the whole text, not one character, and the blanks after "AB" show that the rest of
  // HELLO was wiped from the screen.
  t.keys.Key(keys::kDel).Type("AB").Key(keys::kEnter);
  kit::EditField(*t.host, kit::Program::Wirepost, 5, 10, 8, false, text);
  EXPECT_EQ(text, "AB");
  EXPECT_TRUE(t.Shows(5, 10, "AB      "));
}

TEST(EditField, MaskedEchoShowsShadeCharactersAndReturnsTheText) {
  TestHost t;
  std::string text;
  // Left deletes as Backspace does: "se" becomes "s", and "cr" makes it "scr". Only the echo is
  // masked; the caller's string gets the real letters.
  t.keys.Type("se").Key(keys::kLeft).Type("cr").Key(keys::kEnter);
  kit::EditField(*t.host, kit::Program::Wirepost, 11, 41, 20, true, text);
  EXPECT_EQ(text, "scr");
  EXPECT_TRUE(t.Shows(11, 41, "▓▓▓ "));
}

TEST(EditField, TerminatingKeys) {
  struct Case {
    std::string key;
    kit::Program program;
    FieldExit exit;
  } cases[] = {
      {keys::kTab, kit::Program::Wirepost, FieldExit::Tab},
      {keys::kUp, kit::Program::Wirepost, FieldExit::Up},
      {keys::kDown, kit::Program::Wirepost, FieldExit::Next},
      {keys::kRight, kit::Program::Wirepost, FieldExit::Next},
      {keys::kEnter, kit::Program::Wirepost, FieldExit::Next},
      {F(1), kit::Program::Wirepost, FieldExit::F1},
      {F(2), kit::Program::Wirepost, FieldExit::F2},
      {F(2), kit::Program::Boxer, FieldExit::F2},
      {F(3), kit::Program::Boxer, FieldExit::F3},
      {F(10), kit::Program::Boxer, FieldExit::F10},
  };
  for (const auto& c : cases) {
    TestHost t;
    std::string text;
    // The one beep belongs to F5, which does not end the entry. The count would be 2 if the ending
    // key beeped as well.
    t.keys.Key(F(5)).Key(c.key);  // an unknown extended key beeps first
    EXPECT_EQ(kit::EditField(*t.host, c.program, 3, 0, 10, false, text), c.exit);
    EXPECT_EQ(t.screen.beeps, 1);
  }
}

// F4 ends an entry only where the form asks for it (the envelope forms' address lines);
// elsewhere it beeps as every other unknown key, and the text stays as typed.
TEST(EditField, F4EndsTheEntryOnlyWhereTheCallerTakesIt) {
  for (kit::Program program : {kit::Program::Wirepost, kit::Program::Boxer}) {
    TestHost t;
    std::string text;
    t.keys.Type("ab").Key(F(4)).Key(keys::kEnter);
    EXPECT_EQ(kit::EditField(*t.host, program, 3, 10, 10, false, text), FieldExit::Next);
    EXPECT_EQ(t.screen.beeps, 1);
    // The string still holds "ab" from the first entry, so the result is "abc". The beep count
    // stays at 1 because an accepted F4 is silent.
    t.keys.Type("c").Key(F(4));
    EXPECT_EQ(kit::EditField(*t.host, program, 3, 10, 10, false, text, true), FieldExit::F4);
    EXPECT_EQ(t.screen.beeps, 1);
    EXPECT_EQ(text, "abc");
  }
}

TEST(EditField, FilingProgramTrimsTrailingBlanksButKeepsALoneBlank) {
  struct Case {
    // Trimming stops before the text would become empty, so a single blank comes back as a blank.
    // It changes only the returned string: the screen still shows what was typed.
    std::string typed, result;
  } cases[] = {{"abc   ", "abc"}, {" ", " "}, {"a b ", "a b"}};
  for (const auto& c : cases) {
    TestHost t;
    std::string text;
    t.keys.Type(c.typed).Key(keys::kEnter);
    kit::EditField(*t.host, kit::Program::Boxer, 3, 10, 40, true, text);
    EXPECT_EQ(text, c.result);
    EXPECT_TRUE(t.Shows(3, 10, c.typed)) << "no masking in the filing program";
  }
}

TEST(EditField, BackspaceOnEmptyControlCharactersAndUntypableKeysBeep) {
  TestHost t;
  std::string text;
  // Three beeps, one for each refused key: Backspace with nothing to delete, a control character,
  // and a key that has no character in the PC set. None of them leaves anything in the text.
  t.keys.Key(keys::kBackspace).Key("\x01").Key(host::kUntypableKey).Type("x").Key(keys::kEnter);
  kit::EditField(*t.host, kit::Program::Wirepost, 3, 10, 4, false, text);
  EXPECT_EQ(t.screen.beeps, 3);
  EXPECT_EQ(text, "x");
  EXPECT_TRUE(t.Shows(3, 10, "x   "));
}

// Every character of the PC set from the blank up is typed as typed, in both programs'
// editors; a masked field (a password) takes ASCII only.
TEST(EditField, PcCharactersAreTypedAsTypedExceptInAMaskedField) {
  // Eight characters, of which only the last, ⌂, is within ASCII: its code is 127. A masked field
  // therefore keeps R and ⌂ and beeps for the other seven.
  const std::string letters = testing_support::PcText("éüßñçÇ╔⌂");
  struct Case {
    kit::Program program;
    bool masked;
    std::string text;
    int beeps;
  } cases[] = {
      {kit::Program::Wirepost, false, "R" + letters, 0},
      {kit::Program::Boxer, false, "R" + letters, 0},
      {kit::Program::Boxer, true, "R" + letters, 0},  // no masking in the filing program
      {kit::Program::Wirepost, true, "R\x7f", 7},     // 127 is the last ASCII character
  };
  for (const Case& c : cases) {
    TestHost t;
    std::string text;
    t.keys.Type("R" + letters).Key(keys::kEnter);
    kit::EditField(*t.host, c.program, 3, 10, 20, c.masked, text);
    EXPECT_EQ(text, c.text) << c.masked;
    EXPECT_EQ(t.screen.beeps, c.beeps) << c.masked;
  }
}

TEST(ShortEntry, ColumnZeroIsTwentySixAndSmallLettersBecomeCapitals) {
  TestHost t;
  // Locate supplies the row, since ShortEntry is given only a column and a width.
  t.display.Locate(25, 1);
  t.keys.Type("ab1").Key(keys::kEnter);
  EXPECT_EQ(kit::ShortEntry(*t.host, 0, 4), "AB1");
  EXPECT_TRUE(t.Shows(25, 26, "AB1 "));
}

TEST(ShortEntry, RefusedAndIgnoredKeys) {
  TestHost t;
  t.display.Locate(22, 1);
  // A blank and a hyphen beep; Tab does nothing; Left deletes.
  t.keys.Type("W -").Key(keys::kTab).Type("xy").Key(keys::kLeft).Key(keys::kEnter);
  EXPECT_EQ(kit::ShortEntry(*t.host, 37, 8), "WX");
  EXPECT_EQ(t.screen.beeps, 2);
}

TEST(ShortEntry, EscapeAndFunctionKeys) {
  struct Case {
    // Esc and the function keys throw away what was typed before them: A, B, Esc gives an empty
    // text, and 1 followed by F10 gives just "F10". With a width of 4 the fifth digit is dropped
    // and ENTER returns "1234".
    std::vector<std::string> keys;
    std::string result;
  } cases[] = {
      {{"A", "B", keys::kEsc}, ""},
      {{"1", F(10)}, "F10"},
      {{F(1)}, "F1"},
      {{"F", "1", keys::kEnter}, "F1"},  // typed F and 1 read like the F1 key
      {{"1", "2", "3", "4", "5", keys::kEnter}, "1234"},
  };
  for (const auto& c : cases) {
    TestHost t;
    t.display.Locate(25, 1);
    for (const auto& k : c.keys) t.keys.Key(k);
    EXPECT_EQ(kit::ShortEntry(*t.host, 31, 4), c.result);
  }
}

}  // namespace
