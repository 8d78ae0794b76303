#include "mailstore/message_files.h"

namespace mailstore {

void DeleteMessageFile(host::DosFs& fs, std::string_view path) {
  if (path.find_first_of("*?") != std::string_view::npos)
    throw host::DosError(host::dos::kBadFileName);
  fs.Kill(path);
}

}  // namespace mailstore
