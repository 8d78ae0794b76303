// The key decoder over raw terminal input: any bytes, any mix of characters, key codes and
// time-outs. Every key it gives is a key a PC keyboard gives: one byte, or a zero and one of
// its scan codes; or the one key of what the PC keyboard cannot type; and a time-out always
// completes whatever sequence was open.
#include <curses.h>

#include <set>
#include <string>

#include "fuzz_host.h"
#include "host/terminal/console.h"
#include "host/terminal/internal/key_decoder.h"

namespace {

// The scan codes of the PC keyboard's extended keys that a terminal can report.
const std::set<int> kScanCodes = [] {
  std::set<int> codes = {
      15,  31,                                                   // Shift+Tab, Alt+S
      71,  72,  73,  75,  77,  79,  80,  81,  82,  83,           // cursor and editing keys
      115, 116, 117, 118, 119, 132, 141, 145, 146, 147,          // with Ctrl
      151, 152, 153, 155, 157, 159, 160, 161, 162, 163};         // with Alt
  for (int code = 59; code <= 68; ++code) codes.insert(code);    // F1..F10
  for (int code = 84; code <= 113; ++code) codes.insert(code);   // with Shift, Ctrl, Alt
  for (int code = 133; code <= 140; ++code) codes.insert(code);  // F11, F12 and theirs
  return codes;
}();

void CheckEvents(const std::vector<host::KeyEvent>& events) {
  for (const host::KeyEvent& e : events) {
    if (e.kind != host::KeyEvent::Kind::Key) {
      FUZZ_CHECK(e.key.empty());
      continue;
    }
    FUZZ_CHECK(e.key.size() == 1 || e.key.size() == 2);
    if (e.key.size() == 2) {
      FUZZ_CHECK(e.key[0] == '\0');
      FUZZ_CHECK(kScanCodes.count(static_cast<unsigned char>(e.key[1])) == 1 ||
                 e.key == host::kUntypableKey);
    } else {
      FUZZ_CHECK(e.key[0] != '\0');  // a lone zero would start an extended key
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  host::KeyDecoder decoder;
  size_t i = 0;
  while (i < size) {
    const uint8_t b = data[i++];
    if (b == 0xFF && i < size) {
      // A key code as wget_wch reports it (KEY_MIN and up, the function keys among them).
      CheckEvents(decoder.Feed(KEY_CODE_YES, KEY_MIN + data[i++]));
    } else if (b == 0xFE) {
      CheckEvents(decoder.Feed(ERR, 0));
    } else if (b == 0xFD && i + 1 < size) {
      // A wide character beyond one byte, as a UTF-8 terminal delivers it.
      CheckEvents(decoder.Feed(OK, static_cast<unsigned>(data[i] << 8 | data[i + 1])));
      i += 2;
    } else {
      CheckEvents(decoder.Feed(OK, b));
    }
  }
  CheckEvents(decoder.Feed(ERR, 0));
  FUZZ_CHECK(!decoder.Pending());
  return 0;
}
