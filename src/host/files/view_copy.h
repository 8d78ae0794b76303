// Copies of kept attachments outside the drive: into a directory the user names, and the copy
// a viewer is given, in a directory of the suite's own. Both are named by the caller (the name
// the file came with, made safe), numbered when the name is taken; nothing is ever replaced.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "host/files/dosfs.h"

namespace host {

// The name of the nth try (1, 2, ...) at a free name, at most `longest` bytes long.
using CopyNamer = std::function<std::string(int number, std::size_t longest)>;

// Copies the file `from` into the directory under the first name of `nameFor` that is free
// there, as long as the directory's file system takes names (a name it finds too long is made
// shorter). Returns the copy's host path. Throws DosError as CopyRegularFile does (58 when a
// thousand names are taken).
std::string CopyUnderFreeName(const std::string& from, const std::string& directory,
                              const CopyNamer& nameFor);

// Makes `directory` (mode 0700, with its parents) when it is missing, removes the copies an
// earlier view left there (every file in it: the directory is the suite's own), and copies the
// file `from` into it under a name of `nameFor`. Returns the copy's host path. Throws DosError.
std::string MakeViewCopy(const std::string& directory, const std::string& from,
                         const CopyNamer& nameFor);

// The same, the copy's text converted from the charset `from` to the charset `to` (a character
// `to` lacks, or a byte sequence invalid in `from`, replaced); a charset iconv does not know
// leaves the bytes as they are.
std::string MakeViewCopy(const std::string& directory, const std::string& from,
                         const CopyNamer& nameFor, std::string_view fromCharset,
                         std::string_view toCharset);

// The host path of a path the user typed into a field (in the PC character set; the host's
// names are UTF-8): "~" and "~/..." lead to the home directory, and anything else is a DOS
// path ("C:\DOCS", "/home/me/docs" or one relative to the current directory) as the file
// layer takes it.
std::string UserHostPath(const DosFs& fs, const std::string& typed);

}  // namespace host
