#include "host/terminal/internal/key_decoder.h"

#include <curses.h>

#include <algorithm>
#include <utility>

#include "host/terminal/console.h"
#include "host/text/cp437.h"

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

const KeyEvent kEsc = Key("\x1b"), kEnter = Key("\r"), kAltS = Extended(31),
               kShiftTab = Extended(15), kUntypable = Key(kUntypableKey);

// The numbers of the sequences a terminal in bracketed-paste mode puts around pasted text.
constexpr int kPasteStart = 200, kPasteEnd = 201;

// The scan codes the PC keyboard gives a key alone and with Shift, Ctrl or Alt held. Shift
// leaves the cursor and editing keys as they are.
struct PcKey {
  int plain, shift, ctrl, alt;
};
constexpr PcKey kHome{71, 71, 119, 151}, kUp{72, 72, 141, 152}, kPgUp{73, 73, 132, 153},
    kLeft{75, 75, 115, 155}, kRight{77, 77, 116, 157}, kEnd{79, 79, 117, 159},
    kDown{80, 80, 145, 160}, kPgDn{81, 81, 118, 161}, kIns{82, 82, 146, 162},
    kDel{83, 83, 147, 163};

// F1..F12.
PcKey FunctionKey(int n) {
  if (n == 11) return {133, 135, 137, 139};
  if (n == 12) return {134, 136, 138, 140};
  return {58 + n, 83 + n, 93 + n, 103 + n};
}

// Modifiers as xterm numbers them in its sequences ("\E[1;5D" is Ctrl+Left): one more than
// the sum of 1 (Shift), 2 (Alt) and 4 (Ctrl). When several are held, Alt counts before Ctrl
// and Ctrl before Shift.
constexpr int kShiftBit = 1, kAltBit = 2, kCtrlBit = 4;
KeyEvent Pressed(const PcKey& key, int modifier = 1) {
  const int held = modifier > 1 ? (modifier - 1) & 7 : 0;
  if (held & kAltBit) return Extended(key.alt);
  if (held & kCtrlBit) return Extended(key.ctrl);
  if (held & kShiftBit) return Extended(key.shift);
  return Extended(key.plain);
}

std::vector<KeyEvent> One(KeyEvent event) {
  return {std::move(event)};
}

void Append(std::vector<KeyEvent>& out, std::vector<KeyEvent> more) {
  for (KeyEvent& e : more) out.push_back(std::move(e));
}

// Curses reports F13 and up for function keys with modifiers; terminal descriptions number
// them as xterm does, twelve to each combination.
KeyEvent CursesFunctionKey(int n) {
  static constexpr int kHeld[] = {0,       kShiftBit,          kCtrlBit, kCtrlBit | kShiftBit,
                                  kAltBit, kAltBit | kShiftBit};
  const int group = std::min((n - 1) / 12, 5);
  return Pressed(FunctionKey((n - 1) % 12 + 1), kHeld[group] + 1);
}

// The keys a terminal description names by capability and modifier ("kLFT5" is Ctrl+Left),
// to which curses gives codes of its own above KEY_MAX.
std::vector<KeyEvent> NamedKey(const std::string& name) {
  static const std::pair<const char*, PcKey> kNames[] = {
      {"kDC", kDel},   {"kDN", kDown},  {"kEND", kEnd},  {"kHOM", kHome},  {"kIC", kIns},
      {"kLFT", kLeft}, {"kNXT", kPgDn}, {"kPRV", kPgUp}, {"kRIT", kRight}, {"kUP", kUp},
  };
  const size_t digits = name.find_first_of("0123456789");
  if (digits == std::string::npos || digits + 2 < name.size() ||
      name.find_first_not_of("0123456789", digits) != std::string::npos)
    return {};
  const std::string base = name.substr(0, digits);
  const int modifier = std::stoi(name.substr(digits));
  if (base == "kcbt") return One(kShiftTab);  // the Linux console's "\E[Z" is "kcbt2"
  for (const auto& [capability, key] : kNames)
    if (base == capability) return One(Pressed(key, modifier));
  return {};
}

