// UTILITY, the disk utilities: a table of the boxes, the removal of empty out-box files, a
// backup of the mail data, the search across every box, the purged mail kept for restoring,
// and the import and export of mbox files and Maildirs; F10 goes back to the main menu.
#pragma once

#include <optional>
#include <string>

#include "host/host.h"
#include "kit/handoff.h"
#include "outside/utility/message_search.h"

namespace utility {

// Returns only by throwing kit::EndProgram (a refused start, or a chain that failed).
// `backupDefault` is the directory first offered for a backup.
[[noreturn]] void RunUtility(host::Host& host, const std::optional<kit::HandoffRecord>& received,
                             const std::string& backupDefault);

// The screens of the menu.
void ShowBoxTable(host::Host& host, const std::string& dataPath, int keepDays);
void RemoveEmptyOutBoxFiles(host::Host& host, const std::string& dataPath);
// Asks for the directory (starting from `target`, which keeps what was typed) and backs up.
// `keepDays`: the days purged mail is kept, for the report.
void BackUpScreen(host::Host& host, const std::string& dataPath, std::string& target, int keepDays);
// The words to find (kept in `query` for the next search), the messages of every box that
// hold them, and the one picked shown in the filing program's reader (a chain to BOXER).
void SearchScreen(host::Host& host, const kit::HandoffRecord& record, SearchQuery& query);
// An mbox file, a Maildir or a mail file brought into a box, and a box written out as a new
// mbox file, by wpost, with a bar for its progress; `path` and `box` keep what was typed.
void ImportScreen(host::Host& host, const kit::HandoffRecord& record, std::string& path,
                  std::string& box);
void ExportScreen(host::Host& host, const kit::HandoffRecord& record, std::string& path,
                  std::string& box);
// The purged mail kept: the list, and a message picked brought back into its box. Purges
// older than keepDays days are forgotten first.
void PurgedMailScreen(host::Host& host, const std::string& dataPath, int keepDays);

}  // namespace utility
