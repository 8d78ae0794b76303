// The content type of a file, told by its bytes (libmagic), never by its name.
#pragma once

#include <string>

namespace host {

// "application/pdf", "text/plain", ...; "application/octet-stream" when the bytes say
// nothing known or the file cannot be read.
std::string ContentTypeOf(const std::string& hostPath);

}  // namespace host
