/*
 * Edits a secret in a form field that shows shades in place of the characters. EditSecretField
 * loops: it redraws the field through Show, waits for one key, then changes the caller's text or
 * returns which key ended the entry. Show asks SecretShown what to display and passes it just the
 * length, so the characters themselves are not drawn.
 */
#include "outside/config/secret_field.h"

#include <algorithm>

#include "kit/form_frame.h"
#include "kit/keys.h"
#include "kit/screen.h"

namespace config {

namespace {

constexpr char kShade = '\xB2';

void Show(host::Host& host, int row, int col, int width, const std::string& text) {
  const std::string shown = SecretShown(text.size(), width);
  kit::PaintField(host, row, col, width);
  kit::WriteTextAt(host, shown, row, col, kit::kFieldAttribute);
  host.display.SetColour(kit::Black, kit::White);
  // The cursor stands after the last shade, but stays on the last cell of a full field: 20 shown
  // in 20 cells gives col + 19.
  host.display.Locate(row, col + std::min(static_cast<int>(shown.size()), width - 1));
}

}  // namespace

std::string SecretShown(std::size_t length, int width) {
  const auto cells = static_cast<std::size_t>(width);
  if (length <= cells) return std::string(length, kShade);
  const std::string count = " " + std::to_string(length);
  // 25 characters in 20 cells give " 25" as the count, so 17 shades go before it. The width must
  // have room for the count, as the subtraction is unsigned.
  return std::string(cells - count.size(), kShade) + count;
}

// The caller's text is changed key by key, so the changes stay in it whichever key ends the entry,
// F10 included.
kit::FieldExit EditSecretField(host::Host& host, int row, int col, int width, std::size_t maxLength,
                               std::string& text) {
  host.display.ShowCursor(true);
  for (;;) {
    Show(host, row, col, width, text);
    const std::string key = kit::WaitForKey(host);
    if (kit::IsExtended(key)) {
      const int scan = kit::ScanCode(key);
      if (scan == kit::kScanDown || scan == kit::kScanRight) return kit::FieldExit::Next;
      if (scan == kit::kScanUp) return kit::FieldExit::Up;
      switch (kit::FunctionKeyNumber(key)) {
        case 1:
          return kit::FieldExit::F1;
        case 2:
          return kit::FieldExit::F2;
        case 3:
          return kit::FieldExit::F3;
        case 10:
          return kit::FieldExit::F10;
        default:
          break;
      }
      if (scan == kit::kScanDel) {
        text.clear();
      } else if (scan == kit::kScanLeft && !text.empty()) {
        text.pop_back();
      } else {
        host.Beep();
      }
      continue;
    }
    const auto c = static_cast<unsigned char>(key[0]);
    if (c == '\t') return kit::FieldExit::Tab;
    if (c == 13) return kit::FieldExit::Next;
    // Backspace on an empty text fails this test and, being below 32, the next one too, so it
    // beeps.
    if (c == 8 && !text.empty()) {
      text.pop_back();
    } else if (c >= 32 && c <= 126 && text.size() < maxLength) {
      text += static_cast<char>(c);
    } else {
      host.Beep();
    }
  }
}

}  // namespace config
