// Everything the main program does from its start until the main menu is first drawn.
#pragma once

#include <string>
#include <string_view>

#include "wirepost/wirepost_state.h"

namespace wirepost {

// SystemPath as the programs use it: a path longer than a bare drive ends in "\".
std::string WithTrailingBackslash(std::string path);

// Receives COMMON.PAR, reads WPOST.PAR, runs the configuration check and chooses between the
// main menu (already signed on) and the sign-on.
Screen StartUp(WirepostState& state);

// The title screen and the password, then the version screen.
Screen Login(WirepostState& state);
void VersionScreen(WirepostState& state);

// The product's copyright line, 51 characters, shown at row 25 from column 16.
extern const std::string_view kCopyrightLine;

}  // namespace wirepost
