/*
 * Feeds made-up terminal reads to a KeyDecoder and checks the PC keys that come out. Each read is
 * a status and a value, as the wide-character input of curses delivers them, and small helpers
 * build lists of them from characters, key codes or byte strings. Most tests are tables of named
 * cases that Check runs through Decode, with a new decoder for each case. Within a case the
 * decoder keeps its state between reads, so an open Esc sequence or paste affects what the next
 * read means. The remaining tests call Feed themselves to look at single steps, or supply the
 * names of key codes.
 */
#include "host/terminal/internal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/terminal/console.h"

// Last: curses.h defines macros with common names.
#include <curses.h>

namespace host {
namespace {

// The status decides how the value is read: a character with OK, a curses key code with
// KEY_CODE_YES, nothing with ERR.
struct Input {
  int status;
  unsigned value;
};
Input Ch(unsigned c) {
  return {OK, c};
}
Input Code(int code) {
  return {KEY_CODE_YES, static_cast<unsigned>(code)};
}
// A read that ended without input. It is what settles an Esc still being held, so cases that stop
// in the middle of a sequence end with it.
const Input kTimeout = {ERR, 0};

// The characters of a byte string, each as one read.
std::vector<Input> Bytes(const std::string& bytes) {
  std::vector<Input> out;
  // Without the cast a byte above 127 could be a negative char and turn into a huge unsigned
  // value.
  for (char c : bytes) out.push_back(Ch(static_cast<unsigned char>(c)));
  return out;
}

// A key that has no character is two bytes, a zero and then the scan code. The zero is made by
// count because a string built from the literal "\0" would be empty. Codes above 127, such as 133,
// go through the same cast on both sides of a comparison.
std::string Ext(int scan) {
  return std::string(1, '\0') + static_cast<char>(scan);
}
// F1 is scan code 59 and F10 is 68. The formula holds for 1 to 10 only: F11 and F12 are 133 and
// 134 and are written with Ext.
std::string F(int n) {
  return Ext(58 + n);
}

// Feeds the reads and lists what came out; Ctrl-C shows as "<INT>", a resize as "<RESIZE>".
std::vector<std::string> Decode(const std::vector<Input>& inputs) {
  // One decoder serves the whole list and nothing is flushed at the end. A sequence still open
  // after the last read therefore leaves no trace in the result.
  KeyDecoder decoder;
  std::vector<std::string> out;
  for (const Input& in : inputs) {
    // One read can yield no event, while a sequence is open, or several, as when an Esc that was
    // held comes out together with the letter after it.
    for (const KeyEvent& e : decoder.Feed(in.status, in.value)) {
      switch (e.kind) {
        case KeyEvent::Kind::Key:
          out.push_back(e.key);
          break;
        case KeyEvent::Kind::Interrupt:
          out.push_back("<INT>");
          break;
        case KeyEvent::Kind::Resize:
          out.push_back("<RESIZE>");
          break;
      }
    }
  }
  return out;
}

// Joins two lists of reads, so that key codes, timeouts or wide characters can be put among plain
// bytes.
std::vector<Input> Then(std::vector<Input> a, const std::vector<Input>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Case {
  const char* name;
  std::vector<Input> inputs;
  std::vector<std::string> keys;
};

void Check(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(Decode(c.inputs), c.keys) << c.name;
}

TEST(KeyDecoder, KeyCodesOfTheTerminalLibrary) {
  std::vector<Case> cases;
  // F1 to F10 come from a loop because their codes run on without a gap, both in curses and in the
  // scan codes.
  for (int n = 1; n <= 10; ++n) cases.push_back({"function key", {Code(KEY_F(n))}, {F(n)}});
  Check(cases);
  Check({
      {"up", {Code(KEY_UP)}, {Ext(72)}},
      {"left", {Code(KEY_LEFT)}, {Ext(75)}},
      {"right", {Code(KEY_RIGHT)}, {Ext(77)}},
      {"down", {Code(KEY_DOWN)}, {Ext(80)}},
      {"page down", {Code(KEY_NPAGE)}, {Ext(81)}},
      {"delete", {Code(KEY_DC)}, {Ext(83)}},
      {"backspace", {Code(KEY_BACKSPACE)}, {"\b"}},
      {"keypad enter", {Code(KEY_ENTER)}, {"\r"}},
      {"resize", {Code(KEY_RESIZE)}, {"<RESIZE>"}},
  });
}

// Keys the screens have no use for still reach them, with the codes of the PC keyboard, so
// that they beep instead of vanishing.
TEST(KeyDecoder, OtherPcKeysGetTheirPcCodes) {
  // Curses numbers the function keys in blocks of twelve: plain, shift, control, control-shift,
  // alt. F13 is thus shifted F1, and F46 is 36 + 10, the tenth key with control and shift, which
  // comes out as control-F10, 103. A code that stands for no key gives no event at all.
  Check({
      {"home", {Code(KEY_HOME)}, {Ext(71)}},
      {"end", {Code(KEY_END)}, {Ext(79)}},
      {"page up", {Code(KEY_PPAGE)}, {Ext(73)}},
      {"insert", {Code(KEY_IC)}, {Ext(82)}},
      {"F11", {Code(KEY_F(11))}, {Ext(133)}},
      {"F12", {Code(KEY_F(12))}, {Ext(134)}},
      {"shift-tab", {Code(KEY_BTAB)}, {Ext(15)}},
      {"keypad home", {Code(KEY_A1)}, {Ext(71)}},
      {"keypad page down", {Code(KEY_C3)}, {Ext(81)}},
      {"shifted F1 (xterm's F13)", {Code(KEY_F(13))}, {Ext(84)}},
      {"shifted F12 (F24)", {Code(KEY_F(24))}, {Ext(136)}},
      {"control-F1 (F25)", {Code(KEY_F(25))}, {Ext(94)}},
      {"control-shift-F10 (F46) counts as control", {Code(KEY_F(46))}, {Ext(103)}},
      {"alt-F1 (F49)", {Code(KEY_F(49))}, {Ext(104)}},
      {"alt-F12 (F60)", {Code(KEY_F(60))}, {Ext(140)}},
      {"shifted left is left on a PC", {Code(KEY_SLEFT)}, {Ext(75)}},
      {"shifted delete is delete", {Code(KEY_SDC)}, {Ext(83)}},
      {"shifted home", {Code(KEY_SHOME)}, {Ext(71)}},
      {"a code with no key", {Code(KEY_MAX + 7)}, {}},
  });
  // The same keys as raw sequences. The number after the semicolon is one more than a sum of shift
  // 1, alt 2, control 4 and meta 8: 5 is control, 7 is alt with control and counts as alt, 10 is
  // meta with shift and counts as shift. Shift with a cursor key gives the plain key.
  Check({
      {"home", Bytes("\x1b[H"), {Ext(71)}},
      {"home, application mode", Bytes("\x1bOH"), {Ext(71)}},
      {"home, vt220", Bytes("\x1b[1~"), {Ext(71)}},
      {"home, rxvt", Bytes("\x1b[7~"), {Ext(71)}},
      {"end", Bytes("\x1b[F"), {Ext(79)}},
      {"end, application mode", Bytes("\x1bOF"), {Ext(79)}},
      {"end, vt220", Bytes("\x1b[4~"), {Ext(79)}},
      {"end, rxvt", Bytes("\x1b[8~"), {Ext(79)}},
      {"page up", Bytes("\x1b[5~"), {Ext(73)}},
      {"insert", Bytes("\x1b[2~"), {Ext(82)}},
      {"F11", Bytes("\x1b[23~"), {Ext(133)}},
      {"F12", Bytes("\x1b[24~"), {Ext(134)}},
      {"shift-tab", Bytes("\x1b[Z"), {Ext(15)}},
      {"control-up", Bytes("\x1b[1;5A"), {Ext(141)}},
      {"control-left", Bytes("\x1b[1;5D"), {Ext(115)}},
      {"alt-right", Bytes("\x1b[1;3C"), {Ext(157)}},
      {"control-alt-end counts as alt", Bytes("\x1b[1;7F"), {Ext(159)}},
      {"shifted up is up on a PC", Bytes("\x1b[1;2A"), {Ext(72)}},
      {"shifted F1", Bytes("\x1b[1;2P"), {Ext(84)}},
      {"shifted F5", Bytes("\x1b[15;2~"), {Ext(88)}},
      {"control-F10", Bytes("\x1b[21;5~"), {Ext(103)}},
      {"alt-F11", Bytes("\x1b[23;3~"), {Ext(139)}},
      {"control-delete", Bytes("\x1b[3;5~"), {Ext(147)}},
      {"control-page-up", Bytes("\x1b[5;5~"), {Ext(132)}},
      {"meta-shift-F1 (modifier 10) counts as shift", Bytes("\x1b[1;10P"), {Ext(84)}},
  });
}

// Curses names the modified keys of a terminal description itself (codes above KEY_MAX).
TEST(KeyDecoder, ModifiedKeysCursesNames) {
  // The digit at the end of a name is the same modifier number as in the sequences: kLFT5 is
  // control-left, 115, and kUP3 is alt-up, 152. With 2, for shift, the plain key comes out.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"kLFT5", Ext(115)}, {"kRIT5", Ext(116)}, {"kHOM5", Ext(119)}, {"kEND3", Ext(159)},
      {"kPRV5", Ext(132)}, {"kNXT5", Ext(118)}, {"kUP3", Ext(152)},  {"kDN5", Ext(145)},
      {"kIC3", Ext(162)},  {"kDC5", Ext(147)},  {"kLFT2", Ext(75)},  {"kcbt2", Ext(15)},
  };
  for (const auto& [name, key] : cases) {
    // The binding named in the capture: clang before 16 captures no binding.
    KeyDecoder decoder(
        [name = name](int code) { return code == KEY_MAX + 1 ? name : std::string("?"); });
    // Codes above KEY_MAX have no fixed meaning, so the decoder asks the function it was given for
    // the name. That function answers "?" for any other code, which would show a wrong code being
    // passed on.
    std::vector<KeyEvent> events = decoder.Feed(KEY_CODE_YES, KEY_MAX + 1);
    ASSERT_EQ(events.size(), 1u) << name;
    EXPECT_EQ(events[0].key, key) << name;
  }
  // A name is taken only when it is a known key followed by exactly one modifier digit. A missing
  // digit, extra digits, a letter after the digit, an unknown key or an empty name gives no event.
  for (const char* name : {"kpADD", "kb2", "kLFT", "kLFT555", "kLFT5x", "", "kFOO5"}) {
    KeyDecoder decoder([&](int) { return std::string(name); });
    EXPECT_TRUE(decoder.Feed(KEY_CODE_YES, KEY_MAX + 1).empty()) << name;
  }
}

// Characters come out as one byte of the PC character set: e acute, 0xE9, becomes 0x82, as in code
// page 437. One with no byte there becomes kUntypableKey and doesn't vanish. Line feed joins
// carriage return as Enter, and DEL joins control-H as backspace.
TEST(KeyDecoder, PlainCharacters) {
  Check({
      {"letter", {Ch('a')}, {"a"}},
      {"space", {Ch(' ')}, {" "}},
      {"digit", {Ch('7')}, {"7"}},
      {"tab", {Ch('\t')}, {"\t"}},
      {"carriage return", {Ch('\r')}, {"\r"}},
      {"line feed", {Ch('\n')}, {"\r"}},
      {"control-H", {Ch(8)}, {"\b"}},
      {"DEL", {Ch(127)}, {"\b"}},
      {"control-A stays a character", {Ch(1)}, {"\x01"}},
      {"zero byte is dropped", {Ch(0)}, {}},
      {"control-C", {Ch(3)}, {"<INT>"}},
      {"e acute", {Ch(0xE9)}, {"\x82"}},
      {"pound sign", {Ch(0xA3)}, {"\x9C"}},
      {"box corner", {Ch(0x2554)}, {"\xC9"}},
      {"euro sign has no byte", {Ch(0x20AC)}, {kUntypableKey}},
      {"a CJK character has no byte", {Ch(0x65E5)}, {kUntypableKey}},
      {"C1 control has no byte", {Ch(0x9B)}, {kUntypableKey}},
      // Decomposed text: the letter is typed, the accent that has no byte of its own is
      // refused (terminals send precomposed letters; no key waits for a mark that may follow).
      {"e then a combining acute", {Ch('e'), Ch(0x0301)}, {"e", kUntypableKey}},
      {"a timeout alone", {kTimeout}, {}},
  });
}

// An Esc is held until the next read shows what it begins. A digit makes a function key, with 0
// for F10, and s or S makes Alt+S. Anything here that continues no sequence releases the Esc first
// and then acts for itself. A timeout in between parts the two, so a later s is just a letter.
TEST(KeyDecoder, EscAndWhatFollowsIt) {
  Check({
      {"Esc alone", {Ch(27), kTimeout}, {"\x1b"}},
      {"Alt+s", {Ch(27), Ch('s')}, {Ext(31)}},
      {"Alt+S", {Ch(27), Ch('S')}, {Ext(31)}},
      {"Esc 1", {Ch(27), Ch('1')}, {F(1)}},
      {"Esc 5", {Ch(27), Ch('5')}, {F(5)}},
      {"Esc 9", {Ch(27), Ch('9')}, {F(9)}},
      {"Esc 0", {Ch(27), Ch('0')}, {F(10)}},
      {"Esc then a letter", {Ch(27), Ch('x')}, {"\x1b", "x"}},
      {"Esc then Enter", {Ch(27), Ch('\r')}, {"\x1b", "\r"}},
      {"Esc Esc", {Ch(27), Ch(27), kTimeout}, {"\x1b", "\x1b"}},
      {"Esc then a key code", {Ch(27), Code(KEY_F(2))}, {"\x1b", F(2)}},
      {"Esc then control-C", {Ch(27), Ch(3)}, {"\x1b", "<INT>"}},
      {"Esc then s later on", {Ch(27), kTimeout, Ch('s')}, {"\x1b", "s"}},
  });
}

// Terminals send the same key in different forms, and each must lead to one result. The numbered
// forms have gaps: F5 is 15 but F6 is 17, so the number can't be turned into a key by adding a
// constant. No timeout is needed here, because the last byte completes a sequence.
TEST(KeyDecoder, SequencesTheTerminalLibraryPassedOn) {
  Check({
      {"xterm F1", Bytes("\x1bOP"), {F(1)}},
      {"xterm F2", Bytes("\x1bOQ"), {F(2)}},
      {"xterm F3", Bytes("\x1bOR"), {F(3)}},
      {"xterm F4", Bytes("\x1bOS"), {F(4)}},
      {"rxvt F1", Bytes("\x1b[11~"), {F(1)}},
      {"rxvt F4", Bytes("\x1b[14~"), {F(4)}},
      {"F5", Bytes("\x1b[15~"), {F(5)}},
      {"F6", Bytes("\x1b[17~"), {F(6)}},
      {"F7", Bytes("\x1b[18~"), {F(7)}},
      {"F8", Bytes("\x1b[19~"), {F(8)}},
      {"F9", Bytes("\x1b[20~"), {F(9)}},
      {"F10", Bytes("\x1b[21~"), {F(10)}},
      {"F1 with a parameter", Bytes("\x1b[1P"), {F(1)}},
      {"console F1", Bytes("\x1b[[A"), {F(1)}},
      {"console F5", Bytes("\x1b[[E"), {F(5)}},
      {"page down", Bytes("\x1b[6~"), {Ext(81)}},
      {"delete", Bytes("\x1b[3~"), {Ext(83)}},
      {"up", Bytes("\x1b[A"), {Ext(72)}},
      {"down", Bytes("\x1b[B"), {Ext(80)}},
      {"right", Bytes("\x1b[C"), {Ext(77)}},
      {"left", Bytes("\x1b[D"), {Ext(75)}},
      {"application up", Bytes("\x1bOA"), {Ext(72)}},
      {"application left", Bytes("\x1bOD"), {Ext(75)}},
      {"up with a parameter", Bytes("\x1b[1A"), {Ext(72)}},
      {"keypad enter", Bytes("\x1bOM"), {"\r"}},
      {"two keys in a row", Bytes("\x1b[A\x1bOP"), {Ext(72), F(1)}},
      {"sequence then a letter", Bytes("\x1b[6~q"), {Ext(81), "q"}},
  });
}

// A sequence that is complete but stands for no key must not leak its bytes as typed text. The
// overlong case shows that the whole of it is swallowed up to its final byte, and the last case
// that the decoder is ready for the next character straight away.
TEST(KeyDecoder, SequencesOfNoKeyAreDroppedWhole) {
  Check({
      {"focus in", Bytes("\x1b[I"), {}},
      {"mouse report", Bytes("\x1b[<0;12;5M"), {}},
      {"keypad digit", Bytes("\x1bOq"), {}},
      {"console F6 does not exist", Bytes("\x1b[[F"), {}},
      {"keypad five", Bytes("\x1b[E"), {}},
      {"unnumbered key", Bytes("\x1b[9~"), {}},
      {"three parameters", Bytes("\x1b[1;5;2A"), {}},
      {"modifier missing", Bytes("\x1b[1;A"), {}},
      {"shift-tab with a parameter", Bytes("\x1b[1Z"), {}},
      {"private marker", Bytes("\x1b[?6~"), {}},
      {"overlong", Bytes("\x1b[" + std::string(100, '1') + "~"), {}},
      {"followed by a letter", Then(Bytes("\x1b[9~"), {Ch('a')}), {"a"}},
  });
}

// Unlike a complete unknown sequence, an unfinished one is given back byte by byte, since a person
// may have typed it. What broke it off then acts as usual: Enter and the key code come through as
// keys, and a second Esc starts a sequence of its own.
TEST(KeyDecoder, CutShortSequencesAreTypedAsTheyCame) {
  Check({
      {"Esc [ then nothing", Then(Bytes("\x1b["), {kTimeout}), {"\x1b", "["}},
      {"Esc O then nothing", Then(Bytes("\x1bO"), {kTimeout}), {"\x1b", "O"}},
      {"Esc [ 1 then Enter", Bytes("\x1b[1\r"), {"\x1b", "[", "1", "\r"}},
      {"Esc [ [ then nothing", Then(Bytes("\x1b[["), {kTimeout}), {"\x1b", "[", "["}},
      {"Esc [ then a key code", Then(Bytes("\x1b["), {Code(KEY_UP)}), {"\x1b", "[", Ext(72)}},
      {"Esc [ then Esc s", Bytes("\x1b[\x1bs"), {"\x1b", "[", Ext(31)}},
  });
}

// Text pasted between the bracketed-paste marks is characters only: its control characters
// are each refused instead of acting as Tab, Enter, Backspace, Esc or Ctrl-C.
TEST(KeyDecoder, PastedTextIsCharactersOnly) {
  // The two marks are sequences themselves, numbers 200 and 201. They switch the paste state and
  // give no event.
  const std::string kStart = "\x1b[200~", kEnd = "\x1b[201~";
  const std::string no = kUntypableKey;
  // Each control character is refused separately, so a carriage return with a line feed gives two
  // refusals. The "d" after \x03 is a literal of its own because "\x03d" would be read as one
  // longer hexadecimal escape. A key code ends the paste, so a lost end mark can't keep Enter
  // refused for good.
  Check({
      {"plain line", Bytes(kStart + "Ab" + kEnd), {"A", "b"}},
      {"accented letters",
       Then(Bytes(kStart), Then({Ch(0xFC), Ch(0xDF)}, Bytes(kEnd))),
       {"\x81", "\xE1"}},
      {"tab, line ends, backspace and control-C",
       Bytes(kStart + "a\tb\r\nc\x7f\x08\x03" + "d" + kEnd),
       {"a", no, "b", no, no, "c", no, no, no, "d"}},
      {"an Esc inside", Bytes(kStart + "a\x1bxb" + kEnd), {"a", no, "x", "b"}},
      {"a euro sign inside", Then(Bytes(kStart), Then({Ch(0x20AC)}, Bytes(kEnd))), {no}},
      {"keys after the paste act again", Bytes(kStart + "a" + kEnd + "\t\r"), {"a", "\t", "\r"}},
      {"marks alone", Bytes(kStart + kEnd), {}},
      {"an end mark alone is no key", Bytes(kEnd + "\t"), {"\t"}},
      {"a decoded key ends a paste whose end mark was lost",
       Then(Bytes(kStart + "a"), Then({Code(KEY_F(10))}, Bytes("\r"))),
       {"a", F(10), "\r"}},
  });
}

// Feed returns nothing both for input it drops and for a sequence still open. Pending tells the
// two apart, so a caller can know that a timeout still has something to settle.
TEST(KeyDecoder, PendingWhileAnEscSequenceIsOpen) {
  KeyDecoder decoder;
  EXPECT_FALSE(decoder.Pending());
  EXPECT_TRUE(decoder.Feed(OK, 27).empty());
  EXPECT_TRUE(decoder.Pending());
  EXPECT_TRUE(decoder.Feed(OK, '[').empty());
  EXPECT_TRUE(decoder.Pending());
  EXPECT_TRUE(decoder.Feed(OK, '6').empty());
  // The key comes out in one event with the final byte; the three reads before it gave nothing.
  const std::vector<KeyEvent> pageDown = {{KeyEvent::Kind::Key, Ext(81)}};
  EXPECT_EQ(decoder.Feed(OK, '~'), pageDown);
  EXPECT_FALSE(decoder.Pending());
  // With nothing held, a timeout has no effect, so it can be fed at any time between keys.
  EXPECT_TRUE(decoder.Feed(ERR, 0).empty());
  EXPECT_FALSE(decoder.Pending());
}

TEST(KeyDecoder, FallbackSequencesAgreeWithTheDecoder) {
  // Whether the terminal library or the decoder recognises a fallback sequence, it must give
  // the same key.
  for (const KeySequence& s : FallbackKeySequences()) {
    // Takes the route where the terminal library recognised the sequence and passed on a key code.
    std::vector<std::string> viaCode = Decode({Code(s.code)});
    // Takes the route where the bytes arrive one at a time. No timeout is added, so the sequence
    // must be complete in itself.
    std::vector<std::string> viaBytes = Decode(Bytes(s.bytes));
    // Both routes giving nothing would also compare equal, so the code must first be shown to
    // yield one key. The message starts at the second byte to keep the Esc out of the test output.
    ASSERT_EQ(viaCode.size(), 1u) << "code for " << &s.bytes[1];
    EXPECT_EQ(viaBytes, viaCode) << &s.bytes[1];
  }
}

}  // namespace
}  // namespace host