// Key codes wget_wch reports; those of no key the PC keyboard has are dropped.
std::vector<KeyEvent> CodeToKey(unsigned code, const KeyDecoder::NameOfCode& nameOf) {
  int c = static_cast<int>(code);
  if (c >= KEY_F(1) && c <= KEY_F(64)) return One(CursesFunctionKey(c - KEY_F0));
  switch (c) {
    case KEY_UP:
      return One(Pressed(kUp));
    case KEY_DOWN:
      return One(Pressed(kDown));
    case KEY_LEFT:
      return One(Pressed(kLeft));
    case KEY_RIGHT:
      return One(Pressed(kRight));
    case KEY_HOME:
    case KEY_A1:  // the keypad's corners, as with Num Lock off
    case KEY_FIND:
      return One(Pressed(kHome));
    case KEY_END:
    case KEY_C1:
    case KEY_SELECT:
      return One(Pressed(kEnd));
    case KEY_PPAGE:
    case KEY_A3:
      return One(Pressed(kPgUp));
    case KEY_NPAGE:
    case KEY_C3:
      return One(Pressed(kPgDn));
    case KEY_IC:
      return One(Pressed(kIns));
    case KEY_DC:
      return One(Pressed(kDel));
    case KEY_SR:
      return One(Pressed(kUp, 2));
    case KEY_SF:
      return One(Pressed(kDown, 2));
    case KEY_SLEFT:
      return One(Pressed(kLeft, 2));
    case KEY_SRIGHT:
      return One(Pressed(kRight, 2));
    case KEY_SHOME:
      return One(Pressed(kHome, 2));
    case KEY_SEND:
      return One(Pressed(kEnd, 2));
    case KEY_SPREVIOUS:
      return One(Pressed(kPgUp, 2));
    case KEY_SNEXT:
      return One(Pressed(kPgDn, 2));
    case KEY_SIC:
      return One(Pressed(kIns, 2));
    case KEY_SDC:
      return One(Pressed(kDel, 2));
    case KEY_BTAB:
      return One(kShiftTab);
    case KEY_BACKSPACE:
      return One(Key("\b"));
    case KEY_ENTER:
      return One(kEnter);
    case KEY_RESIZE:
      return One(KeyEvent{KeyEvent::Kind::Resize, ""});
    default:
      return c > KEY_MAX && nameOf ? NamedKey(nameOf(c)) : std::vector<KeyEvent>{};
  }
}

// The final byte that Esc O and Esc [ sequences alike end the cursor keys, Home, End and F1-F4
// with.
std::vector<KeyEvent> CursorOrPfKey(unsigned ch, int modifier = 1) {
  switch (ch) {
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return One(Pressed(FunctionKey(static_cast<int>(ch - 'P') + 1), modifier));
    case 'A':
      return One(Pressed(kUp, modifier));
    case 'B':
      return One(Pressed(kDown, modifier));
    case 'C':
      return One(Pressed(kRight, modifier));
    case 'D':
      return One(Pressed(kLeft, modifier));
    case 'H':
      return One(Pressed(kHome, modifier));
    case 'F':
      return One(Pressed(kEnd, modifier));
    default:
      return {};
  }
}

// The number of an Esc [ n ~ sequence: editing keys (vt220 and rxvt numbering) and F1-F12.
std::vector<KeyEvent> TildeKey(int n, int modifier) {
  switch (n) {
    case 1:
    case 7:
      return One(Pressed(kHome, modifier));
    case 2:
      return One(Pressed(kIns, modifier));
    case 3:
      return One(Pressed(kDel, modifier));
    case 4:
    case 8:
      return One(Pressed(kEnd, modifier));
    case 5:
      return One(Pressed(kPgUp, modifier));
    case 6:
      return One(Pressed(kPgDn, modifier));
    default:
      break;
  }
  if (n >= 11 && n <= 15) return One(Pressed(FunctionKey(n - 10), modifier));
  if (n >= 17 && n <= 21) return One(Pressed(FunctionKey(n - 11), modifier));
  if (n == 23 || n == 24) return One(Pressed(FunctionKey(n - 12), modifier));
  return {};
}

