// The two line editors: EditField for free text in a field of fixed width, ShortEntry for
// short codes of capitals and digits.
#pragma once

#include <string>

#include "host/host.h"
#include "kit/program.h"

namespace kit {

// The key that ended an EditField: Next for Enter, Down and Right, else the key itself.
// (The filing program's forms take F2 as the end of the form.) F4 only where the caller asks
// for it: the envelope forms' To and CC lines, where it opens the address list.
enum class FieldExit { Next, Tab, Up, F1, F2, F3, F4, F10 };

// Edits `text` at (row, col) (col 0 means 19), at most maxLength characters, and returns the
// key that ended it: Enter, Down, Right, Tab, Up, F1, F2, F3 or F10. In the filing program
// there is no masking, and trailing blanks are trimmed from a text of two or more characters.
// masked echoes character 178. Every character of the PC character set from 32 up is taken
// as typed (accented letters, line drawing, ...); a masked field (a password, which goes to a
// mail server and is stored scrambled as one byte a character) takes the ASCII ones only.
// Control characters, and keys the PC keyboard cannot give, beep. F4 ends the entry with
// endsOnF4 and beeps like any other key without it.
FieldExit EditField(host::Host& host, Program program, int row, int col, int maxLength, bool masked,
                    std::string& text, bool endsOnF4 = false);

// Takes a code of characters 48-90 (small letters made capitals) on the cursor's row at col
// (0 or above 79 means 26). Returns the code, "" on Esc, "F1" or "F10" for those keys.
std::string ShortEntry(host::Host& host, int col, int maxLength);

}  // namespace kit
