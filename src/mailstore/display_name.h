// How a box or message name is shown in lists and headings.
#pragma once

#include <string>
#include <string_view>

namespace mailstore {

// Every "." becomes one blank (OTHER.BOX -> "OTHER BOX").
std::string DisplayName(std::string_view name);

}  // namespace mailstore
