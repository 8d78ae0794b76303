/*
 * Copies a name character by character, so its length never changes.
 */
#include "mailstore/display_name.h"

namespace mailstore {

std::string DisplayName(std::string_view name) {
  std::string shown;
  for (char c : name) shown += c == '.' ? ' ' : c;
  return shown;
}

}  // namespace mailstore
