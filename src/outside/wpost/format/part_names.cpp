#include "outside/wpost/format/part_names.h"

#include "mailstore/safe_names.h"

namespace wpost {

// The mail store makes the names of every file it keeps for attachments, received or attached.
std::string SafePartName(std::string_view original, std::string_view fallback,
                         const std::set<std::string>& taken) {
  return mailstore::SafeFileName(original, fallback, taken);
}

std::string ExtensionFor(std::string_view mimeType) {
  return mailstore::ExtensionForType(mimeType);
}

}  // namespace wpost