// The byte after Esc O (xterm's F1-F4, cursor keys in application mode, keypad Enter).
std::vector<KeyEvent> Ss3Key(unsigned ch) {
  if (ch == 'M') return One(kEnter);
  return CursorOrPfKey(ch);
}

// The byte after Esc [ [ (the Linux console's F1-F5).
std::vector<KeyEvent> LinuxFunctionKey(unsigned ch) {
  if (ch >= 'A' && ch <= 'E') return One(Pressed(FunctionKey(static_cast<int>(ch - 'A') + 1)));
  return {};
}

}  // namespace

std::vector<KeyEvent> KeyDecoder::Feed(int status, unsigned value) {
  if (status == KEY_CODE_YES) {
    std::vector<KeyEvent> out = Flush();
    // A key the terminal library decoded was pressed, not pasted: a paste whose end mark was
    // lost ends here, so that Enter and the function keys act again.
    inPaste_ = false;
    Append(out, CodeToKey(value, nameOf_));
    return out;
  }
  if (status == OK) return Character(value);
  return Flush();  // timed out: whatever was started is complete as it is
}

std::vector<KeyEvent> KeyDecoder::Flush() {
  if (state_ == State::Idle) return {};
  std::vector<KeyEvent> out{inPaste_ ? kUntypable : kEsc};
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
  // Pasted text is taken as characters only: a tab, line end or other control character in
  // it would act as a key (move to the next field, end the form).
  if (inPaste_ && ch != kEscChar && (ch < 32 || ch == 127)) return One(kUntypable);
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
  if (!byte) return One(kUntypable);
  return One(Key(std::string(1, static_cast<char>(*byte))));
}

std::vector<KeyEvent> KeyDecoder::AfterEsc(unsigned ch) {
  state_ = State::Idle;
  if (ch == 's' || ch == 'S') return One(kAltS);
  if (ch >= '1' && ch <= '9') return One(Pressed(FunctionKey(static_cast<int>(ch - '0'))));
  if (ch == '0') return One(Pressed(FunctionKey(10)));
  if (ch == '[' || ch == 'O') {
    state_ = ch == '[' ? State::Csi : State::Ss3;
    seq_ = static_cast<char>(ch);
    return {};
  }
  // Esc stands alone; the character is a key of its own (a second Esc starts its own wait).
  std::vector<KeyEvent> out{inPaste_ ? kUntypable : kEsc};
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
  // "n" or "n;m": a key number and xterm's modifier. Anything else (a private marker, more
  // parameters) is not a key.
  const size_t semicolon = params.find(';');
  const std::string number = params.substr(0, semicolon);
  const std::string modifier = semicolon == std::string::npos ? "" : params.substr(semicolon + 1);
  auto digitsOnly = [](const std::string& text) {
    return text.find_first_not_of("0123456789") == std::string::npos;
  };
  if (!digitsOnly(number) || !digitsOnly(modifier) || number.size() > 4 || modifier.size() > 2 ||
      (semicolon != std::string::npos && modifier.empty()))
    return {};
  const int mod = modifier.empty() ? 1 : std::stoi(modifier);
  if (final == '~' && semicolon == std::string::npos && !number.empty() &&
      (std::stoi(number) == kPasteStart || std::stoi(number) == kPasteEnd)) {
    inPaste_ = std::stoi(number) == kPasteStart;
    return {};
  }
  if (final == '~')
    return number.empty() ? std::vector<KeyEvent>{} : TildeKey(std::stoi(number), mod);
  if (final == 'Z') return params.empty() ? One(kShiftTab) : std::vector<KeyEvent>{};
  if (!number.empty() && number != "1") return {};
  return CursorOrPfKey(static_cast<unsigned char>(final), mod);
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

std::string CursesKeyName(int code) {
  const char* name = keyname(code);
  return name ? name : "";
}

void DefineFallbackKeys() {
  for (const KeySequence& s : FallbackKeySequences()) {
    // 0: unknown. A positive code means the terminal description already has it, and -1 that
    // it would clash with a longer sequence; both are left alone.
    if (key_defined(s.bytes) == 0) define_key(s.bytes, s.code);
  }
}

}  // namespace host
