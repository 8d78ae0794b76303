// The notices of filing a message and of naming a new out-box file, shown alike by the filing
// program and by COMPOSE, which files new messages into the out box.
#pragma once

#include "host/host.h"

namespace kit {

// "RENAMING FILE...    PLEASE WAIT." on a cleared screen: an out-box name was taken.
void RenamingFileNotice(host::Host& host);
// "RENAMING MESSAGE.... PLEASE WAIT" on a cleared screen: a box already holds the name.
void RenamingMessageNotice(host::Host& host);
// "UNABLE TO RENAME FILE...." and what to do about it, until the space bar is pressed.
void UnableToRename(host::Host& host);
// "TO: FIELD NOT SPECIFIED." on row 22 of an envelope form for three ticks of the clock.
void MissingRecipientNotice(host::Host& host);

}  // namespace kit
