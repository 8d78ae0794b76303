// The disk-swap prompts shown while a program file is missing.
#pragma once

#include "host/host.h"
#include "kit/program.h"

namespace kit {

// "REPLACE THE PROGRAM DISK / WITH THE UTILITY DISK"; returns true on F10, false on Space.
// Other keys are ignored without a beep.
bool AskUtilityDisk(host::Host& host, Program program);
// "REPLACE THE  UTILITY DISK / WITH THE PROGRAM DISK" (the compose launcher).
bool AskProgramDisk(host::Host& host);

}  // namespace kit
