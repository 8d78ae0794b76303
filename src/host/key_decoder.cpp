#include "host/key_decoder.h"

#include <curses.h>

#include "host/cp437.h"

namespace host {

namespace {

constexpr unsigned kEscChar = 27;
constexpr std::size_t kMaxSequence = 32;

KeyEvent Key(std::string text) {
  return {KeyEvent::Kind::Key, std::move(text)};
}
KeyEvent Extended(int scan) {
  return Key(std::string(1, '\0') + static_cast<char>(scan));
}
KeyEvent FunctionKey(int n) {
  return Extended(58 + n);
}  // F1 is 59

const KeyEvent kUp = Extended(72), kLeft = Extended(75), kRight = Extended(77),
               kDown = Extended(80), kPgDn = Extended(81), kDel = Extended(83),
               kAltS = Extended(31), kEsc = Key("\x1b"), kEnter = Key("\r");

std::vector<KeyEvent> One(KeyEvent event) {
  return {std::move(event)};
}

void Append(std::vector<KeyEvent>& out, std::vector<KeyEvent> more) {
  for (KeyEvent& e : more) out.push_back(std::move(e));
}

// Key codes wget_wch reports for the keys the suite knows; everything else is not a key.
std::vector<KeyEvent> CodeToKey(unsigned code) {
  int c = static_cast<int>(code);
  if (c >= KEY_F(1) && c <= KEY_F(10)) return One(FunctionKey(c - KEY_F0));
  switch (c) {
    case KEY_UP:
      return One(kUp);
    case KEY_DOWN:
      return One(kDown);
    case KEY_LEFT:
      return One(kLeft);
    case KEY_RIGHT:
      return One(kRight);
    case KEY_NPAGE:
      return One(kPgDn);
    case KEY_DC:
      return One(kDel);
    case KEY_BACKSPACE:
      return One(Key("\b"));
    case KEY_ENTER:
      return One(kEnter);
    case KEY_RESIZE:
      return One(KeyEvent{KeyEvent::Kind::Resize, ""});
    default:
      return {};
  }
}

// The final byte Esc O and Esc [ sequences alike end the cursor keys and F1-F4 with.
std::vector<KeyEvent> CursorOrPfKey(unsigned ch) {
  switch (ch) {
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return One(FunctionKey(static_cast<int>(ch - 'P') + 1));
    case 'A':
      return One(kUp);
    case 'B':
      return One(kDown);
    case 'C':
      return One(kRight);
    case 'D':
      return One(kLeft);
    default:
      return {};
  }
}

// The byte after Esc O (xterm's F1-F4, cursor keys in application mode, keypad Enter).
std::vector<KeyEvent> Ss3Key(unsigned ch) {
  if (ch == 'M') return One(kEnter);
  return CursorOrPfKey(ch);
}

// The byte after Esc [ [ (the Linux console's F1-F5).
std::vector<KeyEvent> LinuxFunctionKey(unsigned ch) {
  if (ch >= 'A' && ch <= 'E') return One(FunctionKey(static_cast<int>(ch - 'A') + 1));
  return {};
}

}  // namespace

std::vector<KeyEvent> KeyDecoder::Feed(int status, unsigned value) {
  if (status == KEY_CODE_YES) {
    std::vector<KeyEvent> out = Flush();
    Append(out, CodeToKey(value));
    return out;
  }
  if (status == OK) return Character(value);
  return Flush();  // timed out: whatever was started is complete as it is
}

std::vector<KeyEvent> KeyDecoder::Flush() {
  if (state_ == State::Idle) return {};
  std::vector<KeyEvent> out{kEsc};
  std::string rest = seq_;
  state_ = State::Idle;
  seq_.clear();
  for (char c : rest) Append(out, Character(static_cast<unsigned char>(c)));
  return out;
}

std::vector<KeyEvent> KeyDecoder::Character(unsigned ch) {
  switch (state_) {
    case State::Idle:
      return Plain(ch);
    case State::Esc:
      return AfterEsc(ch);
    case State::Csi:
      return InCsi(ch);
    case State::Ss3:
    case State::LinuxF: {
      // Both end with their next byte.
      const bool ss3 = state_ == State::Ss3;
      state_ = State::Idle;
      seq_.clear();
      return ss3 ? Ss3Key(ch) : LinuxFunctionKey(ch);
    }
  }
  return {};
}

std::vector<KeyEvent> KeyDecoder::Plain(unsigned ch) {
  switch (ch) {
    case kEscChar:
      state_ = State::Esc;
      return {};
    case 3:
      return One(KeyEvent{KeyEvent::Kind::Interrupt, ""});
    case '\r':
    case '\n':
      return One(kEnter);
    case 8:
    case 127:
      return One(Key("\b"));
    case 0:
      return {};  // a lone zero byte would read as the start of an extended key
    default:
      break;
  }
  std::optional<unsigned char> byte = UnicodeToCp437(static_cast<char32_t>(ch));
  if (!byte) return {};
  return One(Key(std::string(1, static_cast<char>(*byte))));
}

std::vector<KeyEvent> KeyDecoder::AfterEsc(unsigned ch) {
  state_ = State::Idle;
  if (ch == 's' || ch == 'S') return One(kAltS);
  if (ch >= '1' && ch <= '9') return One(FunctionKey(static_cast<int>(ch - '0')));
  if (ch == '0') return One(FunctionKey(10));
  if (ch == '[' || ch == 'O') {
    state_ = ch == '[' ? State::Csi : State::Ss3;
    seq_ = static_cast<char>(ch);
    return {};
  }
  // Esc stands alone; the character is a key of its own (a second Esc starts its own wait).
  std::vector<KeyEvent> out{kEsc};
  Append(out, Plain(ch));
  return out;
}

std::vector<KeyEvent> KeyDecoder::InCsi(unsigned ch) {
  if (ch == '[' && seq_ == "[") {
    state_ = State::LinuxF;
    seq_ += '[';
    return {};
  }
  if (ch >= 0x40 && ch <= 0x7E) return EndCsi(static_cast<char>(ch));
  if (ch >= 0x20 && ch <= 0x3F) {
    // A sequence too long to mean a key is kept short; its final byte drops it.
    if (seq_.size() < kMaxSequence) seq_ += static_cast<char>(ch);
    return {};
  }
  // Not part of a control sequence: what came before was typed as it is.
  std::vector<KeyEvent> out = Flush();
  Append(out, Plain(ch));
  return out;
}

std::vector<KeyEvent> KeyDecoder::EndCsi(char final) {
  const std::string params = seq_.substr(1);
  state_ = State::Idle;
  seq_.clear();
  // With a modifier (Shift, Ctrl, Alt: "\E[1;5A", "\E[15;2~") it is another key, one that the
  // PC keyboard gives a scan code of its own, so it is not taken for the plain key.
  if (params.find_first_not_of("0123456789") != std::string::npos) return {};
  if (final == '~') {
    int n = params.empty() ? 0 : std::stoi(params.substr(0, 4));
    if (n == 3) return One(kDel);
    if (n == 6) return One(kPgDn);
    if (n >= 11 && n <= 15) return One(FunctionKey(n - 10));
    if (n >= 17 && n <= 21) return One(FunctionKey(n - 11));
    return {};
  }
  if (!params.empty() && params != "1") return {};
  return CursorOrPfKey(static_cast<unsigned char>(final));
}

const std::vector<KeySequence>& FallbackKeySequences() {
  static const std::vector<KeySequence> sequences = {
      {"\033OP", KEY_F(1)},    {"\033OQ", KEY_F(2)},   {"\033OR", KEY_F(3)},
      {"\033OS", KEY_F(4)},    {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)},
      {"\033[13~", KEY_F(3)},  {"\033[14~", KEY_F(4)}, {"\033[15~", KEY_F(5)},
      {"\033[[A", KEY_F(1)},   {"\033[[B", KEY_F(2)},  {"\033[[C", KEY_F(3)},
      {"\033[[D", KEY_F(4)},   {"\033[[E", KEY_F(5)},  {"\033[17~", KEY_F(6)},
      {"\033[18~", KEY_F(7)},  {"\033[19~", KEY_F(8)}, {"\033[20~", KEY_F(9)},
      {"\033[21~", KEY_F(10)}, {"\033[A", KEY_UP},     {"\033[B", KEY_DOWN},
      {"\033[C", KEY_RIGHT},   {"\033[D", KEY_LEFT},   {"\033OA", KEY_UP},
      {"\033OB", KEY_DOWN},    {"\033OC", KEY_RIGHT},  {"\033OD", KEY_LEFT},
      {"\033[6~", KEY_NPAGE},  {"\033[3~", KEY_DC},    {"\033OM", KEY_ENTER},
  };
  return sequences;
}

void DefineFallbackKeys() {
  for (const KeySequence& s : FallbackKeySequences()) {
    // 0: unknown. A positive code means the terminal description already has it, and -1 that
    // it would clash with a longer sequence; both are left alone.
    if (key_defined(s.bytes) == 0) define_key(s.bytes, s.code);
  }
}

}  // namespace host
