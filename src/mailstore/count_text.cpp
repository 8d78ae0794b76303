/*
 * Writes a number in decimal with commas between its groups of three digits.
 */
#include "mailstore/count_text.h"

namespace mailstore {

std::string WithThousands(unsigned long long n) {
  std::string digits = std::to_string(n);
  // Working from the right keeps the remaining positions valid: 1234567 gets commas at 4, then 1.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

}  // namespace mailstore
