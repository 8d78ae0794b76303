// F6 of the disk utilities: the messages purged in the filing program and still kept, and the
// one picked brought back into its box.
#include "kit/form_frame.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "mailstore/boxes.h"
#include "mailstore/display_name.h"
#include "mailstore/purged_mail.h"
#include "outside/common/notice.h"
#include "outside/utility/list_text.h"
#include "outside/utility/message_search.h"
#include "outside/utility/pick_list.h"
#include "outside/utility/utility.h"

namespace utility {

namespace {

constexpr const char* kTitle = "PURGED MESSAGES";

// Completes a sentence in ShowNothingKept. Zero days has its own wording, since the message then
// lasts out the day of its purge.
std::string KeptFor(int keepDays) {
  return keepDays == 0 ? "kept to the end of the day they were purged"
                       : "kept " + Count(keepDays, "day", "days") + " after their purge";
}

// Opens the kept file through SummaryOf for its person and subject, so building the list reads
// from every message in it. One that cannot be read still gets its row, with those two columns
// blank. The widths follow the heading in PurgedMailScreen: with a date of ten characters a row is
// 79 wide, the most that the pick list shows.
std::string PurgedRow(host::Host& host, const std::string& dataPath, size_t index,
                      const mailstore::PurgedMessage& m) {
  const std::string path = mailstore::KeptPath(dataPath, m);
  const MessageSummary summary = SummaryOf(host.fs, path, mailstore::ListsRecipients(m.box));
  return Fit(std::to_string(index), 4, true) + " " + m.date + "  " +
         Fit(mailstore::DisplayName(m.box), 12) + " " + Fit(m.name, 12) + "  " +
         Fit(summary.person, 18) + "  " + Fit(summary.subject, 15);
}

// Nothing is kept: why, and the keys that leave. F10 leaves as on the list, Esc and Enter as
// elsewhere, and Space as on every notice.
void ShowNothingKept(host::Host& host, int keepDays) {
  // Drawn without ShowNotice because this notice answers to more keys than Space, and the key line
  // below names them.
  outside::DrawNotice(host, kTitle,
                      {"No purged message is kept.",
                       "A message purged in the filing program is " + KeptFor(keepDays) +
                           "; until then it can be brought back here."});
  kit::PrintAt(host, 25, 1, kit::KeyLine("[SPACE] [ENTER] [ESC]", "[F10] RETURN"), kit::BrightWhite,
               kit::Black);
  for (;;) {
    const std::string key = kit::WaitForKey(host);
    if (key == " " || key == "\r" || key == "\x1b" || kit::IsFunctionKey(key, 10)) return;
    host.Beep();
  }
}

// Brings the message back and says where it went.
void Restore(host::Host& host, const std::string& dataPath, const mailstore::PurgedMessage& m) {
  // The name the message has in the box after its return, which need not be the one it was purged
  // under.
  std::string name;
  try {
    name = mailstore::RestorePurged(host.fs, dataPath, m);
  } catch (const host::DosError& error) {
    outside::ShowNotice(host, kTitle,
                        {m.name + " cannot be brought back into " + mailstore::DisplayName(m.box) +
                             ": " + DosErrorName(error.code) + ".",
                         "It stays among the purged messages."});
    return;
  }
  // The same name means nothing stood in the way; a different one must be told, or the user would
  // look for the message under its old name.
  if (name == m.name) {
    outside::ShowNotice(host, kTitle,
                        {m.name + " is back in " + mailstore::DisplayName(m.box) + "."});
    return;
  }
  outside::ShowNotice(
      host, kTitle,
      {m.name + " is back in " + mailstore::DisplayName(m.box) + " as " + name + ":",
       "a message of its name has come into the box since it was purged."});
}

}  // namespace

// Each pass drops expired purges, lists what is left, lets the user pick and restores the pick,
// until F10, an empty list or a failed listing ends it. The list is made anew each time because a
// restore changes it, and the numbers with it.
void PurgedMailScreen(host::Host& host, const std::string& dataPath, int keepDays) {
  int page = 0;
  for (;;) {
    std::vector<mailstore::PurgedMessage> kept;
    try {
      // Must come before the listing, so that no message past its keeping time is offered.
      mailstore::ForgetOldPurges(host.fs, dataPath, host.clock.Date(), keepDays);
      kept = mailstore::ListPurged(host.fs, dataPath);
    } catch (const host::DosError& error) {
      outside::ShowNotice(host, kTitle,
                          {"The purged messages in " + mailstore::PurgedPath(dataPath) +
                           " cannot be listed: " + DosErrorName(error.code) + "."});
      return;
    }
    // Also reached after the last kept message has been brought back, so the screen then closes
    // with this notice.
    if (kept.empty()) {
      ShowNothingKept(host, keepDays);
      return;
    }
    PickList list;
    list.title =
        "PURGED MESSAGES: " + std::to_string(kept.size()) + ", EACH KEPT " +
        (keepDays == 0 ? std::string("TO THE END OF ITS DAY") : Count(keepDays, "DAY", "DAYS"));
    list.heading = "   # PURGED ON   BOX          MESSAGE       FROM OR TO          SUBJECT";
    // Rows are numbered from 1 in the order of kept, which is what lets the number picked, less
    // one, serve as the index below.
    for (size_t i = 0; i < kept.size(); ++i)
      list.rows.push_back(PurgedRow(host, dataPath, i + 1, kept[i]));
    list.prompt = "Number of the message to bring back: ";
    list.leave = "RETURN";
    // The page outlives the pass, so the user returns to the same place after a restore. If 19
    // messages become 18 while the second page is open, PickFromList falls back to the first.
    const int n = PickFromList(host, list, page);
    if (n == 0) return;
    // Whether or not the restore succeeds, the loop goes on to a fresh list.
    Restore(host, dataPath, kept[static_cast<size_t>(n - 1)]);
  }
}

}  // namespace utility
