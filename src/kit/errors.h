// The pieces of the error trap shared by the three programs: the message tables, the
// one-line message screen and the unexpected-error box. Each program's ErrorHandler decides,
// by the failing operation and the code, which of them to show and where to carry on.
#pragma once

#include <optional>
#include <string>

#include "host/host.h"
#include "kit/program.h"

namespace kit {

// The program's one-line message for a code, or nothing (the unexpected-error box instead).
std::optional<std::string> ErrorMessage(Program program, int code);

// A few plain words for a code, to end a sentence that says what could not be done ("the disk
// is full", "permission denied"); "error N" for a code without words of its own.
std::string FailureWords(int code);

// Clears the screen in the colours it has and prints the message at row 1, column 1 in black
// on white (a message longer than the row goes on to the next ones, broken at blanks); the
// colours return to 15,0.
void OneLineMessageScreen(host::Host& host, const std::string& message);

// The boxed report of an unexpected error on a cleared screen. Waits for Space in the filing
// program, for any key in the others.
void UnexpectedErrorBox(host::Host& host, Program program, int code, int location);

}  // namespace kit
