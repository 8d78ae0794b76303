// F4 of the disk utilities: where the backup goes, then the backup and what came of it.
#include "kit/form_frame.h"
#include "kit/screen.h"
#include "mailstore/purged_mail.h"
#include "outside/common/entry_screen.h"
#include "outside/common/notice.h"
#include "outside/utility/backup.h"
#include "outside/utility/list_text.h"
#include "outside/utility/utility.h"

namespace utility {

namespace {

// Shared by DrawScreen, which paints the field, and BackUpScreen, which edits it, so both work on
// the same cells. From column 6 the 70 cells end at column 75, inside the frame's right edge at
// 77.
constexpr int kFieldRow = 10, kFieldCol = 6, kFieldWidth = 70;

// Draws everything but the text in the field, which EditEntry works on afterwards. The path is
// held to 54 characters because the 17 before it bring the line to 71, which fills columns 6 to 76
// exactly.
void DrawScreen(host::Host& host, const std::string& dataPath) {
  outside::DrawEntryFrame(host, {.title = "BACK UP THE MAIL DATA",
                                 .titleCol = 25,
                                 .left = 4,
                                 .top = 6,
                                 .right = 77,
                                 .bottom = 13,
                                 .heading = " BACKUP "});
  // Inside the frame: columns 6 to 76.
  kit::PrintAt(host, 7, 6, "The mail data in " + ShortPath(dataPath, 54), kit::BrightWhite,
               kit::Black);
  kit::PrintAt(host, 8, 6, "goes into one tar file in this directory (/media/usb, C:\\BACKUP):",
               kit::BrightWhite, kit::Black);
  kit::PaintField(host, kFieldRow, kFieldCol, kFieldWidth);
  kit::PrintAt(host, 12, 6, "The file is named by today's date; no backup is ever replaced.",
               kit::LightCyan, kit::Black);
  kit::PrintAt(host, 25, 1, kit::KeyLine("[ENTER] BACK UP NOW", "[F10] EXIT/CANCEL"),
               kit::BrightWhite, kit::Black);
}

// What the backup holds of the purged mail kept for restoring.
std::string PurgedNote(host::Host& host, const std::string& dataPath, int keepDays) {
  long kept = 0;
  try {
    // Purges past their keeping time are dropped before the list is counted, so the note speaks
    // only of messages that can still be restored.
    mailstore::ForgetOldPurges(host.fs, dataPath, host.clock.Date(), keepDays);
    kept = static_cast<long>(mailstore::ListPurged(host.fs, dataPath).size());
  } catch (const host::DosError&) {
    // An empty note means nothing to add. A failure here must not spoil the report of a backup
    // that is already made.
    return "";
  }
  if (kept == 0) return "";
  return "It holds the " + Count(kept, "purged message", "purged messages") +
         " kept for restoring as well.";
}

}  // namespace

void BackUpScreen(host::Host& host, const std::string& dataPath, std::string& target,
                  int keepDays) {
  DrawScreen(host, dataPath);
  if (!outside::EditEntry(host, kFieldRow, kFieldCol, kFieldWidth, target)) return;
  if (target.empty()) return;
  kit::PrintAt(host, 22, 6, "BACKING UP...", kit::Yellow, kit::Black);
  // Presented before BackUp is called, since that call returns only with the finished outcome and
  // the user would otherwise see no sign of the work.
  host.screen.Present(host.display);
  BackupOutcome outcome = BackUp(host, dataPath, target);
  if (outcome.done) {
    if (std::string note = PurgedNote(host, dataPath, keepDays); !note.empty())
      outcome.report.push_back(note);
  }
  outside::ShowNotice(host, outcome.done ? "BACKUP DONE" : "BACKUP NOT MADE", outcome.report);
}

}  // namespace utility
