// The copy of a kept attachment that a viewer is given: in a directory of the user's own,
// under a name the suite makes, never the name a sender chose.
#pragma once

#include <string>
#include <string_view>

#include "host/dosfs.h"

namespace host {

// Makes `directory` (mode 0700, with its parents) when it is missing, removes the copies an
// earlier view left there, and copies the file `from` into it as "attachment." + extension (in
// small letters). Returns the copy's host path. Throws DosError.
std::string MakeViewCopy(const std::string& directory, const std::string& from,
                         const std::string& extension);

// The same, the copy's text converted from the charset `from` to the charset `to` (a character
// `to` lacks, or a byte sequence invalid in `from`, replaced); a charset iconv does not know
// leaves the bytes as they are.
std::string MakeViewCopy(const std::string& directory, const std::string& from,
                         const std::string& extension, std::string_view fromCharset,
                         std::string_view toCharset);

// The host path of a path the user typed into a field (in the PC character set; the host's
// names are UTF-8): "~" and "~/..." lead to the home directory, and anything else is a DOS
// path ("C:\DOCS", "/home/me/docs" or one relative to the current directory) as the file
// layer takes it.
std::string UserHostPath(const DosFs& fs, const std::string& typed);

}  // namespace host
