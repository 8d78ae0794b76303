/*
 * Makes a uniquely named directory on construction and removes the tree on destruction. The
 * destructor passes an error_code to the file calls, since a failed cleanup must not throw.
 */
#include "support/scratch_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testing_support {

namespace fs = std::filesystem;

ScratchDir::ScratchDir(std::string_view name, const fs::path& parent) {
  // mkdtemp replaces the six X's in this buffer, which then holds the real name.
  std::string pattern = (parent / (std::string(name) + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a scratch directory " + pattern + ": " +
                             std::generic_category().message(errno));
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // Without its owner's rights the directory could not be listed. Below it, an entry gets them
  // back before the increment descends into it.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto it = fs::recursive_directory_iterator(path_, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec))
    if (!it->is_symlink(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

}  // namespace testing_support
