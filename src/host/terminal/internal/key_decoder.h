// Turns what the terminal library reports for each read (a character, a key code, or no key
// within the time-out) into key texts as ReadKey returns them: "" for nothing, one character,
// or "\0" followed by the scan code of an extended key.
//
// Every key of the PC keyboard that a terminal reports gets its PC code: the screens act on
// the few they know and beep at the others (Home, PgUp, F11, Shift+Tab, Ctrl+Left, ...).
//
// Esc starts a short wait for a following byte: Esc then "s" or "S" is Alt+S, Esc then 1..9, 0
// are F1..F10 (for terminals that keep F1 or F10 for themselves), Esc then nothing is Esc.
// Escape sequences the terminal library did not turn into a key code are parsed here; those
// that name no key of the PC keyboard are dropped whole, so they never arrive as stray characters.
//
// A character the PC character set lacks becomes kUntypableKey, which every screen refuses
// with its beep. Text pasted in bracketed-paste mode (between Esc [ 200 ~ and Esc [ 201 ~) is
// taken as characters only: its tabs, line ends and other control characters are each
// kUntypableKey too, never keys that move between fields or end a form.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace host {

struct KeyEvent {
  enum class Kind {
    Key,        // `key` holds the key text
    Interrupt,  // Ctrl-C: the user asks to end the program
    Resize,     // the terminal changed size
  };
  Kind kind = Kind::Key;
  std::string key;
  bool operator==(const KeyEvent&) const = default;
};

class KeyDecoder {
 public:
  // The name curses gives a key code of its own (above KEY_MAX), such as "kLFT5" for
  // Ctrl+Left; curses' keyname in the terminal, something else in a test.
  using NameOfCode = std::function<std::string(int code)>;
  explicit KeyDecoder(NameOfCode nameOf = {}) : nameOf_(std::move(nameOf)) {}

  // One result of wget_wch: status OK with a character, KEY_CODE_YES with a key code, or ERR
  // when the read timed out (value is then ignored). Returns the events it completes.
  std::vector<KeyEvent> Feed(int status, unsigned value);
  // Whether the decoder is waiting for the rest of an Esc sequence: the next read should then
  // time out after the short Esc delay instead of waiting for a key.
  bool Pending() const { return state_ != State::Idle; }

 private:
  enum class State { Idle, Esc, Csi, Ss3, LinuxF };
  std::vector<KeyEvent> Character(unsigned ch);
  std::vector<KeyEvent> Plain(unsigned ch);     // no sequence open
  std::vector<KeyEvent> AfterEsc(unsigned ch);  // the byte after a lone Esc
  std::vector<KeyEvent> InCsi(unsigned ch);     // a byte of Esc [ ...
  std::vector<KeyEvent> EndCsi(char final);
  // Gives up on a partial sequence: Esc and the bytes after it become ordinary keys.
  std::vector<KeyEvent> Flush();

  NameOfCode nameOf_;
  State state_ = State::Idle;
  std::string seq_;       // the bytes after Esc of a sequence in progress
  bool inPaste_ = false;  // between the terminal's marks of the start and end of pasted text
};

// Terminal sequences for the suite's keys that terminal descriptions often lack: xterm and
// tmux F1-F4 (\EOP..\EOS), rxvt F1-F5 (\E[11~..\E[15~), the Linux console's F1-F5
// (\E[[A..\E[[E), F6-F10 (\E[17~..\E[21~), the cursor keys in both modes, PgDn and Del.
struct KeySequence {
  const char* bytes;
  int code;  // the curses key code it means
};
const std::vector<KeySequence>& FallbackKeySequences();

// curses' name of a key code on the current curses screen ("" when it has none).
std::string CursesKeyName(int code);

// Teaches the current curses screen each fallback sequence that it does not know yet.
void DefineFallbackKeys();

}  // namespace host
