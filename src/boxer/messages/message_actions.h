// The reader's actions, each a screen of its own that returns the next screen.
#pragma once

#include <string>

#include "boxer/boxer_state.h"

namespace boxer {

// n := n + 1 and the message there, or "No more messages." past the last one.
Screen NextMessage(BoxerState& state);

Screen ForwardMessage(BoxerState& state);  // F3
// F4, and F3 of the compose filing options: moves the file at reader.messagePath into a box
// the user picks, under fileName (renumbered when the name is taken there).
Screen FileMessage(BoxerState& state, const std::string& fileName);
Screen ModifyMessage(BoxerState& state);  // F5
Screen AnswerMenu(BoxerState& state);     // F6
Screen PurgeMessage(BoxerState& state);   // F9
// "A": the attachments of the message shown, to open or copy.
Screen AttachmentsScreen(BoxerState& state);

// The pop-up of the action keys over the page, and its removal.
void ShowActionCommands(BoxerState& state);
void CloseActionCommands(BoxerState& state);

// The closing of the reader's open message before a file operation or a program start.
void CloseMessageChannel(BoxerState& state);

}  // namespace boxer
