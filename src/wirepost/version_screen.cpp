#include <array>
#include <string_view>

#include "kit/screen.h"
#include "wirepost/startup.h"

namespace wirepost {

const std::string_view kCopyrightLine = "Copyright (C) 2026 The Wirepost Developers. Ver 1.1";

namespace {

// The product name in block letters: the first eight lines in yellow, the rest in light cyan.
constexpr std::array<std::string_view, 14> kBanner = {
    "",
    "             _       _   _   ______   ______",
    "            / /     / / / / /  __  / /  ____/",
    "           / /  _  / / / / / /__/ / / /___",
    "          / / / / / / / / /  _  _/ /  ___/",
    "         / /_/ /_/ / / / / / / /  / /____",
    "        /_________/ /_/ /_/ /_/  /______/",
    "",
    "                                   ______   ______   ______   ________",
    "                                  /  __  / /  __  / /  ____/ /__    __/",
    "                                 / /__/ / / /  / / / /____     /  /",
    "                                /  ____/ / /  / / /____  /    /  /",
    "                               / /      / /__/ /  ____/ /    /  /",
    "                              /_/      /______/ /______/    /__/",
};

constexpr int kYellowLines = 8;

}  // namespace

void VersionScreen(WirepostState& state) {
  auto& host = state.host;
  auto& d = host.display;
  d.SetColour(kit::Yellow, kit::Black);
  d.SetBorder(kit::Black);
  d.ShowCursor(false);
  d.Clear();
  // Entry i goes to row 2 + i, so the 14 entries take rows 2 to 15; the last yellow one, i = 7, is
  // the blank line between the two words.
  for (int i = 0; i < static_cast<int>(kBanner.size()); ++i)
    kit::WriteTextAt(host, kBanner[i], 2 + i, 1,
                     kit::Attribute{i < kYellowLines ? kit::Yellow : kit::LightCyan});
  // Two corners and a rule of 22 match the 22 characters between the side bars below, so a longer
  // version text needs a longer rule in both places.
  kit::PrintAt(host, 19, 28, "\xC9" + kit::DoubleRule(22) + "\xBB", kit::BrightWhite, kit::Black);
  kit::PrintAt(host, 20, 28, "\xBA V E R S I O N    1.1 \xBA", kit::BrightWhite, kit::Black);
  kit::PrintAt(host, 21, 28, "\xC8" + kit::DoubleRule(22) + "\xBC", kit::BrightWhite, kit::Black);
  kit::PrintAt(host, 25, 16, kCopyrightLine, kit::BrightWhite, kit::Black);
  // N = 3 ends the wait at the fourth change of the seconds, three to four seconds from now.
  state.timedWaitLength = 3;
  TimedWait(state);
}

}  // namespace wirepost
