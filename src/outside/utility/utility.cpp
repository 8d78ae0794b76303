/*
 * Shows the menu of the disk utilities and turns function keys into calls of their screens until
 * F10 chains back to WIREPOST. The hand-off record is checked once at the start and then supplies
 * the data path to the screens. What the user types into the search, backup, import and export
 * screens lives in RunUtility and is lent to them by reference, so it lasts from one visit to the
 * next. The menu is drawn anew after a screen returns.
 */
#include "outside/utility/utility.h"

#include "kit/keys.h"
#include "kit/params.h"
#include "kit/program.h"
#include "kit/screen.h"
#include "outside/common/chain_on.h"
#include "outside/common/handoff_check.h"
#include "outside/common/notice.h"
#include "outside/utility/list_text.h"

namespace utility {

namespace {

void DrawMenu(host::Host& host, const std::string& dataPath) {
  auto& d = host.display;
  d.SetColour(kit::BrightWhite, kit::Black);
  d.Clear();
  kit::BoxRequest box{.left = 20,
                      .top = 3,
                      .right = 72,
                      .bottom = 19,
                      .fg = kit::Yellow,
                      .bg = kit::Black,
                      .style = 2,
                      .shadow = false,
                      .grow = true};
  kit::DrawBox(host, box, kit::Program::Wirepost);
  kit::PrintAt(host, 2, 21, " DISK UTILITIES ", kit::Black, kit::White);
  d.SetColour(kit::LightCyan, kit::Black);
  kit::DrawKeyCap(host, 5, 21, "F2", "Table of Boxes");
  kit::DrawKeyCap(host, 8, 21, "F3", "Remove Empty Out-Box Files");
  kit::DrawKeyCap(host, 11, 21, "F4", "Back Up the Mail Data");
  kit::DrawKeyCap(host, 14, 21, "F5", "Search All Boxes");
  kit::DrawKeyCap(host, 17, 21, "F6", "Purged Messages");
  kit::DrawKeyCap(host, 5, 48, "F7", "Import Mail");
  kit::DrawKeyCap(host, 8, 48, "F8", "Export a Box");
  kit::DrawKeyCap(host, 17, 48, "F10", "Return to Main Menu");
  // Held to 38 characters, the path and its label of 11 end at column 70, short of the box's right
  // edge at 72.
  kit::PrintAt(host, 19, 22, "Mail data: " + ShortPath(dataPath, 38), kit::LightCyan, kit::Black);
  d.SetColour(kit::BrightWhite, kit::Black);
  d.ShowCursor(false);
}

[[noreturn]] void ReturnToMain(host::Host& host, const kit::HandoffRecord& record) {
  outside::ChainOn(host, "DISK UTILITIES", record, "WIREPOST");
}

// The days purged mail is kept, from WPOST.PAR: 30 when the file cannot be read.
int PurgeKeepDays(host::Host& host, const kit::HandoffRecord& record) {
  try {
    // A file that cannot be read does not keep the utilities from starting; other exceptions than
    // DosError pass through.
    return kit::PurgeKeepDays(kit::ReadParameterFile(host, record.systemPath, 50));
  } catch (const host::DosError&) {
    return kit::kDefaultPurgeKeepDays;
  }
}

}  // namespace

void RunUtility(host::Host& host, const std::optional<kit::HandoffRecord>& received,
                const std::string& backupDefault) {
  // Has to come first, since what follows takes its paths from this record.
  const kit::HandoffRecord record = outside::RequireDataPath(host, received);
  // Read once, so a change to the setting while the menu is up counts from the next start.
  const int keepDays = PurgeKeepDays(host, record);
  // A copy, because the backup screen writes the directory typed back into it and the default is
  // const.
  std::string target = backupDefault;
  SearchQuery query;
  std::string importPath, importBox, exportPath, exportBox;
  DrawMenu(host, record.dataPath);
  for (;;) {
    const std::string key = host.ReadKey();
    // An empty key is no keystroke to judge: it is dropped before ScanCode and without a beep.
    if (key.empty()) continue;
    switch (kit::ScanCode(key)) {
      case kit::ScanOfF(2):
        ShowBoxTable(host, record.dataPath, keepDays);
        break;
      case kit::ScanOfF(3):
        RemoveEmptyOutBoxFiles(host, record.dataPath);
        break;
      case kit::ScanOfF(4):
        BackUpScreen(host, record.dataPath, target, keepDays);
        break;
      case kit::ScanOfF(5):
        SearchScreen(host, record, query);
        break;
      case kit::ScanOfF(6):
        PurgedMailScreen(host, record.dataPath, keepDays);
        break;
      case kit::ScanOfF(7):
        ImportScreen(host, record, importPath, importBox);
        break;
      case kit::ScanOfF(8):
        ExportScreen(host, record, exportPath, exportBox);
        break;
      case kit::ScanOfF(10):
        host.display.SetColour(kit::BrightWhite, kit::Black);
        host.display.Clear();
        // Does not return, so this case needs no break and cannot run on into the default.
        ReturnToMain(host, record);
      default:
        host.Beep();
        // Goes on with the loop, past the redraw below: after a wrong key the menu is still
        // intact.
        continue;
    }
    DrawMenu(host, record.dataPath);
  }
}

}  // namespace utility
