/*
 * Fills the message list without showing it, so that the caller can check the number given against
 * entryCount.
 */
#include "boxer/boxes/message_number_prompt.h"

#include "boxer/boxes/boxes.h"
#include "kit/fields.h"
#include "kit/params.h"
#include "kit/screen.h"

namespace boxer {

std::optional<int> AskMessageNumber(BoxerState& state, std::string_view prompt, int column) {
  auto& host = state.host;
  state.scan.scanTitle = "";
  state.scan.scanPattern = state.BoxPattern();
  // Keeps ScanDirectory from listing filename rows, whatever mode an earlier scan left behind.
  state.scan.scanMode = ScanKind::Normal;
  ScanDirectory(state);
  kit::PrintAt(host, 25, 1, prompt, kit::BrightWhite, kit::Black);
  const std::string entry = kit::ShortEntry(host, column, 4);
  // In an empty box this 1 is past entryCount, so the callers' range check still catches it.
  if (entry.empty()) return 1;
  if (entry == "F10") return std::nullopt;
  // At most four characters, so the value always fits.
  return static_cast<int>(kit::LeadingNumber(entry));
}

}  // namespace boxer
