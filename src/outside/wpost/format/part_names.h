// The name a part of a mail is saved under, made from the name it came with but safe on the
// drive: the last component only (no path, no drive), no leading dot or dash, no device name,
// no control or other character DOS would not take, in the 8.3 form and in capitals (the mail
// store's SafeFileName).
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace wpost {

// `original` is the name the mail gives (UTF-8, any length, perhaps empty or hostile);
// `fallback` ("PART3.PDF", already safe) is taken when nothing usable is left of it. A name in
// `taken` (capitals) is never given: the stem then ends in "~2", "~3", ...
std::string SafePartName(std::string_view original, std::string_view fallback,
                         const std::set<std::string>& taken);

// The extension a content type usually has ("PDF" for application/pdf), "BIN" when unknown.
std::string ExtensionFor(std::string_view mimeType);

}  // namespace wpost
