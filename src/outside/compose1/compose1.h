// COMPOSE1, run by the compose launcher as "compose1 BOXNAME DATAPATH\": the text of the new
// message, written with the user's editor into the text work file of the data directory. A
// text left empty, or an editor that fails, abandons the message (no text file is left).
#pragma once

#include <string>
#include <vector>

#include "host/host.h"
#include "outside/common/editor_choice.h"

namespace compose1 {

// `arguments` are the command-line arguments after the program name. Returns the exit status;
// a start without the launcher's two arguments, or without the envelope COMPOSE left, is
// refused (kit::EndProgram).
int RunCompose1(host::Host& host, const std::vector<std::string>& arguments,
                const outside::EditorEnvironment& editors);

}  // namespace compose1
