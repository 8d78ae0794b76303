// Names the store gives to files it keeps for attachments: made from the name a file came with,
// but safe on the drive and on a command line: the last component only (no path, no drive), no
// leading dot or dash, no device name, only capitals, digits, "-" and "_", in the 8.3 form.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace mailstore {

// `original` is the name the file came with (UTF-8, any length, perhaps empty or hostile);
// `fallback` ("PART3.PDF", already safe) is taken when nothing usable is left of it. A name in
// `taken` (capitals) is never given: the stem then ends in "~2", "~3", ...
std::string SafeFileName(std::string_view original, std::string_view fallback,
                         const std::set<std::string>& taken = {});

// The extension a content type usually has ("PDF" for application/pdf), "BIN" when unknown.
std::string ExtensionForType(std::string_view type);

}  // namespace mailstore
