// The renumbering of a message name that is already taken in the target box.
#pragma once

#include <string>

namespace boxer {

// The name with its last three characters replaced by the number they give (digits read up
// to the first other character, none giving 0) plus one, as three digits; 999 is followed by
// 000.
std::string NextFilingName(const std::string& name);

}  // namespace boxer
