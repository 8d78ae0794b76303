// The pop-up that lists the action keys over the right half of the page. What it covers is
// saved first and put back exactly when it closes.
#include <string>

#include "boxer/messages/message_actions.h"
#include "kit/screen.h"

namespace boxer {

namespace {

constexpr int kTop = 1, kLeft = 37, kBottom = 15, kRight = 80;

struct KeyEntry {
  const char* key;
  const char* label;
};
constexpr KeyEntry kLeftKeys[] = {
    {"F1", "ACTIONS"}, {"F3", "FORWARD"}, {"F5", "MODIFY"}, {"F7", "PRINT"}, {"F9", "PURGE"}};
constexpr KeyEntry kRightKeys[] = {{"F2", "NEXT MESSAGE"},
                                   {"F4", "FILE"},
                                   {"F6", "ANSWER"},
                                   {"F8", "RE-READ"},
                                   {"F10", "RETURN TO MESSAGE"}};

// A column of five single-line key cells sharing their edges: top edge on row 4, cross lines
// on rows 6 to 12, bottom edge on row 14; names on rows 5 to 13.
void DrawLadder(host::Host& host, int col, const KeyEntry (&keys)[5]) {
  auto& d = host.display;
  d.Locate(4, col);
  d.Print("\xDA\xC4\xC4\xC4\xBF");
  for (int i = 0; i < 5; ++i) {
    int row = 5 + 2 * i;
    std::string name = keys[i].key;
    name.resize(3, ' ');
    d.Locate(row, col);
    d.Print("\xB3" + name + "\xB3  " + keys[i].label);
    d.Locate(row + 1, col);
    d.Print(i < 4 ? "\xC3\xC4\xC4\xC4\xB4" : "\xC0\xC4\xC4\xC4\xD9");
  }
}

}  // namespace

void ShowActionCommands(BoxerState& state) {
  auto& host = state.host;
  auto& d = host.display;
  state.reader.savedRow = d.CursorRow();
  state.reader.savedCol = d.CursorCol();
  state.reader.popupShown = true;
  kit::SaveScreenRect(host, kTop, kLeft, kBottom, kRight);
  kit::BoxRequest box{.left = 38,
                      .top = 4,
                      .right = 79,
                      .bottom = 14,
                      .fg = kit::LightGreen,
                      .bg = kit::Black,
                      .style = 2,
                      .shadow = false,
                      .grow = true};
  kit::DrawBox(host, box, kit::Program::Boxer);
  kit::PrintAt(host, 3, 39, "ACTION COMMANDS", kit::Black, kit::White);
  d.SetColour(kit::LightGreen, kit::Black);
  DrawLadder(host, 39, kLeftKeys);
  DrawLadder(host, 55, kRightKeys);
  d.Locate(state.reader.savedRow, state.reader.savedCol);
  d.ShowCursor(true);
  d.SetColour(kit::BrightWhite, kit::Black);
}

void CloseActionCommands(BoxerState& state) {
  kit::RestoreScreenRect(state.host, kTop, kLeft, kBottom, kRight);
  state.reader.popupShown = false;
  state.host.display.Locate(state.reader.savedRow, state.reader.savedCol);
}

}  // namespace boxer
