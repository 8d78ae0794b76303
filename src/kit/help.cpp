/*
 * Shows one topic of the help file and holds long lists a screenful at a time. ShowHelp reads the
 * file line by line, prints from the matching header to the next topic mark, then waits.
 * MorePrompt works on a ListPager that its caller keeps and counts in. Both can close every open
 * file, so callers cannot rely on their own files staying open.
 */
#include "kit/help.h"

#include "kit/keys.h"
#include "kit/screen.h"

namespace kit {

namespace {

// The key is compared with the line's first character and with its first two, so a line "AB"
// answers to "A" and to "AB".
bool IsHeaderFor(const std::string& line, std::string_view key) {
  return line.substr(0, 1) == key || line.substr(0, 2) == key;
}

}  // namespace

void ShowHelp(host::Host& host, Program program, std::string_view systemPath,
              std::string_view key) {
  auto& d = host.display;
  if (program != Program::Boxer) d.SetColour(BrightWhite, Black);
  d.Clear();
  d.SetColour(Black, White);
  PrintAt(host, 1, 33, "\xC9" + DoubleRule(11) + "\xBB", Black, White);
  PrintAt(host, 2, 33, "\xBA  H E L P  \xBA", Black, White);
  PrintAt(host, 3, 33, "\xC8" + DoubleRule(11) + "\xBC", Black, White);
  d.Locate(4, 1);
  d.SetColour(Yellow, Black);
  host.fs.CloseAll();
  auto file = host.fs.Open(std::string(systemPath) + kHelpFileName, host::OpenMode::Input);
  bool showing = false;
  std::string line;
  while (file->ReadLine(line)) {
    if (IsHeaderFor(line, key)) {
      showing = true;
    } else if (!line.empty() && static_cast<unsigned char>(line[0]) == 228 && showing) {
      // Byte 228 opening a line ends the topic; before the topic is found such lines are passed
      // over.
      break;
    } else if (showing) {
      // One screen row per line: the rest of a line longer than a row is not shown.
      d.Print(line.substr(0, 80), true);
    }
  }
  PrintAt(host, 25, 26, "PRESS ", BrightWhite, Black);
  PrintColoured(host, "SPACE BAR", Black, White);
  PrintColoured(host, " TO EXIT HELP", BrightWhite, Black);
  if (program == Program::Boxer) {
    WaitForKey(host);
  } else {
    while (host.ReadKey() != " ") {
    }
  }
  file->Close();
}

bool MorePrompt(host::Host& host, ListPager& pager) {
  PrintAt(host, 25, 1, "More...", Blinking(LightCyan), Black);
  PrintColoured(host, "            Press ", BrightWhite, Black);
  PrintColoured(host, "SPACE BAR", Black, White);
  PrintColoured(host, " to continue, or Press ", BrightWhite, Black);
  PrintColoured(host, "F10", Black, White);
  PrintColoured(host, " to Quit.", BrightWhite, Black);
  std::string key = WaitForKey(host);
  if (IsFunctionKey(key, 10)) {
    host.fs.CloseAll();
    return false;
  }
  // Row 25 is included so that the prompt goes too.
  BlankScreenRect(host, pager.topRow, 1, 25, 80);
  host.display.Locate(pager.topRow, 1);
  pager.linesShown = 0;
  return true;
}

}  // namespace kit
