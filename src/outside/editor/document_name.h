// F7 of the main menu: the name of the document to write, asked for in a field of its own.
// Documents are files of the data directory.
#pragma once

#include <optional>
#include <string>

#include "host/host.h"

namespace editor {

// Why a typed name cannot be a document's, or nothing when it can (the name in capitals).
std::optional<std::string> DocumentNameProblem(const std::string& name);

// Shows the document screen and returns the name typed (in capitals), or nothing on F10.
// A name that names a directory, or breaks the rules above, is refused on the screen.
std::optional<std::string> AskDocumentName(host::Host& host, const std::string& dataPath);

}  // namespace editor
