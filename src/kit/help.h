// The help viewer (topics of HELP.FIL by key) and the filing program's list pager.
#pragma once

#include <string_view>

#include "host/host.h"
#include "kit/program.h"

namespace kit {

inline constexpr const char* kHelpFileName = "HELP.FIL";

// Clears the screen and shows the topic of HELP.FIL in systemPath whose header line begins
// with the key, until Space (main program) or any key (filing program). Throws DosError when
// the file cannot be opened.
void ShowHelp(host::Host& host, Program program, std::string_view systemPath, std::string_view key);

// The state a list keeps for the pager: its top row and the lines shown since the last break.
struct ListPager {
  int topRow = 5;
  int linesShown = 0;
};

// "More..." on row 25 and a wait. Returns false on F10 (the caller closes its files and leaves
// the list); any other key clears from the top row to row 25, puts the cursor at the top row
// and resets the count, and returns true.
bool MorePrompt(host::Host& host, ListPager& pager);

}  // namespace kit
