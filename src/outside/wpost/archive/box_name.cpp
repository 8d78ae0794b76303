/*
 * Checks and normalises a typed box name, giving its directory, or an empty string with the reason
 * in `why`.
 */
#include "outside/wpost/archive/box_name.h"

#include <cctype>

#include "mailstore/boxes.h"

namespace wpost {

std::string BoxDirectoryOf(std::string_view typed, std::string& why) {
  std::string name;
  for (char c : typed) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The extension goes before the length is checked, so "archive.box" counts as 7 characters and
  // passes, while ".box" alone is refused as empty.
  if (name.ends_with(mailstore::kBoxExtension))
    name.resize(name.size() - mailstore::kBoxExtension.size());
  if (name.empty() || name.size() > 8) {
    why = "a box name has 1 to 8 characters";
    return "";
  }
  for (char c : name) {
    if (!std::isdigit(static_cast<unsigned char>(c)) && !(c >= 'A' && c <= 'Z') &&
        std::string_view(":;<=>?@").find(c) == std::string_view::npos) {
      why = "a box name holds only letters, digits and : ; < = > ? @";
      return "";
    }
  }
  return mailstore::BoxDirectory(name);
}

}  // namespace wpost
