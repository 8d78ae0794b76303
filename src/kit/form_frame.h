// The frame of the full-screen forms (the envelope forms, the outside programs' forms): a title
// on row 1, a yellow double frame with its heading over the top edge, black on white field
// areas, and the key line on row 25.
#pragma once

#include <string>
#include <string_view>

#include "host/host.h"
#include "kit/screen.h"

namespace kit {

inline constexpr kit::Attribute kFieldAttribute{kit::Black, kit::White};

// Clears the screen and draws the frame from row 3 to `bottomRow`, columns 1 to 79.
void DrawFormFrame(host::Host& host, std::string_view title, std::string_view heading,
                   int bottomRow, std::string_view keyLine);

// A key line for row 25: `left`, blanks, and `right` ending in column 79 (a character in
// column 80 of the last row would scroll the screen).
std::string KeyLine(std::string_view left, std::string_view right);

// Blanks in black on white where a field is typed.
void PaintField(host::Host& host, int row, int col, int width);

}  // namespace kit
