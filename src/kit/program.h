// Which program of the suite a shared routine works for: where the programs differ (DrawBox,
// the field editor, help, the message table), the routine takes this.
#pragma once

namespace kit {

enum class Program { Wirepost, Boxer, Quill };

// Thrown to end the program; main() catches it and exits with the status.
struct EndProgram {
  int status = 0;
};

}  // namespace kit
