/*
 * Makes IN.BOX read IN BOX by turning dots into spaces.
 */
#include "boxer/boxes/boxes.h"

namespace boxer {

std::string DisplayName(std::string_view name) {
  std::string shown;
  for (char c : name) shown += c == '.' ? ' ' : c;
  return shown;
}

}  // namespace boxer
