/*
 * Draws a boxed two-line prompt to change disks and waits for the user's answer. AskUtilityDisk
 * and AskProgramDisk supply the wording and the second line's column, and SwapPrompt does the
 * drawing and key reading for both. The program passed in decides which frame is drawn.
 */
#include "kit/diskswap.h"

#include <string>

#include "kit/keys.h"
#include "kit/screen.h"

namespace kit {

namespace {

// The quill frame is printed cell by cell; the main program's is a DrawBox window.
void DrawQuillFrame(host::Host& host) {
  // Corner, 37 rule characters and corner fill columns 23 to 61, which is why the side bars below
  // stand in those two columns.
  PrintAt(host, 7, 23, "\xC9" + DoubleRule(37) + "\xBB", Yellow, Black);
  for (int r = 8; r <= 10; ++r) {
    PrintAt(host, r, 23, "\xBA", Yellow, Black);
    PrintAt(host, r, 61, "\xBA", Yellow, Black);
  }
  PrintAt(host, 11, 23, "\xC8" + DoubleRule(37) + "\xBC", Yellow, Black);
}

bool SwapPrompt(host::Host& host, Program program, const std::string& first, int secondCol,
                const std::string& second) {
  host.display.Clear();
  if (program == Program::Quill) {
    DrawQuillFrame(host);
  } else {
    BoxRequest box{.left = 22, .top = 8, .right = 59, .bottom = 10, .fg = Yellow};
    DrawBox(host, box, program);
  }
  host.display.ShowCursor(false);
  PrintAt(host, 8, 29, first, BrightWhite, Black);
  PrintAt(host, 10, secondCol, second, BrightWhite, Black);
  PrintAt(host, 13, 28, "PRESS ", BrightWhite, Black);
  PrintColoured(host, "SPACE BAR", Black, White);
  PrintColoured(host, " WHEN READY", BrightWhite, Black);
  // Any other key just goes round again, and the prompt is not redrawn.
  for (;;) {
    std::string key = host.ReadKey();
    if (key == " ") return false;
    if (IsFunctionKey(key, 10)) return true;
  }
}

}  // namespace

bool AskUtilityDisk(host::Host& host, Program program) {
  return SwapPrompt(
      host, program, "REPLACE THE PROGRAM DISK", 30,
      program == Program::Quill ? " WITH THE UTILITY  DISK" : "WITH THE  UTILITY DISK");
}

bool AskProgramDisk(host::Host& host) {
  return SwapPrompt(host, Program::Quill, "REPLACE THE  UTILITY DISK", 31, "WITH THE PROGRAM DISK");
}

}  // namespace kit
