#include "host/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Last: curses.h defines macros with common names.
#include <curses.h>

namespace host {
namespace {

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
const Input kTimeout = {ERR, 0};

// The characters of a byte string, each as one read.
std::vector<Input> Bytes(const std::string& bytes) {
  std::vector<Input> out;
  for (char c : bytes) out.push_back(Ch(static_cast<unsigned char>(c)));
  return out;
}

std::string Ext(int scan) {
  return std::string(1, '\0') + static_cast<char>(scan);
}
std::string F(int n) {
  return Ext(58 + n);
}

// Feeds the reads and lists what came out; Ctrl-C shows as "<INT>", a resize as "<RESIZE>".
std::vector<std::string> Decode(const std::vector<Input>& inputs) {
  KeyDecoder decoder;
  std::vector<std::string> out;
  for (const Input& in : inputs) {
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
      {"F11 is no key here", {Code(KEY_F(11))}, {}},
      {"shifted F1 is no key here", {Code(KEY_F(13))}, {}},
      {"home is no key here", {Code(KEY_HOME)}, {}},
      {"page up is no key here", {Code(KEY_PPAGE)}, {}},
  });
}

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
      {"euro sign has no byte", {Ch(0x20AC)}, {}},
      {"C1 control has no byte", {Ch(0x9B)}, {}},
      {"a timeout alone", {kTimeout}, {}},
  });
}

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

TEST(KeyDecoder, SequencesOfNoKeyAreDroppedWhole) {
  Check({
      {"F12", Bytes("\x1b[24~"), {}},
      {"page up", Bytes("\x1b[5~"), {}},
      {"insert", Bytes("\x1b[2~"), {}},
      {"home", Bytes("\x1b[H"), {}},
      {"focus in", Bytes("\x1b[I"), {}},
      {"mouse report", Bytes("\x1b[<0;12;5M"), {}},
      {"keypad digit", Bytes("\x1bOq"), {}},
      {"console F6 does not exist", Bytes("\x1b[[F"), {}},
      {"control-up", Bytes("\x1b[1;5A"), {}},
      {"shifted F1", Bytes("\x1b[1;2P"), {}},
      {"shifted F5", Bytes("\x1b[15;2~"), {}},
      {"control-delete", Bytes("\x1b[3;5~"), {}},
      {"private marker", Bytes("\x1b[?6~"), {}},
      {"overlong", Bytes("\x1b[" + std::string(100, '1') + "~"), {}},
      {"followed by a letter", Then(Bytes("\x1b[24~"), {Ch('a')}), {"a"}},
  });
}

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

TEST(KeyDecoder, PendingWhileAnEscSequenceIsOpen) {
  KeyDecoder decoder;
  EXPECT_FALSE(decoder.Pending());
  EXPECT_TRUE(decoder.Feed(OK, 27).empty());
  EXPECT_TRUE(decoder.Pending());
  EXPECT_TRUE(decoder.Feed(OK, '[').empty());
  EXPECT_TRUE(decoder.Pending());
  EXPECT_TRUE(decoder.Feed(OK, '6').empty());
  const std::vector<KeyEvent> pageDown = {{KeyEvent::Kind::Key, Ext(81)}};
  EXPECT_EQ(decoder.Feed(OK, '~'), pageDown);
  EXPECT_FALSE(decoder.Pending());
  EXPECT_TRUE(decoder.Feed(ERR, 0).empty());
  EXPECT_FALSE(decoder.Pending());
}

TEST(KeyDecoder, FallbackSequencesAgreeWithTheDecoder) {
  // Whether the terminal library or the decoder recognises a fallback sequence, it must give
  // the same key.
  for (const KeySequence& s : FallbackKeySequences()) {
    std::vector<std::string> viaCode = Decode({Code(s.code)});
    std::vector<std::string> viaBytes = Decode(Bytes(s.bytes));
    ASSERT_EQ(viaCode.size(), 1u) << "code for " << &s.bytes[1];
    EXPECT_EQ(viaBytes, viaCode) << &s.bytes[1];
  }
}

}  // namespace
}  // namespace host
