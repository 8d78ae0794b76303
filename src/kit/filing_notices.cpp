#include "kit/filing_notices.h"

#include <string>

#include "kit/screen.h"

namespace kit {

namespace {

// Clears the screen in yellow, shows the text at the top and leaves bright white on.
void PleaseWait(host::Host& host, std::string_view text) {
  auto& d = host.display;
  d.SetColour(Yellow, Black);
  d.Clear();
  d.Locate(1, 1);
  d.Print(text);
  d.SetColour(BrightWhite, Black);
  host.screen.Present(d);  // the next screen follows before any key is read
}

}  // namespace

void RenamingFileNotice(host::Host& host) {
  PleaseWait(host, "RENAMING FILE...    PLEASE WAIT.");
}

void RenamingMessageNotice(host::Host& host) {
  PleaseWait(host, "RENAMING MESSAGE.... PLEASE WAIT");
}

void UnableToRename(host::Host& host) {
  auto& d = host.display;
  d.SetColour(BrightWhite, Black);
  d.Clear();
  PrintAt(host, 1, 1, "UNABLE TO RENAME FILE....", BrightWhite, Black);
  PrintAt(host, 2, 1, "USE THE ELECTRONIC FILING SYSTEM TO FILE OR PURGE YOUR MESSAGES.",
          BrightWhite, Black);
  PrintAt(host, 4, 1, "PRESS ", BrightWhite, Black);
  PrintColoured(host, "SPACE BAR", Black, White);
  PrintColoured(host, " TO CONTINUE...", BrightWhite, Black);
  while (host.ReadKey() != " ") {
  }
}

void MissingRecipientNotice(host::Host& host) {
  PrintAt(host, 22, 1, "TO: FIELD NOT SPECIFIED.", Yellow, LightBlue);
  host.Beep();
  Pause(host, 3);
  PrintAt(host, 22, 1, std::string(40, ' '), BrightWhite, Black);
  host.display.SetColour(Black, White);
}

}  // namespace kit
