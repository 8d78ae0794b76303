// A masked entry for a secret longer than its field, such as a generated server password: every
// character typed is kept (case included), and the field shows one shade per character until it
// is full, then the shades and how many characters there are.
#pragma once

#include <string>

#include "host/host.h"
#include "kit/fields.h"

namespace config {

// What the field shows for a secret of `length` characters in `width` cells.
std::string SecretShown(std::size_t length, int width);

// Takes the keys as the suite's field editor does (Enter, Down, Right, Tab, Up, F1, F2, F3 and
// F10 end it, and it returns which; Backspace and Left take back a character, Del empties it),
// for up to maxLength characters 32 to 126.
kit::FieldExit EditSecretField(host::Host& host, int row, int col, int width, std::size_t maxLength,
                               std::string& text);

}  // namespace config
