/*
 * Two line editors that read one key at a time, echo it, and keep a string in step with the
 * screen. EditField loops over EditFieldKey, whose Step result says whether to read on, show the
 * text again or stop, while `exit` carries the reason for stopping. ShortEntry has a loop of its
 * own with a narrower set of characters. Both rub out through EraseLast, which needs a non-empty
 * text and the cursor just behind its last character.
 */
#include "kit/fields.h"

#include <optional>

#include "kit/keys.h"
#include "kit/screen.h"

namespace kit {

namespace {

constexpr unsigned char kMaskChar = 178;

// Backspace at the end of the typed text: the cursor steps back over a blank.
void EraseLast(host::Host& host, std::string& text) {
  auto& d = host.display;
  d.Locate(d.CursorRow(), d.CursorCol() - 1);
  d.Print(" ");
  d.Locate(d.CursorRow(), d.CursorCol() - 1);
  text.pop_back();
}

// Stops at one character, so "AB  " becomes "AB" but a text of blanks alone keeps a single blank.
void TrimTrailingBlanks(std::string& text) {
  while (text.size() >= 2 && text.back() == ' ') text.pop_back();
}

}  // namespace

namespace {

// Wait reads the next key with the screen as it is, Restart first prints the text again from the
// field's start, and End leaves the loop.
enum class Step { Wait, Restart, End };

// The function keys that end an entry.
std::optional<FieldExit> FunctionKeyExit(int n, bool endsOnF4) {
  switch (n) {
    case 1:
      return FieldExit::F1;
    case 2:
      return FieldExit::F2;
    case 3:
      return FieldExit::F3;
    case 4:
      if (endsOnF4) return FieldExit::F4;
      return std::nullopt;
    case 10:
      return FieldExit::F10;
    default:
      return std::nullopt;
  }
}

// One key of EditField: acted on, refused with the beep, or ending the entry (with `exit`).
Step EditFieldKey(host::Host& host, int col, int maxLength, bool masked, bool endsOnF4,
                  std::string key, std::string& text, FieldExit& exit) {
  auto& d = host.display;
  if (IsChar(key, '\t')) {
    exit = FieldExit::Tab;
    return Step::End;
  }
  if (IsExtended(key)) {
    int scan = ScanCode(key);
    if (scan == kScanUp) {
      exit = FieldExit::Up;
      return Step::End;
    }
    // `exit` is left alone here and for Enter, so the caller gets the Next that EditField set at
    // the start.
    if (scan == kScanDown || scan == kScanRight) return Step::End;
    if (std::optional<FieldExit> keyExit = FunctionKeyExit(FunctionKeyNumber(key), endsOnF4)) {
      exit = *keyExit;
      return Step::End;
    }
    if (scan == kScanDel) {
      d.Locate(d.CursorRow(), col);
      // The whole width is blanked because the Restart that follows prints only the text, now
      // empty, and would leave the old characters standing.
      d.Print(std::string(maxLength, ' '));
      text.clear();
      return Step::Restart;
    }
    if (scan != kScanLeft) {
      host.Beep();
      return Step::Wait;
    }
    key = "\b";  // Left arrow deletes like Backspace
  }
  unsigned char c = static_cast<unsigned char>(key[0]);
  if (c == 13) return Step::End;
  if (c == 8) {
    if (text.empty())
      host.Beep();
    else
      EraseLast(host, text);
    return Step::Wait;
  }
  if (c < 32 || (c > 127 && masked)) {
    host.Beep();
    return Step::Wait;
  }
  if (static_cast<int>(text.size()) >= maxLength) {
    host.Beep();
    // Puts the cursor just behind the last character that fits, where EraseLast expects it.
    d.Locate(d.CursorRow(), col + maxLength);
    return Step::Wait;
  }
  d.Print(std::string(1, masked ? static_cast<char>(kMaskChar) : static_cast<char>(c)));
  text += static_cast<char>(c);
  return Step::Wait;
}

}  // namespace

FieldExit EditField(host::Host& host, Program program, int row, int col, int maxLength, bool masked,
                    std::string& text, bool endsOnF4) {
  auto& d = host.display;
  bool boxer = program == Program::Boxer;
  // Settled before the first drawing, since both the display of the text and the range of accepted
  // characters depend on it.
  if (boxer) masked = false;
  if (col == 0) col = 19;
  d.ShowCursor(true);
  FieldExit exit = FieldExit::Next;
  Step step = Step::Restart;
  while (step != Step::End) {
    if (step == Step::Restart) {
      // The field shows its text and the count starts at its length.
      d.Locate(row, col);
      d.Print(masked ? std::string(text.size(), static_cast<char>(kMaskChar)) : text);
    }
    step = EditFieldKey(host, col, maxLength, masked, endsOnF4, WaitForKey(host), text, exit);
  }
  if (boxer) TrimTrailingBlanks(text);
  return exit;
}

std::string ShortEntry(host::Host& host, int col, int maxLength) {
  auto& d = host.display;
  std::string text;
  if (col == 0 || col > 79) col = 26;
  int row = d.CursorRow();
  d.ShowCursor(true);
  d.Locate(row, col);
  d.Print(std::string(maxLength, ' '));
  d.Locate(row, col);
  for (;;) {
    std::string key = WaitForKey(host);
    if (IsChar(key, 27)) return "";
    if (IsExtended(key)) {
      int scan = ScanCode(key);
      if (scan == kScanLeft) {
        key = "\b";
      } else if (scan == ScanOfF(10)) {
        return "F10";
      } else if (scan == ScanOfF(1)) {
        return "F1";
      } else {
        host.Beep();
        continue;
      }
    }
    unsigned char c = static_cast<unsigned char>(key[0]);
    // Must come before the range check, which refuses codes from 91 up: 'q' is 113 and passes only
    // as 'Q', 81.
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    if (c >= 91 || (c >= 14 && c <= 47)) {
      host.Beep();
      continue;
    }
    // These control codes are dropped silently, unlike the refused characters above. What remains
    // is Enter, Backspace and codes 48 to 90.
    if (c <= 7 || (c >= 9 && c <= 12)) continue;
    if (c == 13) return text;
    if (c == 8) {
      if (text.empty())
        host.Beep();
      else
        EraseLast(host, text);
      continue;
    }
    if (static_cast<int>(text.size()) >= maxLength) {
      host.Beep();
      d.Locate(d.CursorRow(), col + maxLength);
      continue;
    }
    d.Print(std::string(1, static_cast<char>(c)));
    text += static_cast<char>(c);
  }
}

}  // namespace kit
