/*
 * Clears the screen, draws a frame with two lines of text and waits for Space or F10. The two
 * public functions choose only the wording and the second line's column; SwapPrompt does the rest,
 * drawing the frame before the text so that the text lies on top.
 */
#include "kit/diskswap.h"

#include <string>

#include "kit/keys.h"
#include "kit/screen.h"

namespace kit {

namespace {

// The quill frame is printed cell by cell; the main program's is a DrawBox window.
void DrawQuillFrame(host::Host& host) {
  // A corner, 37 rule cells and a corner fill columns 23 to 61, which is where the sides below
  // must stand.
  PrintAt(host, 7, 23, "\xC9" + DoubleRule(37) + "\xBB", kYellow, kBlack);
  for (int r = 8; r <= 10; ++r) {
    PrintAt(host, r, 23, "\xBA", kYellow, kBlack);
    PrintAt(host, r, 61, "\xBA", kYellow, kBlack);
  }
  PrintAt(host, 11, 23, "\xC8" + DoubleRule(37) + "\xBC", kYellow, kBlack);
}

bool SwapPrompt(host::Host& host, Program program, const std::string& first, int secondCol,
                const std::string& second) {
  host.display.Clear();
  if (program == Program::Quill) {
    DrawQuillFrame(host);
  } else {
    BoxRequest box{.left = 22, .top = 8, .right = 59, .bottom = 10, .fg = kYellow};
    DrawBox(host, box, program);
  }
  host.display.ShowCursor(false);
  PrintAt(host, 8, 29, first, kBrightWhite, kBlack);
  PrintAt(host, 10, secondCol, second, kBrightWhite, kBlack);
  PrintAt(host, 13, 28, "PRESS ", kBrightWhite, kBlack);
  PrintColoured(host, "SPACE BAR", kBlack, kWhite);
  PrintColoured(host, " WHEN READY", kBrightWhite, kBlack);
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
