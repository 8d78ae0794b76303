// UTILITY, the disk utilities: a table of the boxes, the removal of empty out-box files, and a
// backup of the mail data; F10 goes back to the main menu.
#pragma once

#include <optional>
#include <string>

#include "host/host.h"
#include "kit/handoff.h"

namespace utility {

// Returns only by throwing kit::EndProgram (a refused start, or a chain that failed).
// `backupDefault` is the directory first offered for a backup.
[[noreturn]] void RunUtility(host::Host& host, const std::optional<kit::HandoffRecord>& received,
                             const std::string& backupDefault);

// The screens of the menu.
void ShowBoxTable(host::Host& host, const std::string& dataPath);
void RemoveEmptyOutBoxFiles(host::Host& host, const std::string& dataPath);
// Asks for the directory (starting from `target`, which keeps what was typed) and backs up.
void BackUpScreen(host::Host& host, const std::string& dataPath, std::string& target);

}  // namespace utility
