// A count as every screen, log and summary of the suite writes it: "10,050", a comma between
// groups of three digits.
#pragma once

#include <string>

namespace mailstore {

std::string WithThousands(unsigned long long n);

}  // namespace mailstore
