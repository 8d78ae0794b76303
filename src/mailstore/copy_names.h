// The names copies of attachments get outside the drive, where the user meets them: the name
// the file came with (UTF-8), made safe for the host. Inside the drive the store keeps its 8.3
// names (safe_names.h); a copy into a directory of the user's, or for a viewer, is named for
// the user.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mailstore {

// The name of the `number`th try (1, 2, ...) at a free name for a copy of a file that came
// as `original`: its last component only (no slash, no backslash), without control or
// direction-changing characters (blanks instead of tabs and line ends), without dots, dashes
// or blanks in front, and at most `longest` bytes of whole UTF-8 characters, cut in the stem
// so that the extension stays ("archive.tar.gz" keeps ".tar.gz"). The second try and on end
// the stem in " (2)", " (3)", ... `fallback` (a safe name) is taken when nothing of the
// original is left.
std::string CopyName(std::string_view original, std::string_view fallback, int number,
                     std::size_t longest);

// CopyName for the copy a viewer is given, shown as `viewedType` (mailstore::ViewingFor): the
// characters a shell or the viewer's command line reads specially become "_", and an
// extension that is not one of that type gets the type's own after it ("run.sh" shown as
// text is "run.sh.txt"), so that no viewer picks a program by the name a sender chose.
std::string ViewerCopyName(std::string_view original, std::string_view fallback,
                           std::string_view viewedType, int number, std::size_t longest);

}  // namespace mailstore
